#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Object;

// Where an element lies: its rectangle in its own space (origin at its pivot)
// and the transform from that space to reference pixels.
struct ElementFrame {
    Affine world;
    Rect rect;
};

// The placement of a UI element inside its parent's rectangle (the nearest
// ancestor with a RectTransform, or the reference screen for a root canvas).
// The anchors are fractions of the parent's rectangle; the pivot is a fraction
// of the element's own; the anchored position — the offset of the pivot from
// the anchor reference point — IS the object's local position (x, y), so
// moving the object and moving the element are the same thing. Scale and the
// rotation about z come from the object as well.
//
// An object without a RectTransform between elements passes its parent's
// rectangle on unchanged and applies its own local transform.
class RectTransform final : public Component {
public:
    ENG_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

    // The rectangle in the element's own space: x = -pivot.x * width.
    Rect rect() const { return frame().rect; }
    Vec2 size() const {
        const Rect r = rect();
        return {r.w, r.h};
    }
    // From the element's own space to reference pixels.
    Affine worldTransform() const { return frame().world; }
    ElementFrame frame() const;
    // Bottom-left, top-left, top-right, bottom-right, in reference pixels.
    std::array<Vec2, 4> worldCorners() const;
    // The axis-aligned box around the corners.
    Rect worldBounds() const;
    bool containsScreenPoint(Vec2 p) const;
    // The point in the element's own space; empty when the element is scaled to nothing.
    [[nodiscard]] std::optional<Vec2> screenToLocal(Vec2 p) const;

    // Fills the parent: anchors at its corners, no offsets.
    void stretchToFill();
    // Makes the rectangle this size with the current anchors.
    void setSize(Vec2 size);
    void setSizeWithCurrentAnchors(Axis axis, float size);

    // The element's frame when its parent's frame is known.
    ElementFrame placeIn(const ElementFrame& parent) const;
    // The size the element has inside a parent rectangle of parentSize.
    Vec2 sizeIn(Vec2 parentSize) const {
        return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    }
};

// The frame of any object: a root canvas fills the reference screen; an
// element is placed in its parent; other objects carry their parent's rectangle.
ElementFrame frameOf(const Object& o);
// One step down the tree from a known parent frame.
ElementFrame childFrame(const ElementFrame& parent, const Object& child);
// The frame a root canvas object gets: the reference screen.
ElementFrame screenFrame(const Object& canvasObject);
// True when the object carries a Canvas and no ancestor does.
bool isRootCanvas(const Object& o);

std::array<Vec2, 4> cornersOf(const ElementFrame& f);
// The axis-aligned screen rectangle around the frame, however it is turned.
Rect boundsOf(const ElementFrame& f);
bool frameContains(const ElementFrame& f, Vec2 p);

}  // namespace eng
