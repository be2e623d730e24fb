#pragma once

#include "engine/core/Component.h"

namespace eng {

// Settings for a whole subtree: alpha multiplies down the tree; a group that
// is not interactable disables every Selectable below it; one that does not
// block raycasts lets touches pass through everything below it.
class CanvasGroup final : public Component {
public:
    ENG_COMPONENT(CanvasGroup)

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace eng
