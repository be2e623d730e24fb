#pragma once

#include "engine/core/Component.h"

namespace eng {

// Sizes its own element to its preferred size (the layout group's or the
// text's or the sprite's) on the axes asked for, around its pivot.
class ContentSizeFitter final : public Component {
public:
    ENG_COMPONENT(ContentSizeFitter)

    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace eng
