#pragma once

#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in a row or a column, in child order (left to right, top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Set the children's size from their preferred size; otherwise keep it.
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    // Share the free room: along the row it widens the children's slots, across
    // it stretches controlled children to the full width (or height).
    bool forceExpandWidth = false;
    bool forceExpandHeight = false;

    float preferredSize(Axis axis, const LayoutSizes& childPrefs) const override;
    void layout(Axis axis, const LayoutSizes& childPrefs) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(Axis main) : m_main(main) {}

private:
    bool controls(Axis a) const { return a == Axis::Horizontal ? controlChildWidth : controlChildHeight; }
    bool expands(Axis a) const { return a == Axis::Horizontal ? forceExpandWidth : forceExpandHeight; }
    std::vector<float> childSizes(Axis axis, const std::vector<RectTransform*>& kids, const LayoutSizes& prefs) const;

    Axis m_main;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    ENG_COMPONENT(HorizontalLayoutGroup)
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    ENG_COMPONENT(VerticalLayoutGroup)
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

}  // namespace eng
