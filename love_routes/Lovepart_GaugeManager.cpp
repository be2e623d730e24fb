/*
 * Hands out one kept love gauge and brings it to the front; the score goes only to the log and
 * does not change what is drawn.
 */
#include "love_routes/Lovepart_GaugeManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "home/KeptPages.h"

Lovepart_GaugeManager* Lovepart_GaugeManager::instance() {
    return home_pages::keptOnDialogLayer<Lovepart_GaugeManager>(kTemplate);
}

Lovepart_GaugeManager* Lovepart_GaugeManager::existing() { return eng::existingSingleton<Lovepart_GaugeManager>(); }

void Lovepart_GaugeManager::Show(int score) {
    eng::log::info("love gauge: ", score);
    home_pages::showOnTop(object());
}
