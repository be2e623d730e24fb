#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "home/ManagerPopups.h"

namespace eng {
class Object;
}

// The gift box service; its list and dialogs' content are not built yet.
class gift_manager final : public eng::Component, public ManagerPopups {
public:
    ENG_COMPONENT(gift_manager)

    // Made on first use as a persistent object "gift_manager".
    static gift_manager* GetInstance();
    static gift_manager* instance();

    // The gift box dialog and the gift information dialog, once made.
    eng::Handle<eng::Object> giftBox_popUp;
    eng::Handle<eng::Object> giftInfo_popUp;

    // Closes both dialogs that exist, as stock dialogs closed without sound.
    void pop_close();
    void closeManagerPopups() override { pop_close(); }
};
