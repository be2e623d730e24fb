#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "server/records/CollectionRecords.h"
#include "shell/neighbours/shop_controller.h"

namespace eng {
class Object;
}

// Stand-in for the economy layer's shop entry point, which fills it in.
class shopManager final : public eng::Component {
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
    // Reloads the list and opens the shop on a tab; the shop page comes
    // with the economy layer, so this is left out here.
    void popShop(shop_controller::shopType type);
    // Re-syncs the shop pop-up's rows with the items once it is made; the
    // rows come with the economy layer, so nothing happens here.
    void refreshShop();
    // The landing page closes the home scene's other pages, which live above
    // the shell: left out here. Ends the loading overlay its caller showed.
    void showShopSelect();
    // Rebuilds the items from the cached shop list. The list operation is not
    // in the server client yet, so the cache is read as it stands.
    eng::Routine updateSHOPFromServer();
    // Moves the tab selection last under the dialog layer and shows or hides it.
    void visibleShopSelect(bool isVisible);
};
