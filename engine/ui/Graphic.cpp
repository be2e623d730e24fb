#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

bool Graphic::raycastLocationValid(Vec2, const ElementFrame&) const { return true; }

}  // namespace eng
