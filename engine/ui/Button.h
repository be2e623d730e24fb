#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace eng {

// A control that runs onClick when tapped: pressed and released over it.
class Button final : public Selectable, public PointerClickHandler {
public:
    ENG_COMPONENT(Button)

    Signal<> onClick;
    Signal<> onPress;    // a finger went down on it (interactable only)
    Signal<> onRelease;  // that finger came up, wherever

    // A tap from code: runs onClick when the button is active and
    // interactable, as a finger would; true when it ran.
    bool click();

    void onPointerClick(const PointerEvent& e) override;

protected:
    void pressed() override { onPress.invoke(); }
    void released() override { onRelease.invoke(); }
};

}  // namespace eng
