/*
 * Holds the two answers to the ad login-bonus question and ties the back key to its close button.
 * Declining runs the stored action once and then closes the dialog.
 */
#include "economy/loginBonus_ADSASK.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/AndroidBackManager.h"
#include "shell/popUP_setting.h"

void loginBonus_ADSASK::preSet(std::function<void()> yes_, std::function<void()> no_) {
    yes = std::move(yes_);
    no = std::move(no_);
    eng::Object* totalRoot = object().findChild("total_root");
    // Both actions are already stored, so a missing button costs only the back-key entry.
    if (!totalRoot || totalRoot->childCount() < 3) {
        eng::log::warn("ad login bonus question: no close button as the third child of total_root");
        return;
    }
    if (AndroidBackManager* stack = AndroidBackManager::instance())
        stack->Push_withGameObj(&object(), totalRoot->child(2), nullptr, nullptr);
}

void loginBonus_ADSASK::pressYes() { eng::log::warn("ad login bonus: advertisements are not available yet"); }

void loginBonus_ADSASK::pressNo() {
    // Taken out first: the action may ask the question again.
    std::function<void()> declined = std::move(no);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    no = nullptr;
    if (declined) declined();
    if (auto* s = getComponent<popUP_setting>()) s->closePOPUP();
}
