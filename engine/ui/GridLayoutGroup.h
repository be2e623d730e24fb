#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in cells of one size, filling rows from the top-left.
class GridLayoutGroup final : public LayoutGroup {
public:
    ENG_COMPONENT(GridLayoutGroup)

    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float preferredSize(Axis axis, const LayoutSizes& childPrefs) const override;
    void layout(Axis axis, const LayoutSizes& childPrefs) override;

private:
    int columns(float innerWidth, int count) const;
};

}  // namespace eng
