/*
 * Scrolls a content element behind a viewport by changing the content's anchored position. Drags,
 * the glide and the normalized setters all shift it through moveContent, with distances measured
 * in the viewport's space. Drag handlers move the content at once, while lateUpdate runs the
 * layout again, carries on the glide, clamps, and measures the speed that a release will inherit.
 * Changes are reported through notifyIfMoved, which compares against the last position recorded.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"

namespace eng {
namespace {

float& at(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float at(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

// Copies the settings but not the running state, so a copy starts at rest, with no drag and no
// position recorded. A new setting has to be added to this list, or copies will silently get its
// default.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o),
      InitializePotentialDragHandler(o),
      BeginDragHandler(o),
      DragHandler(o),
      EndDragHandler(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate),
      onValueChanged(o.onValueChanged) {}

// May return null when neither a viewport nor an own RectTransform exists; callers check for it.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().getComponent<RectTransform>();
}

std::optional<Vec2> ScrollRect::toView(Vec2 screen) const {
    const RectTransform* v = viewRect();
    if (!v) return std::nullopt;
    return v->screenToLocal(screen);
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    const RectTransform* v = viewRect();
    if (!v) return {};
    const Rect r = v->rect();
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return {};
    Affine inv;
    if (!v->worldTransform().invert(inv)) return {};
    // Boxing the transformed corners keeps the result right when the content is scaled or turned
    // relative to the viewport.
    const auto corners = c->worldCorners();
    Bounds b{inv.apply(corners[0]), inv.apply(corners[0])};
    for (const Vec2& w : corners) {
        const Vec2 p = inv.apply(w);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

float ScrollRect::normalizedAlong(int a) const {
    const Bounds v = viewBounds(), c = contentBounds();
    // room is how far the content can travel. With a view from 0 to 100 and content from -50 to
    // 250, room is 300 - 100 = 200 and the position is (0 + 50) / 200 = 0.25.
    const float room = (at(c.max, a) - at(c.min, a)) - (at(v.max, a) - at(v.min, a));
    if (room <= 1e-3f) return a == 0 ? 0.f : 1.f;
    return (at(v.min, a) - at(c.min, a)) / room;
}

Vec2 ScrollRect::normalizedPosition() const { return {normalizedAlong(0), normalizedAlong(1)}; }

void ScrollRect::setNormalizedAlong(int a, float value) {
    const Bounds v = viewBounds(), c = contentBounds();
    const float room = (at(c.max, a) - at(c.min, a)) - (at(v.max, a) - at(v.min, a));
    if (room <= 1e-3f) return;
    // Solves normalizedAlong for the content's lower edge: 0.25 with a room of 200 and a view
    // starting at 0 asks for -50.
    const float wantMin = at(v.min, a) - clamp01(value) * room;
    Vec2 d{};
    at(d, a) = wantMin - at(c.min, a);
    moveContent(d);
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    // The bounds depend on the content's size, so pending layout changes have to be in place
    // before measuring.
    if (RectTransform* c = content.get()) rebuildLayout(c->object());
    setNormalizedAlong(0, p.x);
    setNormalizedAlong(1, p.y);
    stopMovement();
    notifyIfMoved();
}

void ScrollRect::setHorizontalNormalizedPosition(float v) { setNormalizedPosition({v, normalizedAlong(1)}); }

void ScrollRect::setVerticalNormalizedPosition(float v) { setNormalizedPosition({normalizedAlong(0), v}); }

void ScrollRect::moveContent(Vec2 viewDelta) {
    RectTransform* c = content.get();
    const RectTransform* v = viewRect();
    if (!c || !v) return;
    // The anchored position lives in the content's parent's space.
    Affine toParent;
    const Object* parent = c->object().parent();
    const Affine parentWorld = parent ? frameOf(*parent).world : Affine{};
    if (!parentWorld.invert(toParent)) return;
    const Affine m = toParent * v->worldTransform();
    // Subtracting the image of the origin removes the translation, leaving a pure displacement. If
    // the content's parent is scaled by 2 and the viewport is not, a view distance of 10 becomes
    // 5.
    const Vec2 d = m.apply(viewDelta) - m.apply({0, 0});
    c->setAnchoredPosition(c->anchoredPosition() + d);
}

Vec2 ScrollRect::clampOffset() const {
    Vec2 off{};
    if (movementType != MovementType::Clamped || !content.get()) return off;
    const Bounds v = viewBounds();
    Bounds c = contentBounds();
    const Vec2 pivot = content->pivot;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        const float excess = (at(v.max, a) - at(v.min, a)) - (at(c.max, a) - at(c.min, a));
        // Content smaller than the view is treated as if it filled it, widened around its pivot.
        // With a view from 0 to 100, content from 10 to 70 and pivot 0.5, the bounds become -10 to
        // 90 and the offset +10, which centres the content at 20 to 80.
        if (excess > 0) {
            at(c.min, a) -= excess * at(pivot, a);
            at(c.max, a) += excess * (1 - at(pivot, a));
        }
        // The small tolerance keeps rounding errors from counting as a gap, which would make
        // clampContent cancel the velocity.
        if (at(c.min, a) > at(v.min, a) + 1e-4f)
            at(off, a) = at(v.min, a) - at(c.min, a);
        else if (at(c.max, a) < at(v.max, a) - 1e-4f)
            at(off, a) = at(v.max, a) - at(c.max, a);
    }
    return off;
}

void ScrollRect::clampContent() {
    const Vec2 off = clampOffset();
    if (off.x == 0 && off.y == 0) return;
    moveContent(off);
    // Reaching an edge ends the motion along that axis only; the other axis may glide on.
    if (off.x != 0) m_velocity.x = 0;
    if (off.y != 0) m_velocity.y = 0;
}

void ScrollRect::notifyIfMoved() {
    const Vec2 now = normalizedPosition();
    // Small steps are compared with the last recorded position, not the last frame's, so a slow
    // creep is still reported once it adds up.
    if (m_lastNotified && std::fabs(now.x - m_lastNotified->x) < 1e-5f && std::fabs(now.y - m_lastNotified->y) < 1e-5f)
        return;
    const bool first = !m_lastNotified;
    // Recorded before the listeners run, so one that sets the position again is compared with the
    // new value. The first call only records and fires nothing.
    m_lastNotified = now;
    if (!first) onValueChanged.invoke(now);
}

void ScrollRect::onInitializePotentialDrag(const PointerEvent&) { stopMovement(); }

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    if (!isActiveAndEnabled() || !content.get()) return;
    auto start = toView(e.position);
    if (!start) return;
    // The layout run may move or resize the content, so the starting positions are taken after it.
    rebuildLayout(content->object());
    notifyIfMoved();
    m_pointerStart = *start;
    m_contentStart = content->anchoredPosition();
    m_dragging = true;
    stopMovement();
}

void ScrollRect::onDrag(const PointerEvent& e) {
    if (!m_dragging || !isActiveAndEnabled()) return;
    RectTransform* c = content.get();
    auto cur = toView(e.position);
    if (!c || !cur) return;
    // Start from where the drag began so that clamping does not drift.
    const Vec2 before = c->anchoredPosition();
    c->setAnchoredPosition(m_contentStart);
    moveContent(*cur - m_pointerStart);
    Vec2 p = c->anchoredPosition();
    // A locked axis gets back the value it had before this event, undoing its part of the move.
    if (!horizontal) p.x = before.x;
    if (!vertical) p.y = before.y;
    c->setAnchoredPosition(p);
    clampContent();
    notifyIfMoved();
}

// The velocity is kept, which is what lets lateUpdate continue the glide.
void ScrollRect::onEndDrag(const PointerEvent&) { m_dragging = false; }

void ScrollRect::remapReferences(const CloneMap& map) {
    map.remap(content);
    map.remap(viewport);
}

void ScrollRect::onDisable() {
    m_dragging = false;
    stopMovement();
    // Without this, movement while disabled could be taken for speed in a drag after enabling.
    m_prevContentMin.reset();
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    rebuildLayout(c->object());
    const float dt = float(engine().time().unscaledDeltaTime);
    if (!m_dragging && inertia && (m_velocity.x != 0 || m_velocity.y != 0) && dt > 0) {
        for (int a = 0; a < 2; ++a) {
            float& vel = at(m_velocity, a);
            // The power of dt makes the slowdown independent of the frame rate: at 0.135 and 60
            // frames a second, each frame keeps about 0.967 of the speed. Below 1 unit per second
            // the glide stops.
            vel *= std::pow(decelerationRate, dt);
            if (std::fabs(vel) < 1) vel = 0;
        }
        moveContent(m_velocity * dt);
    }
    if (!inertia && !m_dragging) m_velocity = {};
    clampContent();
    const Vec2 nowMin = contentBounds().min;
    if (m_dragging && inertia && dt > 0 && m_prevContentMin) {
        // Speed is measured after clamping, so pulling against an edge builds none up. It is
        // blended in: 6 units in 0.02 s is 300 per second, and with k = 0.2 a velocity of 0 rises
        // to 60. A finger held still lets it fade before the release.
        const Vec2 fresh = (nowMin - *m_prevContentMin) / dt;
        const float k = std::min(dt * 10, 1.f);
        m_velocity = m_velocity + (fresh - m_velocity) * k;
    }
    if (!horizontal) m_velocity.x = 0;
    if (!vertical) m_velocity.y = 0;
    // Updated outside drags too, so the first frame of a drag has a recent position to measure
    // from.
    m_prevContentMin = nowMin;
    notifyIfMoved();
}

}  // namespace eng
