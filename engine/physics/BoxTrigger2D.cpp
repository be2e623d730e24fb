#include "engine/physics/BoxTrigger2D.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

namespace eng {

Rect BoxTrigger2D::worldBox() const {
    // The offset is in the object's own units; each object up the tree scales
    // what is below it and then moves it by its position.
    Vec2 centre = m_offset;
    Vec2 scale{1, 1};
    for (const Object* o = &object(); o; o = o->parent()) {
        const Vec3 p = o->localPosition();
        const Vec3 s = o->localScale();
        centre = Vec2{p.x + s.x * centre.x, p.y + s.y * centre.y};
        scale = Vec2{scale.x * s.x, scale.y * s.y};
    }
    const float w = std::fabs(m_size.x * scale.x);
    const float h = std::fabs(m_size.y * scale.y);
    return Rect{centre.x - w / 2, centre.y - h / 2, w, h};
}

void BoxTrigger2D::onEnable() { engine().service<Physics2D>().add(*this); }

}  // namespace eng
