#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "home/ManagerPopups.h"
#include "home/roles/GiftBoxWindow.h"
#include "server/records/HomeRecords.h"

namespace eng {
class Object;
}

// The gift box service. The box's window, its rows, the receive and its
// summary are not built yet: opening fetches the list and stops there.
class gift_manager final : public eng::Component, public ManagerPopups, public GiftBoxWindow {
public:
    ENG_COMPONENT(gift_manager)

    // Made on first use as a persistent object "gift_manager", with an empty list.
    static gift_manager* GetInstance();
    static gift_manager* instance();

    gift_manager() = default;
    // A copy starts with the dialogs it was given and no list.
    gift_manager(const gift_manager& o)
        : eng::Component(o), giftBox_popUp(o.giftBox_popUp), giftInfo_popUp(o.giftInfo_popUp) {}

    // The presents of the last fetch, in the server's order.
    std::vector<PresentData> items;
    // The gift box dialog and the gift information dialog, once made.
    eng::Handle<eng::Object> giftBox_popUp;
    eng::Handle<eng::Object> giftInfo_popUp;

    // Behind the loading overlay: fetches the presents into items. The gift
    // help that the home page began goes on in the box's window; without one
    // it is closed here, so its touch mask does not hold the home page, and
    // its flag is saved.
    void OpenGiftPOPUP();
    void openGiftBox() override { OpenGiftPOPUP(); }

    // Closes both dialogs that exist, as stock dialogs closed without sound.
    void pop_close();
    void closeManagerPopups() override { pop_close(); }

    void remapReferences(const eng::CloneMap& map) override;

private:
    eng::Routine opening();
};
