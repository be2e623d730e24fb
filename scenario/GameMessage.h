#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "scenario/GameInterpreter.h"
#include "scenario/StoryTypewriter.h"

// The story page's message window: a panel behind a message box that holds
// the speaker's name plate and the rich-text message.
//
// StartTalk converts a message's markup (speaker code, player names) and
// opens the box; the interpreter then calls CustomUpdate once per frame while
// the window is busy, and the story typewriter types the text (see
// StoryTypewriter.h). A touch, the Return key, a held Shift key or skip mode
// shows the rest at once; a touch or Return also releases a \! wait, as auto
// mode does.
//
// The room-search window derives from this class and reuses its typewriter.
class GameMessage : public eng::Component, public StoryTypewriter {
public:
    ENG_COMPONENT(GameMessage)

    // The speaker code of narration: no speaker picture on the panel.
    static constexpr int kNoSpeaker = 31;
    // The tint of the panel when it has no picture.
    static constexpr eng::Color kBareTint{0, 0, 0, 0.9f};

    // Set on the UI template.
    eng::Handle<eng::Image> windowBG;      // the panel; picture and tint follow the speaker
    eng::Handle<eng::Image> windowMsgBox;  // shown while a message is open
    std::vector<eng::SpritePtr> msgBGimg;  // its first picture is the panel picture of a speaker
    eng::Handle<eng::Text> windowName;     // the name plate
    eng::Handle<eng::Text> windowMsg;      // the typewriter appends to it
    eng::Handle<GameInterpreter> interpreter;  // its skip and auto flags; set by the story page

    // Opens a message: the box is shown, the text converted, and the panel
    // hidden for narration over a film (msgMode 1 with an empty text, a bare
    // narration code or a film given), shown otherwise.
    void StartTalk(const std::string& text, int msgMode, const std::optional<std::string>& movie);
    // Closes the window from any state.
    virtual void EndTalk();
    // One frame: while busy, up to the step clock's steps of the typewriter;
    // once the text is out, the Return key, the touch flag or skip mode closes
    // the window.
    void CustomUpdate(bool screenTouchFlag);

    // The text to type, with the speaker code and player names resolved;
    // sets the name plate and, for a speaker code, the panel.
    std::string ConvertEscapeChar(const std::string& text);
    // The backlog's line of a message: speaker name, text, line feed, with
    // the size escapes removed and the simple colour escapes made tags.
    std::string ConvertEscapeCharForLog(const std::string& text) const;

    // The panel's picture; white tint with a picture, black at 0.9 without.
    void ChangeBG(const eng::SpritePtr& sprite);
    // The panel picture of a speaker (the first of msgBGimg), or none.
    eng::SpritePtr NowBGImg() const;
    void OpenBG();
    void CloseBG();

    // The Return key in this frame, the touch flag or a held Shift key.
    bool isFast(bool screenTouchFlag) const;
    // The interpreter's skip and auto flags (off without an interpreter).
    bool isForward() const;
    bool isAuto() const;

    void Dispose() {}

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;

    // Resets the window for a new message and converts its text.
    void initMsg(const std::string& text);
    // The reset of initMsg without the text: the message element back at x 0
    // and emptied, the default style, the counters at 0.
    void resetTypewriter();
    // One step of the typewriter, with this frame's touch.
    void ProcessAllTexts(bool screenTouchFlag);
    using StoryTypewriter::ProcessAllTexts;

    bool returnKeyDown() const;
    void showBox(bool shown);
};
