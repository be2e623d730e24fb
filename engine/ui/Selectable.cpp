/*
 * Tracks whether a finger holds the control down and pushes the matching colour to the target
 * graphic. The press flag changes in the pointer handlers and is cleared on enable and disable.
 * refreshTint works the colour out afresh from the current state, with disabled winning over
 * pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object, so a canvas group there counts as well.
    for (const Object* o = &object(); o; o = o->parent()) {
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (!isInteractable()) return;
    m_pressed = true;
    refreshTint();
    pressed();
}

void Selectable::onPointerUp(const PointerEvent&) {
    // No released() follows a press that was refused on the way down or dropped by onDisable.
    if (!m_pressed) return;
    m_pressed = false;
    refreshTint();
    released();
}

void Selectable::remapReferences(const CloneMap& map) { map.remap(targetGraphic); }

void Selectable::onEnable() {
    // A copy made while the original was held down starts released.
    m_pressed = false;
    refreshTint();
}

void Selectable::onDisable() {
    m_pressed = false;
    // Written directly, because refreshTint would pick the disabled colour for a control that is
    // not interactable.
    if (transition == Transition::ColorTint) {
        if (Graphic* g = targetGraphic.get()) g->setTransitionTint(colors.normalColor);
    }
}

// Canvas groups above may change at any time; the look follows once a frame.
void Selectable::lateUpdate() { refreshTint(); }

void Selectable::refreshTint() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (!isInteractable())
        g->setTransitionTint(colors.disabledColor);
    else if (m_pressed)
        g->setTransitionTint(colors.pressedColor);
    else
        g->setTransitionTint(colors.normalColor);
}

}  // namespace eng
