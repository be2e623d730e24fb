/*
 * Waking a canvas asks for the EventSystem; a nested canvas sorts on its own only with
 * overrideSorting.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool Canvas::isSortingRoot() const { return overrideSorting || isRootCanvas(object()); }

void Canvas::awake() { engine().service<EventSystem>(); }

}  // namespace eng
