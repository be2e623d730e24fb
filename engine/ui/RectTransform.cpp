/*
 * Turns anchors, pivots and object transforms into frames: a rectangle in the element's own space
 * plus the transform to reference pixels. frameOf starts at the top-most canvas and steps down
 * with childFrame, which leaves the arithmetic to placeIn for objects with a RectTransform. The
 * queries derive the frame anew on each call, so a change to an ancestor shows at once, at the
 * cost of a walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace eng {

Vec2 RectTransform::anchoredPosition() const { return object().localPosition().xy(); }

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec3 lp = object().localPosition();
    object().setLocalPosition({p.x, p.y, lp.z});
}

ElementFrame RectTransform::frame() const { return frameOf(object()); }

std::array<Vec2, 4> RectTransform::worldCorners() const { return cornersOf(frame()); }

Rect RectTransform::worldBounds() const { return boundsOf(frame()); }

bool RectTransform::containsScreenPoint(Vec2 p) const { return frameContains(frame(), p); }

std::optional<Vec2> RectTransform::screenToLocal(Vec2 p) const {
    Affine inv;
    if (!frame().world.invert(inv)) return std::nullopt;
    return inv.apply(p);
}

void RectTransform::stretchToFill() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    setAnchoredPosition({0, 0});
}

void RectTransform::setSize(Vec2 size) {
    setSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    setSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

// The inverse of sizeIn along one axis: for a size of 150 with anchors 0 and 1 in a parent 400
// wide, sizeDelta.x becomes 150 - 400 = -250.
void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    const Object* parent = object().parent();
    Vec2 parentSize{kReferenceWidth, kReferenceHeight};
    if (parent) {
        const Rect r = frameOf(*parent).rect;
        parentSize = {r.w, r.h};
    }
    const float span = axis == Axis::Horizontal ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    axisRef(sizeDelta, axis) = size - span * axisOf(parentSize, axis);
}

ElementFrame RectTransform::placeIn(const ElementFrame& p) const {
    const Vec2 aMin{p.rect.x + anchorMin.x * p.rect.w, p.rect.y + anchorMin.y * p.rect.h};
    const Vec2 aMax{p.rect.x + anchorMax.x * p.rect.w, p.rect.y + anchorMax.y * p.rect.h};
    // Along x, in a parent rectangle from -100 to 100 with anchors 0 and 1, pivot 0.5 and
    // sizeDelta -20, span is 200, size 180 and the reference point 0, so the own rectangle runs
    // from -90 to 90.
    const Vec2 span = aMax - aMin;
    const Vec2 size = span + sizeDelta;
    const Vec2 reference{aMin.x + span.x * pivot.x, aMin.y + span.y * pivot.y};
    const Object& o = object();
    const Vec3 scale = o.localScale();
    // Scale applies first, then rotation, then translation, so the element turns and scales about
    // its pivot.
    const Affine local = Affine::translate(reference + anchoredPosition()) *
                         Affine::rotateDegrees(o.localEulerAngles().z) * Affine::scale({scale.x, scale.y});
    return {p.world * local, {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

bool isRootCanvas(const Object& o) {
    if (!o.getComponent<Canvas>()) return false;
    for (const Object* a = o.parent(); a; a = a->parent()) {
        if (a->getComponent<Canvas>()) return false;
    }
    return true;
}

// The pivot only shifts the origin: the translation and the rectangle's offset cancel out, so one
// corner falls on (0, 0) whatever the pivot. The canvas object's own position, scale and anchors
// are not read.
ElementFrame screenFrame(const Object& canvasObject) {
    Vec2 pivot{0.5f, 0.5f};
    if (const auto* rt = canvasObject.getComponent<RectTransform>()) pivot = rt->pivot;
    const Vec2 size{kReferenceWidth, kReferenceHeight};
    return {Affine::translate({pivot.x * size.x, pivot.y * size.y}),
            {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

ElementFrame childFrame(const ElementFrame& parent, const Object& child) {
    if (const auto* rt = child.getComponent<RectTransform>()) return rt->placeIn(parent);
    return {parent.world * child.localTransform2D(), parent.rect};
}

ElementFrame frameOf(const Object& o) {
    // Walk down from the top-most canvas (or the top of the tree) to the object.
    std::vector<const Object*> chain;
    for (const Object* a = &o; a; a = a->parent()) chain.push_back(a);
    size_t start = chain.size() - 1;
    // Searching from the top makes a nested canvas count as an ordinary element. Objects above the
    // canvas found have no effect.
    for (size_t i = chain.size(); i-- > 0;) {
        if (chain[i]->getComponent<Canvas>()) {
            start = i;
            break;
        }
    }
    ElementFrame f;
    if (chain[start]->getComponent<Canvas>()) {
        f = screenFrame(*chain[start]);
    } else {
        const ElementFrame screen{Affine{}, kReferenceScreen};
        f = childFrame(screen, *chain[start]);
    }
    for (size_t i = start; i-- > 0;) f = childFrame(f, *chain[i]);
    return f;
}

std::array<Vec2, 4> cornersOf(const ElementFrame& f) {
    const Rect& r = f.rect;
    return {f.world.apply({r.x, r.y}), f.world.apply({r.x, r.y + r.h}), f.world.apply({r.x + r.w, r.y + r.h}),
            f.world.apply({r.x + r.w, r.y})};
}

Rect boundsOf(const ElementFrame& f) {
    const auto c = cornersOf(f);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Tests in the element's own space, so a turned element is hit on its true shape, not its bounding
// box. A frame that cannot be inverted contains nothing.
bool frameContains(const ElementFrame& f, Vec2 p) {
    Affine inv;
    if (!f.world.invert(inv)) return false;
    return f.rect.contains(inv.apply(p));
}

}  // namespace eng
