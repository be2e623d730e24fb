#pragma once

// The help page's user centre, where a guest binds the account; the publisher
// SDK bridge opens it when a guest tries to buy. The economy layer's help page
// implements it and the app installs it (eng::installRole); without one the
// bridge logs and opens nothing more than the help page.
class AccountCenter {
public:
    virtual ~AccountCenter() = default;

    // Opens the user-centre pop-up over the help page.
    virtual void showHelp_userCenter() = 0;
};
