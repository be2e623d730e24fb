#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "scenario/StoryTypewriter.h"

namespace eng {
class Text;
}
class GameInterpreter;

// A small typewriter box of its own: a rich-text element typed into with the
// story markup, with no name plate, no panel and no skip or auto mode, and an
// action called in the frame its last character is typed. The chat, the
// timeline and the episode result window use it for inner monologues, the
// player's line being typed and the result titles; its conversion turns chat
// and timeline texts into rich text shown at once.
class GameMessageMini final : public eng::Component, public StoryTypewriter {
public:
    ENG_COMPONENT(GameMessageMini)

    // The element typed into; owners may point it at another text before initMsg.
    eng::Handle<eng::Text> windowMsg;
    // Set on the template; the box does not read it.
    eng::Handle<GameInterpreter> interpreter;
    // A touch on the box's touch area; every CustomUpdate clears it.
    bool screenTouchFlag = false;
    std::function<void()> msgFinishCallback;

    GameMessageMini() = default;
    // A copy keeps the parts and the default style, not the text or the action.
    GameMessageMini(const GameMessageMini& o);

    // Empties the element, resets the style and the counters and starts
    // typing the converted text at the next CustomUpdate. A text that is
    // empty once converted leaves the box idle; its action never runs.
    void initMsg(const std::string& text, std::function<void()> onFinished);
    // One frame: up to the step clock's steps of the typewriter; calls the
    // action once, in the frame the last character is typed.
    void CustomUpdate();
    // "[NEXT]" removed, the player's names put in, "\c[n]" and "\c[0]" made
    // "</color>" and "\c[#hex]" (lower case) made "<color=#hex>".
    static std::string ConvertEscapeCharForTTmsg(const std::string& text);
    // Bound to the box's touch area.
    void ScreenTouched() { screenTouchFlag = true; }
    // The Return key in this frame, the touch flag or a held Shift key.
    bool isFast() const;

    void remapReferences(const eng::CloneMap& map) override;
};
