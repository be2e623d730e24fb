#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "boot/roles/AccountCenter.h"
#include "home/ManagerPopups.h"
#include "shell/roles/HelpPage.h"

namespace eng {
class Object;
}

// The help page service.
class help_manager final : public eng::Component, public HelpPage, public AccountCenter, public ManagerPopups {
public:
    ENG_COMPONENT(help_manager)

    // Made on first use as a persistent object "help_manager".
    static help_manager* GetInstance();
    static help_manager* instance();

    // The help page and its pop-ups, once made.
    eng::Handle<eng::Object> help_page;
    eng::Handle<eng::Object> help_contact;
    eng::Handle<eng::Object> help_userCenter;
    eng::Handle<eng::Object> help_accountLink;
    eng::Handle<eng::Object> help_giftCode;

    // Hides the page and each of its pop-ups that exists.
    void closeHelpALL();
    void closeManagerPopups() override { closeHelpALL(); }
    // The page itself is not built yet: this logs and ends the loading
    // overlay its caller showed.
    void showHelp() override;
    // Needs the publisher SDK bridge for the account: not built yet.
    void showHelp_userCenter() override;
};
