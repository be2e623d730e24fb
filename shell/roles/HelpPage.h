#pragma once

// The help page, which the page switcher opens behind the loading overlay.
// The economy layer implements it and the app installs it (eng::installRole);
// without one the switcher logs and ends the overlay.
class HelpPage {
public:
    virtual ~HelpPage() = default;

    // Opens the help page; it ends the loading overlay its caller showed.
    virtual void showHelp() = 0;
};
