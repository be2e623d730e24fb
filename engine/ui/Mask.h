#pragma once

#include "engine/core/Component.h"

namespace eng {

// Clips the drawing of the object's descendants to its rectangle, and hit
// testing ignores points of descendants outside it. The object's own graphic
// is drawn unless showMaskGraphic is off (it still catches touches then).
class Mask final : public Component {
public:
    ENG_COMPONENT(Mask)

    bool showMaskGraphic = true;
};

// Clips the object's descendants to its rectangle; needs no graphic.
class RectMask2D final : public Component {
public:
    ENG_COMPONENT(RectMask2D)
};

}  // namespace eng
