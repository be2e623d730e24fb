#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace eng {

// A viewport onto a larger content element that a finger drags. Clamped
// movement keeps the content covering the viewport (content smaller than the
// viewport rests where its pivot puts it). With inertia the content glides on
// after a release and slows down. Other components (a page swiper) may pass
// their drag events on to it.
class ScrollRect final : public Component,
                         public InitializePotentialDragHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
public:
    ENG_COMPONENT(ScrollRect)

    enum class MovementType { Unrestricted, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // the own element when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second

    // The normalized position, when it changed.
    Signal<Vec2> onValueChanged;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

    // 0..1 per axis: 0 shows the left (bottom) end of the content, 1 the right
    // (top) end. Content that fits reads 0 horizontally and 1 vertically.
    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    // Clamped to 0..1; runs the content's layout first.
    void setNormalizedPosition(Vec2 p);
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);

    Vec2 velocity() const { return m_velocity; }
    void stopMovement() { m_velocity = {}; }
    bool isDragging() const { return m_dragging; }

    void onInitializePotentialDrag(const PointerEvent& e) override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void remapReferences(const CloneMap& map) override;

protected:
    void onDisable() override;
    void lateUpdate() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    RectTransform* viewRect() const;
    [[nodiscard]] std::optional<Vec2> toView(Vec2 screen) const;
    Bounds viewBounds() const;
    Bounds contentBounds() const;
    float normalizedAlong(int axis) const;
    void setNormalizedAlong(int axis, float v);
    // Moves the content by a distance measured in the viewport's space.
    void moveContent(Vec2 viewDelta);
    Vec2 clampOffset() const;
    void clampContent();
    void notifyIfMoved();

    bool m_dragging = false;
    Vec2 m_pointerStart;
    Vec2 m_contentStart;
    Vec2 m_velocity;
    std::optional<Vec2> m_prevContentMin;
    std::optional<Vec2> m_lastNotified;
};

}  // namespace eng
