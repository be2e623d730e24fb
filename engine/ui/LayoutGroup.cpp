#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    const Object& o = object();
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (auto* rt = ch->getComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::ownSize() const {
    const Rect r = frameOf(object()).rect;
    return {r.w, r.h};
}

void LayoutGroup::placeChild(RectTransform& child, Axis axis, float pos, float size) {
    Vec2 ap = child.anchoredPosition();
    if (axis == Axis::Horizontal) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.sizeDelta.x = size;
        ap.x = pos + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        child.sizeDelta.y = size;
        ap.y = -pos - size * (1 - child.pivot.y);
    }
    child.setAnchoredPosition(ap);
}

}  // namespace eng
