#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

float prefOf(const LayoutSizes& prefs, const RectTransform* rt) {
    auto it = prefs.find(&rt->object());
    return it == prefs.end() ? 0.f : it->second;
}

}  // namespace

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

int GridLayoutGroup::columns(float innerWidth, int count) const {
    const int n = std::max(count, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(constraintCount, 1);
        case Constraint::FixedRowCount: {
            const int rows = std::max(constraintCount, 1);
            return std::max((n + rows - 1) / rows, 1);
        }
        case Constraint::Flexible:
            break;
    }
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return n;
    return std::max(int(std::floor((innerWidth + spacing.x + 0.001f) / step)), 1);
}

float GridLayoutGroup::preferredSize(Axis axis, const LayoutSizes&) const {
    const int n = int(layoutChildren().size());
    if (n == 0) return paddingTotal(axis);
    if (axis == Axis::Horizontal) {
        int cols = constraint == Constraint::Flexible ? int(std::ceil(std::sqrt(float(n)))) : columns(0, n);
        cols = std::min(cols, n);
        return paddingTotal(axis) + float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    }
    const int cols = std::min(columns(ownSize().x - paddingTotal(Axis::Horizontal), n), n);
    const int rows = (n + cols - 1) / cols;
    return paddingTotal(axis) + float(rows) * cellSize.y + float(rows - 1) * spacing.y;
}

void GridLayoutGroup::layout(Axis axis, const LayoutSizes&) {
    const auto kids = layoutChildren();
    if (kids.empty()) return;
    const int n = int(kids.size());
    const Vec2 own = ownSize();
    const int cols = std::min(columns(own.x - paddingTotal(Axis::Horizontal), n), n);
    const int rows = (n + cols - 1) / cols;
    const float inner = axisOf(own, axis) - paddingTotal(axis);
    const float cell = axisOf(cellSize, axis), gap = axisOf(spacing, axis);
    const int count = axis == Axis::Horizontal ? cols : rows;
    const float used = float(count) * cell + float(count - 1) * gap;
    const float align = axis == Axis::Horizontal ? alignmentX(childAlignment) : alignmentFromTop(childAlignment);
    const float start = paddingStart(axis) + (inner - used) * align;
    for (int i = 0; i < n; ++i) {
        const int index = axis == Axis::Horizontal ? i % cols : i / cols;
        placeChild(*kids[size_t(i)], axis, start + float(index) * (cell + gap), cell);
    }
}

}  // namespace eng
