/*
 * Reloads the missions behind the loading overlay: a routine asks the server, waits for the reply,
 * copies the cached list and ends the overlay.
 */
#include "economy/mission_manager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "server/ServerAPIManager.h"
#include "server/ServerResCache.h"
#include "shell/loading_manager.h"

mission_manager* mission_manager::GetInstance() { return eng::singleton<mission_manager>("mission_manager"); }

mission_manager* mission_manager::instance() { return eng::existingSingleton<mission_manager>(); }

void mission_manager::OpenMissionPOPUP() { startRoutine(opening()); }

eng::Routine mission_manager::opening() {
    loading_manager::GetInstance()->startLoading(false, 0);
    // Shared with the reply, which may arrive after the routine's frame is gone.
    auto fetched = std::make_shared<bool>(false);
    ServerAPIManager::GetInstance()->GetMissionList([fetched] { *fetched = true; });
    auto fetching = [fetched] { return !*fetched; };
    co_await eng::waitWhile(fetching);
    // Copied after the wait, so the list is the one this reload brought.
    missions = ServerResCache::MissionListData();
    eng::log::warn("missions: ", missions.size(), " missions; the mission pop-up is not available yet");
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}
