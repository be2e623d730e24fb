#pragma once

#include <functional>

#include "shell/PageBase.h"

// The love-story page as the page switcher opens it and the story page hides
// it. The love-route layer's page derives from it; the app installs the way to
// reach it (eng::installRole), which gives nothing while the page cannot be
// had (the prologue, a missing template); when none is installed the switcher
// ends the overlay and the story page has nothing to hide.
class LoveStoryPage : public PageBase {
public:
    // Opens the page, fading in unless noFadeIn, and ends the loading overlay.
    virtual void Show(bool noFadeIn, std::function<void()> doneCall) = 0;
};
