#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

float prefOf(const LayoutSizes& prefs, const RectTransform* rt) {
    auto it = prefs.find(&rt->object());
    return it == prefs.end() ? 0.f : it->second;
}

}  // namespace

std::vector<float> HorizontalOrVerticalLayoutGroup::childSizes(Axis axis, const std::vector<RectTransform*>& kids,
                                                               const LayoutSizes& prefs) const {
    std::vector<float> sizes;
    sizes.reserve(kids.size());
    const bool control = controls(axis);
    const Vec2 own = control ? Vec2{} : ownSize();
    for (const RectTransform* k : kids) sizes.push_back(control ? prefOf(prefs, k) : axisOf(k->sizeIn(own), axis));
    return sizes;
}

float HorizontalOrVerticalLayoutGroup::preferredSize(Axis axis, const LayoutSizes& prefs) const {
    const auto kids = layoutChildren();
    const auto sizes = childSizes(axis, kids, prefs);
    float v = 0;
    if (axis == m_main) {
        for (float s : sizes) v += s;
        if (!sizes.empty()) v += spacing * float(sizes.size() - 1);
    } else {
        for (float s : sizes) v = std::max(v, s);
    }
    return v + paddingTotal(axis);
}

void HorizontalOrVerticalLayoutGroup::layout(Axis axis, const LayoutSizes& prefs) {
    const auto kids = layoutChildren();
    if (kids.empty()) return;
    const auto sizes = childSizes(axis, kids, prefs);
    const float inner = axisOf(ownSize(), axis) - paddingTotal(axis);
    const float start = paddingStart(axis);
    const float align = axis == Axis::Horizontal ? alignmentX(childAlignment) : alignmentFromTop(childAlignment);
    const bool control = controls(axis), expand = expands(axis);
    if (axis != m_main) {
        for (size_t i = 0; i < kids.size(); ++i) {
            float size = sizes[i];
            if (control) size = expand ? inner : std::min(std::max(inner, 0.f), sizes[i]);
            placeChild(*kids[i], axis, start + (inner - size) * align, size);
        }
        return;
    }
    float total = spacing * float(kids.size() - 1);
    for (float s : sizes) total += s;
    const float free = inner - total;
    const float share = expand && free > 0 ? free / float(kids.size()) : 0.f;
    float pos = start + (share > 0 ? 0.f : free * align);
    for (size_t i = 0; i < kids.size(); ++i) {
        const float slot = sizes[i] + share;
        if (control)
            placeChild(*kids[i], axis, pos, slot);
        else
            placeChild(*kids[i], axis, pos + (slot - sizes[i]) * align, sizes[i]);
        pos += slot + spacing;
    }
}

}  // namespace eng
