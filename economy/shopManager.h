#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "server/records/CollectionRecords.h"
#include "economy/shop_controller.h"
#include "boot/roles/ShopTabs.h"
#include "home/ManagerPopups.h"
#include "shell/roles/ShopEntry.h"

namespace eng {
class Object;
}

// The shop entry point.
class shopManager final : public eng::Component, public ShopEntry, public ShopTabs, public ManagerPopups {
public:
    ENG_COMPONENT(shopManager)

    // Made on first use as a persistent object "shopManager"; never fails.
    static shopManager* GetInstance();
    static shopManager* instance();

    // The shop's items: the entries of the server's list with a label.
    std::vector<ShopListData> shopItems;
    // The tab selection, the shop list and the shop's other pop-ups, once made.
    eng::Handle<eng::Object> shopSelect;
    eng::Handle<eng::Object> shop_popUp;
    std::vector<eng::Handle<eng::Object>> shopPopUps;

    // Hides the tab selection, then closes every shop pop-up that exists as
    // a stock dialog closed without sound.
    void pop_close();
    void closeManagerPopups() override { pop_close(); }
    void popShopTab(int tab) override { popShop(shop_controller::shopType(tab)); }
    // Reloads the list and opens the shop on a tab; the shop page is not
    // built yet, so this only logs.
    void popShop(shop_controller::shopType type);
    // Re-syncs the shop pop-up's rows with the items once it is made; the
    // rows are not built yet, so nothing happens here.
    void refreshShop() override;
    // The landing page is not built yet: this logs and ends the loading
    // overlay its caller showed.
    void showShopSelect() override;
    // Rebuilds the items from the cached shop list. The list operation is not
    // in the server client yet, so the cache is read as it stands. A routine
    // of this object: others start it here and wait for its handle.
    eng::Routine updateSHOPFromServer();
    // updateSHOPFromServer started on this object.
    eng::RoutineHandle startShopListRefresh() override { return startRoutine(updateSHOPFromServer()); }
    // Moves the tab selection last under the dialog layer and shows or hides it.
    void visibleShopSelect(bool isVisible);
};
