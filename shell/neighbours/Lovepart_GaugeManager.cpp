/*
 * Fetches the one gauge kept on the dialog layer and shows it on top; the score is only logged
 * here.
 */
#include "shell/neighbours/Lovepart_GaugeManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/neighbours/NeighbourPages.h"

Lovepart_GaugeManager* Lovepart_GaugeManager::instance() {
    return neighbour_pages::keptOnDialogLayer<Lovepart_GaugeManager>(kTemplate);
}

void Lovepart_GaugeManager::Show(int score) {
    eng::log::info("love gauge: ", score);
    neighbour_pages::showOnTop(object());
}
