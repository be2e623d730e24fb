/*
 * Fetches the waiting presents behind the loading overlay and closes the gift dialogs on request.
 * Opening runs as a routine that waits for the server's reply, copies the cached list into items,
 * ends the overlay and then settles the gift help step.
 */
#include "economy/gift_manager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "home/MyPageMode.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"
#include "shell/popUP_setting.h"

gift_manager* gift_manager::GetInstance() { return eng::singleton<gift_manager>("gift_manager"); }

gift_manager* gift_manager::instance() { return eng::existingSingleton<gift_manager>(); }

void gift_manager::OpenGiftPOPUP() { startRoutine(opening()); }

eng::Routine gift_manager::opening() {
    loading_manager::GetInstance()->startLoading(false, 0);
    // The reply shares ownership of the flag, so it can still write to it if the routine's frame
    // is already gone.
    auto fetched = std::make_shared<bool>(false);
    ServerAPIManager::GetInstance()->GetPresentData([fetched] { *fetched = true; });
    auto fetching = [fetched] { return !*fetched; };
    co_await eng::waitWhile(fetching);
    // Copied only after the wait, since before the reply the cache may hold an older list.
    items = ServerResCache::PresentListData();
    eng::log::warn("gift box: ", items.size(), " presents wait; the box's window is not available yet");
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();

    TutorialStates& steps = TutorialStates::current();
    // Only a help in progress (step 1) is ended; step 2 keeps a later opening from saving the flag
    // again.
    if (steps.gift1 == 1) {
        if (TutorialManager* tutorial = TutorialManager::existing()) tutorial->CloseAll();
        steps.gift1 = 2;
        // The help ends here rather than at the receive, which would save its
        // flag; saved now, so that it does not start again at every launch.
        ServerAPIManager::GetInstance()->SetFlag(MyPageMode::kGiftHelpFlag);
    }
}

void gift_manager::pop_close() {
    for (const auto* dialog : {&giftBox_popUp, &giftInfo_popUp}) {
        // A handle whose dialog is not made or is gone gives null and is skipped.
        eng::Object* o = dialog->get();
        if (!o) continue;
        if (auto* s = o->getComponent<popUP_setting>())
            s->closePOPUP(false);
        else
            o->setActive(false);
    }
}

void gift_manager::remapReferences(const eng::CloneMap& map) {
    map.remap(giftBox_popUp);
    map.remap(giftInfo_popUp);
}
