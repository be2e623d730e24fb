#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RectTransform;
}

// Sizes the object's rectangle to its listed children, stacked vertically
// (type 1) or side by side (any other type), with margins and gaps.
class CustomSizeFilter final : public eng::Component {
public:
    ENG_COMPONENT(CustomSizeFilter)

    CustomSizeFilter() = default;
    CustomSizeFilter(const CustomSizeFilter& o)
        : eng::Component(o), type(o.type), rectComp(o.rectComp), left(o.left), right(o.right), top(o.top),
          bot(o.bot), spacingW(o.spacingW), spacingH(o.spacingH) {}

    int type = 1;
    std::vector<eng::Handle<eng::RectTransform>> rectComp;
    int left = 0, right = 0, top = 0, bot = 0;
    int spacingW = 0, spacingH = 0;

    // The children active by themselves count, in list order; a child with a
    // filter of its own is refreshed first.
    void RefreshSize();

    void remapReferences(const eng::CloneMap& map) override;
};
