/*
 * Reaches the persistent status object and closes its two windows, which may not have been made
 * yet.
 */
#include "home/status_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/WindowPopupBase.h"
#include "shell/popUP_setting.h"

status_manager* status_manager::GetInstance() { return eng::singleton<status_manager>("status_manager"); }

status_manager* status_manager::instance() { return eng::existingSingleton<status_manager>(); }

void status_manager::CloseAll() {
    // A pop-up that lacks the dialog component is simply deactivated, so it goes away in either
    // case.
    if (eng::Object* popUp = status_popUP.get()) {
        if (auto* setting = popUp->getComponent<popUP_setting>())
            setting->closePOPUP(false);
        else
            popUp->setActive(false);
    }
    // The active test keeps Close from running on a window that is already hidden.
    if (WindowPopupBase* window = event_status_popUP.get(); window && window->isActive()) window->Close();
}

void status_manager::popUP() { eng::log::warn("status pop-up: not available yet"); }
