#pragma once

#include <functional>

#include "home/ManagerPopups.h"
#include "shell/roles/LoveStoryPage.h"

// The love-story page. Its content (the characters' routes, the routing of
// the server's story commands, quick finish and album) is not built yet.
class StoryMap_LovepartManager : public LoveStoryPage, public ManagerPopups {
public:
    ENG_COMPONENT(StoryMap_LovepartManager)

    static constexpr const char* kTemplate = "StoryMap_Lovepart";
    static constexpr const char* kPrologueRefusal = "ios序章中禁止載入";

    // The page, made hidden under the dialog service's normal layer on first
    // use and kept; nothing (with a log line) during the prologue or when the
    // template is missing.
    static StoryMap_LovepartManager* instance();
    // The page if it was made; never makes it.
    static StoryMap_LovepartManager* existing();

    // Makes the love-story page current, closes the other pages and pop-ups,
    // shows the page on top with a back-key entry to the home page, points
    // the footer's five buttons at routes that leave this page first, plays
    // "bgm01", fades in unless noFadeIn and ends the loading overlay.
    // doneCall is not used.
    void Show(bool noFadeIn, std::function<void()> doneCall) override;
    // Runs the actions around hiding the page.
    void Close(Action beforeAction, Action afterAction) override;
    void closeManagerPopups() override { Close({}, {}); }
};
