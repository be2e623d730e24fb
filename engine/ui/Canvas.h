#pragma once

#include "engine/core/Component.h"

namespace eng {

enum class OverlayLayer { Normal, TopMost };

// The root of a drawn UI tree. A root canvas fills the reference screen.
// Canvases draw in layers: every TopMost canvas above every Normal one, then
// by sortingOrder (higher on top), then in tree order (later on top). A canvas
// inside another is part of it unless it sets overrideSorting, in which case
// it takes its own place in that order (keeping its ancestors' placement,
// group alpha and masks).
//
// The first canvas to wake makes the engine's EventSystem, so touches reach
// the UI without further set-up.
class Canvas final : public Component {
public:
    ENG_COMPONENT(Canvas)

    int sortingOrder = 0;
    OverlayLayer overlayLayer = OverlayLayer::Normal;
    bool overrideSorting = false;

    // True when this canvas starts a draw order of its own.
    bool isSortingRoot() const;

protected:
    void awake() override;
};

}  // namespace eng
