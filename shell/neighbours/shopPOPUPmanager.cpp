/*
 * Hands out the shop pop-up service, made on demand or only looked up.
 */
#include "shell/neighbours/shopPOPUPmanager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

shopPOPUPmanager* shopPOPUPmanager::GetInstance() { return eng::singleton<shopPOPUPmanager>("shopPOPUPmanager"); }

shopPOPUPmanager* shopPOPUPmanager::instance() { return eng::existingSingleton<shopPOPUPmanager>(); }

eng::Routine shopPOPUPmanager::start_purchase(bool) {
    // The routine ends right after this warning, so a caller waiting on it goes on.
    eng::log::warn("shop: the stamina pop-up is not available yet");
    co_return;
}
