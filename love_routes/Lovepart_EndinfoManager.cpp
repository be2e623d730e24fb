/*
 * Keeps one end-info pop-up that is switched between shown and hidden; Close leaves the object in
 * place, so a later Show uses it again.
 */
#include "love_routes/Lovepart_EndinfoManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "home/MyPageMode.h"
#include "home/KeptPages.h"

Lovepart_EndinfoManager* Lovepart_EndinfoManager::instance() {
    // Checked before the lookup, so a pop-up made earlier is not handed out during the prologue
    // either; callers must handle null.
    if (MyPageMode::IsPrologue()) {
        eng::log::warn(kPrologueRefusal);
        return nullptr;
    }
    return home_pages::keptOnDialogLayer<Lovepart_EndinfoManager>(kTemplate);
}

Lovepart_EndinfoManager* Lovepart_EndinfoManager::existing() {
    return eng::existingSingleton<Lovepart_EndinfoManager>();
}

void Lovepart_EndinfoManager::Show(int seriesID, int epID) {
    eng::log::info("love-story end-info: series ", seriesID, ", episode ", epID);
    home_pages::showOnTop(object());
}

void Lovepart_EndinfoManager::Close() { object().setActive(false); }
