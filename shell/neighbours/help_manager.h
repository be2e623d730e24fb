#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// Stand-in for the economy layer's help page service, which fills it in.
class help_manager final : public eng::Component {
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
    // Opening the page closes the home scene's other pages, which live above
    // the shell: left out here. Ends the loading overlay its caller showed.
    void showHelp();
    // Needs the publisher SDK bridge for the account: left out here.
    void showHelp_userCenter();
};
