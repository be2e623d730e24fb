/*
 * Opens the love-story page as the current page and wires the ways out of it. Show registers the
 * page, clears what else is open, raises its own object, then sets the back key, footer, music and
 * fade, and ends the overlay last. The footer buttons pass through Close, which hides the page but
 * keeps it for the next Show.
 */
#include "love_routes/StoryMap_LovepartManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/PageManager.h"
#include "shell/fade_controller.h"
#include "shell/foot_controller.h"
#include "shell/header_controller.h"
#include "home/MyPageMode.h"
#include "home/KeptPages.h"

StoryMap_LovepartManager* StoryMap_LovepartManager::instance() {
    // Refuses even a page that was made before, so callers must expect null during the prologue.
    if (MyPageMode::IsPrologue()) {
        eng::log::warn(kPrologueRefusal);
        return nullptr;
    }
    return home_pages::keptOnDialogLayer<StoryMap_LovepartManager>(kTemplate);
}

StoryMap_LovepartManager* StoryMap_LovepartManager::existing() {
    return eng::existingSingleton<StoryMap_LovepartManager>();
}

void StoryMap_LovepartManager::Show(bool noFadeIn, std::function<void()>) {
    PageManager::SetPage(PageManager::NowPage::StoryMap_Lovepart,
                         object().getComponentInChildren<header_controller>(true));
    // Comes before showOnTop: this page is itself one of the ManagerPopups, and its
    // closeManagerPopups hides it.
    MyPageMode::ClosePageAndPopup();
    home_pages::showOnTop(object());
    AndroidBackManager::instance()->Push_withCall(&object(), [] { MyPageMode::GoMyPage(); });
    if (foot_controller* footer = object().getComponentInChildren<foot_controller>(true)) {
        // Each route first leaves the love-story page.
        const eng::Handle<StoryMap_LovepartManager> self(this);
        // Wraps a route so that the page is hidden first. Each wrapper owns its route, and the
        // handle guards only the Close: if the page is gone, the route still runs.
        auto leaving = [self](std::function<void()> route) {
            return [self, route = std::move(route)] {
                if (StoryMap_LovepartManager* page = self.get()) page->Close({}, {});
                route();
            };
        };
        footer->SetCall(0, leaving([] { MyPageMode::GoMyPage(); }));
        footer->SetCall(1, leaving([] { MyPageMode::GetInstance()->GoStoryMap(); }));
        footer->SetCall(2, leaving([] { MyPageMode::GetInstance()->GoAppealTime(); }));
        footer->SetCall(3, leaving([] { PageManager::instance()->OpenZukan(); }));
        footer->SetCall(4, leaving([] { PageManager::instance()->OpenHelp(); }));
    }
    AudioManager::PlayBGM("bgm01");
    if (!noFadeIn) fade_controller::Start_FadeInCommon();
    home_pages::endOverlay();
}

void StoryMap_LovepartManager::Close(Action beforeAction, Action afterAction) {
    // Either action may be empty, as in Close({}, {}); calling an empty std::function would throw.
    // beforeAction runs with the page not yet hidden by this call, afterAction once it is
    // inactive.
    if (beforeAction) beforeAction();
    object().setActive(false);
    if (afterAction) afterAction();
}
