#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Sprite.h"
#include "shell/PageBase.h"

class GameEvent;
class GameInterpreter;

// The story page: the page on which chapters are played, made from the UI
// template "Adventure" under the home scene's middle layer, and the way in
// for every other page. It carries the interpreter, the stage, the overlay,
// the message window, the backlog and the story footer.
//
// One page per load of the home scene; the statics live in the running
// engine, so a test's fresh engine starts without a page.
class ADVManager final : public PageBase {
public:
    ENG_COMPONENT(ADVManager)

    static constexpr const char* kTemplate = "Adventure";
    // The key of the local vibration preference.
    static constexpr const char* nameSwitchShake = "shakeOn";

    // Set on the template.
    eng::Handle<GameEvent> gameEvent;
    eng::Handle<GameInterpreter> interpreter;

    // The story page, made on first use; nothing (logged) when the template
    // cannot be had.
    static ADVManager* instance();
    // The story page if it was made; never makes it.
    static ADVManager* existing();

    // Whether the question to skip the first or second half of the prologue
    // was asked in this run; never reset.
    static bool& tutorialSkipP1();
    static bool& tutorialSkipP2();
    // Nothing fills it; DisposeSprite empties it.
    static std::map<std::string, eng::SpritePtr>& spritesCache();
    static void DisposeSprite();

    // Plays the chapter from its first block, or from the label when one is
    // given and not empty.
    void Show(int chapterID, const std::optional<std::string>& label);
    // Hides the page; the chapter is not disposed.
    void Close();
    using PageBase::Close;

    void remapReferences(const eng::CloneMap& map) override;

protected:
    void awake() override;
    void onDestroy() override;
};
