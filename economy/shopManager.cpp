/*
 * Rebuilds the shop's item list from the server cache and closes or arranges its windows. Opening
 * a tab or the landing page only logs a warning, and the landing page also ends the loading
 * overlay.
 */
#include "economy/shopManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"

shopManager* shopManager::GetInstance() { return eng::singleton<shopManager>("shopManager"); }

shopManager* shopManager::instance() { return eng::existingSingleton<shopManager>(); }

void shopManager::pop_close() {
    if (eng::Object* select = shopSelect.get()) select->setActive(false);
    // Works on a copy: shop_popUp can be appended without changing the member, and a dialog that
    // alters shopPopUps while closing can't disturb the loop.
    std::vector<eng::Handle<eng::Object>> dialogs = shopPopUps;
    dialogs.push_back(shop_popUp);
    for (const auto& dialog : dialogs) {
        eng::Object* o = dialog.get();
        if (!o) continue;
        if (auto* s = o->getComponent<popUP_setting>())
            s->closePOPUP(false);
        else
            o->setActive(false);
    }
}

void shopManager::popShop(shop_controller::shopType type) {
    eng::log::warn("shop: not available yet (tab ", int(type), ")");
}

void shopManager::refreshShop() {}

void shopManager::showShopSelect() {
    eng::log::warn("shop: the landing page is not available yet");
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

eng::Routine shopManager::updateSHOPFromServer() {
    // The list is emptied before the wait, so a reader sees no items until the answer has come.
    shopItems.clear();
    // A failure is retried by the operation's own dialog; this waits until an answer came.
    auto answered = std::make_shared<bool>(false);
    // The callback shares ownership of the flag, which therefore stays valid whichever ends first,
    // this routine or the request.
    eng::Routine fetch = ServerAPIManager::GetInstance()->_GetShopList([answered] { *answered = true; });
    co_await fetch;
    auto unanswered = [answered] { return !*answered; };
    // The end of the fetch alone doesn't prove an answer. If the callback has already run, this
    // condition is false at once.
    co_await eng::waitWhile(unanswered);
    for (const ShopListData& entry : ServerResCache::ShopListData()) {
        if (!entry.label.empty()) shopItems.push_back(entry);
    }
    co_return;
}

void shopManager::visibleShopSelect(bool isVisible) {
    eng::Object* select = shopSelect.get();
    if (!select) return;
    // Without the service or its canvas the selection keeps its present parent, but is still
    // reordered and shown or hidden.
    if (popUP_manager* service = popUP_manager::GetInstance()) {
        if (eng::Object* layer = service->Canvas_root.get()) select->setParent(layer);
    }
    select->setAsLastSibling();
    select->setActive(isVisible);
}
