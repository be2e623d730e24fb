#pragma once

// The pop-up that tells the player a man's love route has opened, as the home
// page's entry shows it after the menu has slid in. The love-route layer
// implements it and the app installs it (eng::installRole); without one no
// announcement is shown and no open flag is saved.
class LoveRouteOpenedNotice {
public:
    virtual ~LoveRouteOpenedNotice() = default;
    // Shows the announcement of man `character` (0 for the first).
    virtual void showOpened(int character) = 0;
    virtual bool isShown() = 0;
};
