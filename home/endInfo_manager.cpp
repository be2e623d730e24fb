/*
 * Keeps handles to the end-info page and its pop-up, closes them when they exist, and answers
 * requests to show them by logging and running the caller's callback before returning.
 */
#include "home/endInfo_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/popUP_setting.h"

endInfo_manager* endInfo_manager::GetInstance() { return eng::singleton<endInfo_manager>("endInfo_manager"); }

endInfo_manager* endInfo_manager::instance() { return eng::existingSingleton<endInfo_manager>(); }

void endInfo_manager::closeEndInfo() {
    if (eng::Object* page = endInfo.get()) page->setActive(false);
}

// A pop-up without a popUP_setting component is simply deactivated.
void endInfo_manager::closeEndInfo_popUP() {
    eng::Object* popUp = endInfo_popUP.get();
    if (!popUp) return;
    if (auto* setting = popUp->getComponent<popUP_setting>())
        setting->closePOPUP(false);
    else
        popUp->setActive(false);
}

void endInfo_manager::showEndInfo(eng::Object*, std::function<void()> button_function, info_type type, int episode) {
    eng::log::warn("end-info page: not available yet (type ", int(type), ", episode ", episode, ")");
    // The callback may be empty, and calling an empty std::function throws, hence the test.
    // Callers must expect it to run inside this call.
    if (button_function) button_function();
}

void endInfo_manager::showEndInfo_popUP(int episode, std::function<void()> button_function) {
    eng::log::warn("end-info pop-up: not available yet (episode ", episode, ")");
    if (button_function) button_function();
}
