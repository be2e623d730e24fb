/*
 * Taps and calls from code share click(), so both obey the same checks.
 */
#include "engine/ui/Button.h"

namespace eng {

bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace eng
