#pragma once

// The player's status pop-up, which the header's status button opens. The
// home layer implements it and the app installs it (eng::installRole);
// without one the button logs and does nothing.
class StatusPopup {
public:
    virtual ~StatusPopup() = default;

    // Opens the pop-up behind the loading overlay, which it ends once shown.
    virtual void popUP() = 0;
};
