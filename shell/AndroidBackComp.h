#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// The back-key entry of one dialog, window or page: it is on the stack while
// its object is shown and carries what the back key runs for it. Removing the
// component removes the object from the stack.
class AndroidBackComp : public eng::Component {
public:
    ENG_COMPONENT(AndroidBackComp)

    AndroidBackComp() = default;
    // A copy keeps the template's button but not the action: an action bound
    // to the original's objects would act on the wrong dialog.
    AndroidBackComp(const AndroidBackComp& other) : eng::Component(other), backBtnObject(other.backBtnObject) {}

    // Set on templates; the button AndroidBackCompSP presses.
    eng::Handle<eng::Object> backBtnObject;
    // What the back key runs for this entry; may be empty.
    std::function<void()> backAction;

    // mainObj is not used; kept for the callers' shape.
    void Setup(eng::Object* mainObj, std::function<void()> backAction);
    // Chooses, now, the first candidate that is shown inside mainObj and has
    // an enabled, interactable button, and makes the action press it. When
    // none qualifies the action is cleared, so a dialog shown again with other
    // buttons never presses one that is now hidden.
    void SetupForPopupManager(eng::Object* mainObj, eng::Object* closeObj, eng::Object* noObj, eng::Object* okObj);

    // An action that presses the button of buttonObject as a finger would; a
    // button that is meanwhile hidden, disabled or gone is not pressed.
    static std::function<void()> pressAction(eng::Object& buttonObject);
    // Whether candidate is shown inside mainObj and has a usable button.
    static bool qualifies(const eng::Object* candidate, const eng::Object* mainObj);

    void remapReferences(const eng::CloneMap& map) override { map.remap(backBtnObject); }

protected:
    void onEnable() override;
    void onDisable() override;
};

// An entry placed on UI templates with backBtnObject assigned: each time it is
// enabled its action becomes a press of that button, or nothing when the
// button is missing or not interactable.
class AndroidBackCompSP final : public AndroidBackComp {
public:
    ENG_COMPONENT(AndroidBackCompSP)

protected:
    void onEnable() override;
};
