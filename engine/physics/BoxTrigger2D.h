#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box that reports overlaps with other boxes to the
// TriggerListener components on its object, once per physics step (see
// Physics2D). It takes part while it is enabled and its object is active. The
// box is centred on the object's world position plus offset; the objects'
// positions and scales up the tree place and size it, rotation is ignored.
class BoxTrigger2D final : public Component {
public:
    ENG_COMPONENT(BoxTrigger2D)

    BoxTrigger2D() = default;
    explicit BoxTrigger2D(Vec2 size, Vec2 offset = {}) : m_size(size), m_offset(offset) {}

    Vec2 size() const { return m_size; }
    void setSize(Vec2 s) { m_size = s; }
    Vec2 offset() const { return m_offset; }
    void setOffset(Vec2 o) { m_offset = o; }

    // The box in world space.
    Rect worldBox() const;

protected:
    void onEnable() override;

private:
    Vec2 m_size{1, 1};
    Vec2 m_offset{};
};

}  // namespace eng
