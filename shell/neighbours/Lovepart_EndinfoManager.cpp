/*
 * Keeps one end-info window on the dialog layer and shows or hides it. instance() returns nullptr
 * during the prologue, so its result has to be checked; existing() makes no prologue test. The
 * series and episode are only logged here.
 */
#include "shell/neighbours/Lovepart_EndinfoManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/neighbours/MyPageMode.h"
#include "shell/neighbours/NeighbourPages.h"

Lovepart_EndinfoManager* Lovepart_EndinfoManager::instance() {
    if (MyPageMode::IsPrologue()) {
        eng::log::warn(kPrologueRefusal);
        return nullptr;
    }
    return neighbour_pages::keptOnDialogLayer<Lovepart_EndinfoManager>(kTemplate);
}

Lovepart_EndinfoManager* Lovepart_EndinfoManager::existing() {
    return eng::existingSingleton<Lovepart_EndinfoManager>();
}

void Lovepart_EndinfoManager::Show(int seriesID, int epID) {
    eng::log::info("love-story end-info: series ", seriesID, ", episode ", epID);
    neighbour_pages::showOnTop(object());
}

void Lovepart_EndinfoManager::Close() { object().setActive(false); }
