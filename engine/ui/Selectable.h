#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class Transition { None, ColorTint };

// Base of the controls a finger operates. It is pressed while a finger that
// went down on it stays down, and tints its target graphic for the normal,
// pressed and disabled looks (instantly). A control that is not interactable —
// itself, or because a canvas group above says so — still takes the touch but
// does nothing with it.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    // Interactable here and in every enabled canvas group above.
    bool isInteractable() const;
    bool isPressed() const { return m_pressed; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void remapReferences(const CloneMap& map) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    // Called after the press state changed through a finger.
    virtual void pressed() {}
    virtual void released() {}
    void refreshTint();

private:
    bool m_pressed = false;
};

}  // namespace eng
