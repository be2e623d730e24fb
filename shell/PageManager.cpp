#include "shell/PageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "shell/FileManager.h"
#include "shell/fade_controller.h"
#include "shell/header_controller.h"
#include "shell/loading_manager.h"
#include "shell/neighbours/Event_Mypage.h"
#include "shell/neighbours/MyPageMode.h"
#include "shell/neighbours/OtokoZukanManager.h"
#include "shell/neighbours/StoryMap_LovepartManager.h"
#include "shell/neighbours/help_manager.h"
#include "shell/neighbours/shopManager.h"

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

PageManager::PageState& PageManager::pageState() { return state().pageState; }

void PageManager::SetPage(NowPage newPage, header_controller* header) {
    state().nowPage = newPage;
    if (header) header->RefreshChapter(newPage);
}

void PageManager::ChangePage(const std::function<void()>& action) {
    loading_manager::GetInstance()->startLoading(false, 0);
    if (action) action();
}

void PageManager::OpenHelp() {
    ChangePage([] { help_manager::GetInstance()->showHelp(); });
}

void PageManager::OpenShop() {
    ChangePage([] { shopManager::GetInstance()->showShopSelect(); });
}

void PageManager::OpenZukan() {
    ChangePage([] {
        if (OtokoZukanManager* zukan = OtokoZukanManager::instance()) {
            zukan->Show();
        } else {
            endOverlay();
        }
    });
}

void PageManager::OpenLovePart(bool noFadeIn) {
    ChangePage([noFadeIn] {
        if (StoryMap_LovepartManager* love = StoryMap_LovepartManager::instance()) {
            love->Show(noFadeIn, {});
        } else {
            endOverlay();
        }
    });
}

void PageManager::OpenEvMypage(PageBase::Action beforeCall, PageBase::Action afterCall) {
    Event_Mypage* page = LoadPage<Event_Mypage>(kEventMypageTemplate, MyPageMode::back_UI().get());
    if (!page) {
        eng::log::warn("event home page: nothing to open");
        endOverlay();
        fade_controller::closeBlock();
        return;
    }
    const eng::Handle<Event_Mypage> target(page);
    ChangePage([target, beforeCall = std::move(beforeCall), afterCall = std::move(afterCall)] {
        if (Event_Mypage* p = target.get()) {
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
    if (page && !page->object().isBeingDestroyed()) return page;
    pages.erase(it);
    return nullptr;
}

eng::Object* PageManager::makePageObject(const std::string& prefabName, eng::Object* layer) {
    if (MyPageMode::IsPrologue()) return nullptr;
    eng::TemplateAssetPtr pageTemplate = FileManager::LoadPrefab(prefabName);
    if (!pageTemplate) return nullptr;
    return pageTemplate->instantiate(layer);
}
