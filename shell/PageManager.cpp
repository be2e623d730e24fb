/*
 * Switches the home scene between pages: an opener raises the loading overlay through ChangePage,
 * then looks up its page and tells that page to show itself. The opened page is expected to end
 * the overlay, so a branch that finds no page ends it here. Pages made from templates are kept by
 * name as handles, while the current page sits in an engine service and can be read without a
 * PageManager object.
 */
#include "shell/PageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Roles.h"
#include "engine/core/Templates.h"
#include "shell/FileManager.h"
#include "shell/fade_controller.h"
#include "shell/header_controller.h"
#include "shell/loading_manager.h"
#include "shell/roles/CardCollectionPage.h"
#include "shell/roles/HelpPage.h"
#include "shell/roles/HomeLayers.h"
#include "shell/roles/HomeStoryTables.h"
#include "shell/roles/LoveStoryPage.h"
#include "shell/roles/ShopEntry.h"

namespace {

// The switcher's state outlives the switcher's object, as the static fields
// of the design do, but belongs to the running engine.
struct PageSwitchState final : eng::EngineService {
    explicit PageSwitchState(eng::Engine&) {}
    PageManager::NowPage nowPage = PageManager::NowPage::MyPage;
    PageManager::PageState pageState = PageManager::PageState::None;
};

PageSwitchState& state() { return eng::Engine::current().service<PageSwitchState>(); }

// An opener found nothing to open after the overlay went up: the page's own
// opening would have ended it, so end it here.
void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

}  // namespace

PageManager* PageManager::instance() { return eng::singleton<PageManager>(kObjectName); }

PageManager* PageManager::existing() { return eng::existingSingleton<PageManager>(); }

PageManager::NowPage PageManager::nowPage() { return state().nowPage; }

// Callers write the state through this reference, which points into the running engine's service
// and must not be kept beyond that engine.
PageManager::PageState& PageManager::pageState() { return state().pageState; }

void PageManager::SetPage(NowPage newPage, header_controller* header) {
    // Stored before the header check, so a page that passes no header still becomes the current
    // one.
    state().nowPage = newPage;
    if (header) header->RefreshChapter(newPage);
}

void PageManager::ChangePage(const std::function<void()>& action) {
    // The overlay must go up before the action runs: an action may end it at once, as the openers
    // do when no page is found, and in the reverse order it would stay up.
    loading_manager::GetInstance()->startLoading(false, 0);
    if (action) action();
}

void PageManager::OpenHelp() {
    ChangePage([] {
        if (HelpPage* help = eng::role<HelpPage>()) {
            help->showHelp();
        } else {
            eng::log::warn("help page: none is installed");
            endOverlay();
        }
    });
}

void PageManager::OpenShop() {
    ChangePage([] {
        if (ShopEntry* shop = eng::role<ShopEntry>()) {
            shop->showShopSelect();
        } else {
            eng::log::warn("shop: none is installed");
            endOverlay();
        }
    });
}

void PageManager::OpenZukan() {
    ChangePage([] {
        if (CardCollectionPage* zukan = eng::role<CardCollectionPage>()) {
            zukan->Show();
        } else {
            endOverlay();
        }
    });
}

void PageManager::OpenLovePart(bool noFadeIn) {
    ChangePage([noFadeIn] {
        if (LoveStoryPage* love = eng::role<LoveStoryPage>()) {
            love->Show(noFadeIn, {});
        } else {
            endOverlay();
        }
    });
}

void PageManager::OpenEvMypage(PageBase::Action beforeCall, PageBase::Action afterCall) {
    PageBase* page = LoadPage<PageBase>(kEventMypageTemplate, HomeLayers::Back());
    if (!page) {
        eng::log::warn("event home page: nothing to open");
        endOverlay();
        fade_controller::closeBlock();
        return;
    }
    // The action holds a handle instead of the raw pointer, so a page that is gone by the time it
    // runs reads as null and the overlay is still ended.
    const eng::Handle<PageBase> target(page);
    ChangePage([target, beforeCall = std::move(beforeCall), afterCall = std::move(afterCall)] {
        if (PageBase* p = target.get()) {
            p->Open(beforeCall, afterCall);
        } else {
            endOverlay();
        }
    });
}

eng::Routine PageManager::ChangePageIE() {
    pageChangeing = false;
    co_return;
}

PageBase* PageManager::keptPage(const std::string& prefabName) {
    auto it = pages.find(prefabName);
    if (it == pages.end()) return nullptr;
    PageBase* page = it->second.get();
    // An object already being destroyed can still be reached through its handle; it counts as
    // gone, so that LoadPage makes a new page rather than returning one about to vanish.
    if (page && !page->object().isBeingDestroyed()) return page;
    pages.erase(it);
    return nullptr;
}

eng::Object* PageManager::makePageObject(const std::string& prefabName, eng::Object* layer) {
    // Tested before the template is loaded, so a request during the prologue loads nothing. A page
    // kept from earlier is still returned, because LoadPage looks there first.
    if (HomeStoryTables::IsPrologue()) return nullptr;
    eng::TemplateAssetPtr pageTemplate = FileManager::LoadPrefab(prefabName);
    if (!pageTemplate) return nullptr;
    return pageTemplate->instantiate(layer);
}
