#pragma once

// The ways to the home scene's main pages, as the footer's defaults and the
// story page use them. The home layer implements it and the app installs it
// (eng::installRole); without one, the footer's defaults log and do nothing
// and the story page's calls do nothing.
class HomeNavigation {
public:
    virtual ~HomeNavigation() = default;

    // Back to the home page without a scene load: the back-key stack emptied,
    // every page and pop-up above the home page closed, the home page's load
    // sequence started (which ends the loading overlay).
    virtual void goMyPage() = 0;
    // The story map on the current episode; the map ends the loading overlay.
    virtual void goStoryMap() = 0;
    // The mini-game page behind the loading overlay, which its opening ends.
    virtual void goAppealTime() = 0;
    // Closes whatever is open above the home page.
    virtual void closePageAndPopup() = 0;
};
