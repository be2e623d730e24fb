#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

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
