#include "shell/AndroidBackComp.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "shell/AndroidBackManager.h"

void AndroidBackComp::Setup(eng::Object*, std::function<void()> action) { backAction = std::move(action); }

bool AndroidBackComp::qualifies(const eng::Object* candidate, const eng::Object* mainObj) {
    if (!candidate || candidate->isBeingDestroyed()) return false;
    // Shown within the dialog: a button inside a hidden group does not count,
    // even when its own flag is on. The dialog itself may still be hidden.
    for (const eng::Object* o = candidate; o && o != mainObj; o = o->parent()) {
        if (!o->activeSelf()) return false;
    }
    const auto* button = candidate->getComponent<eng::Button>();
    return button && button->enabled() && button->interactable;
}

std::function<void()> AndroidBackComp::pressAction(eng::Object& buttonObject) {
    eng::Handle<eng::Button> button(buttonObject.getComponent<eng::Button>());
    return [button] {
        eng::Button* b = button.get();
        if (!b) {
            eng::log::warn("back key: the button of this entry is gone");
            return;
        }
        // click() refuses a hidden or disabled button, as a finger would find it.
        if (!b->click()) eng::log::warn("back key: ", b->object().path(), " is not shown or not enabled");
    };
}

void AndroidBackComp::SetupForPopupManager(eng::Object* mainObj, eng::Object* closeObj, eng::Object* noObj,
                                           eng::Object* okObj) {
    for (eng::Object* candidate : {closeObj, noObj, okObj}) {
        if (qualifies(candidate, mainObj)) {
            backAction = pressAction(*candidate);
            return;
        }
    }
    backAction = nullptr;
}

void AndroidBackComp::onEnable() {
    if (AndroidBackManager* stack = AndroidBackManager::instance()) stack->Push(this);
}

void AndroidBackComp::onDisable() {
    // Never make the stack while objects are being torn down.
    if (AndroidBackManager* stack = AndroidBackManager::existing()) stack->Remove(eng::Handle<AndroidBackComp>(this));
}

void AndroidBackCompSP::onEnable() {
    eng::Object* button = backBtnObject.get();
    const auto* b = button ? button->getComponent<eng::Button>() : nullptr;
    if (b && b->enabled() && b->interactable)
        Setup(&object(), pressAction(*button));
    else
        Setup(&object(), nullptr);
    AndroidBackComp::onEnable();
}
