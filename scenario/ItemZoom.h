#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Pinch zoom and one-finger panning of a picture element: with exactly two
// touches the distance between them scales the element between 1 and 4, with
// exactly one a zoomed element follows the finger. The element stays within
// reach of its base rectangle.
class ItemZoom final : public eng::Component {
public:
    ENG_COMPONENT(ItemZoom)

    static constexpr float kPixelsPerScale = 500;
    static constexpr float kMinScale = 1;
    static constexpr float kMaxScale = 4;

    // The two touches of the previous frame.
    eng::Vec2 lastTouch1;
    eng::Vec2 lastTouch2;
    eng::Vec3 basicScale{1, 1, 1};
    // The element's size when it starts.
    float baseW = 0;
    float baseH = 0;

    // Keeps the element's position within what its scale allows.
    void FixPosition();

protected:
    void start() override;
    void update() override;

private:
    void zoomStep();
    void panStep();
};
