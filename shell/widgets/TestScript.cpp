/*
 * Loads a popup by its fixed name through the popup manager and shows it; without a manager or
 * window it just logs.
 */
#include "shell/widgets/TestScript.h"

#include "engine/core/Object.h"
#include "engine/core/Log.h"
#include "shell/WindowPopupBase.h"
#include "shell/popUP_manager.h"

void TestScript::BtnShowPopup() {
    popUP_manager* dialogs = popUP_manager::GetInstance();
    WindowPopupBase* window = dialogs ? dialogs->LoadPopupByName<WindowPopupBase>(kWindow) : nullptr;
    if (!window) {
        eng::log::info("TestScript: no window ", kWindow);
        return;
    }
    window->Show();
}
