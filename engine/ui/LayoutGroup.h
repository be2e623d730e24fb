#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Object;
class RectTransform;

// Preferred sizes along one axis, computed children first during a layout pass.
using LayoutSizes = std::unordered_map<const Object*, float>;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the object's active children that have a RectTransform. A laid-out
// child is anchored to the group's top-left corner, so its anchors and
// anchored position belong to the group. Children's scale is not counted: an
// animated pop does not push its siblings.
class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    // What the group would like to be along the axis.
    virtual float preferredSize(Axis axis, const LayoutSizes& childPrefs) const = 0;
    // Sets the children's sizes and positions along the axis.
    virtual void layout(Axis axis, const LayoutSizes& childPrefs) = 0;

protected:
    std::vector<RectTransform*> layoutChildren() const;
    Vec2 ownSize() const;
    float paddingStart(Axis a) const { return a == Axis::Horizontal ? padding.left : padding.top; }
    float paddingTotal(Axis a) const {
        return a == Axis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    }
    // pos is the distance of the child's left (or top) edge from the group's.
    static void placeChild(RectTransform& child, Axis axis, float pos, float size);
};

}  // namespace eng
