/*
 * Turns hook calls from the server layer and the back-key stack into small dialogs of
 * popUP_manager. Each dialog function wraps a plain action in a lambda that drops the dialog's
 * object argument, and shows nothing when there is no dialog service.
 */
#include "shell/DialogServiceWiring.h"

#include <utility>

#include "engine/core/Object.h"
#include "server/ServerUiHooks.h"
#include "shell/AndroidBackManager.h"
#include "shell/popUP_manager.h"

namespace dialog_wiring {

bool showConnectionFailure(const std::string& text, std::function<void()> onOk) {
    popUP_manager* service = popUP_manager::GetInstance();
    if (!service) return false;
    return service->show_small_popUp_super(
        text, popUP_setting::buttonType::onlyOK,
        [onOk = std::move(onOk)](eng::Object*) {
            // Calling an empty std::function throws, so a missing action is skipped.
            if (onOk) onOk();
        },
        false);
}

void showMaintenance(const std::string& text, std::function<void()> toTitle) {
    popUP_manager* service = popUP_manager::GetInstance();
    if (!service) return;
    // Refused only while an earlier maintenance notice is still up, whose OK
    // goes to the title scene just as this one's would.
    (void)service->show_small_popUp_super(
        text, popUP_setting::buttonType::onlyOK,
        [toTitle = std::move(toTitle)](eng::Object*) {
            if (toTitle) toTitle();
        },
        true);
}

void askToQuit(const std::string& text, std::function<void()> onYes) {
    popUP_manager* service = popUP_manager::GetInstance();
    if (!service) return;
    service->show_small_popUp(
        text, popUP_setting::buttonType::onlyYesNo,
        [onYes = std::move(onYes)](eng::Object*) {
            if (onYes) onYes();
        },
        {});
}

void install(std::function<void()> toTitle) {
    ServerUiHooks::SetConnectionFailureHook(&showConnectionFailure);
    // The hook passes only the text, so the title action is kept in this lambda and copied into
    // each notice, which leaves it usable for the next one.
    ServerUiHooks::SetMaintenanceHook([toTitle = std::move(toTitle)](const std::string& text) {
        showMaintenance(text, toTitle);
    });
    // When instance() gives null here the quit question stays unconnected, so the stack has to
    // exist before install runs.
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->askToQuit = &askToQuit;
}

}  // namespace dialog_wiring
