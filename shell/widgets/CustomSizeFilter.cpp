/*
 * Adds up the listed children along one axis, takes the largest extent across it and gives the
 * object's own rectangle the result.
 */
#include "shell/widgets/CustomSizeFilter.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

void CustomSizeFilter::RefreshSize() {
    std::vector<eng::RectTransform*> children;
    for (const auto& handle : rectComp)
        if (eng::RectTransform* rt = handle.get(); rt && rt->object().activeSelf()) children.push_back(rt);
    const bool vertical = type == 1;
    float w = 0, h = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        eng::RectTransform* child = children[i];
        // The cross-axis gap runs into the same maximum as the children's extents.
        if (i + 1 < children.size()) {
            w += float(spacingW);
            h += float(spacingH);
        }
        // The object may list itself; skipping its own filter keeps that from recursing without
        // end. Refreshing comes before size() is read, which would otherwise be stale.
        if (auto* inner = child->getComponent<CustomSizeFilter>(); inner && inner != this) inner->RefreshSize();
        const eng::Vec2 size = child->size();
        const eng::Vec3 scale = child->object().localScale();
        if (vertical) {
            w = std::max(w, size.x * scale.x + float(left + right));
            h += size.y * scale.y;
        } else {
            h = std::max(h, size.y * scale.y + float(top + bot));
            w += size.x * scale.x;
        }
    }
    // Stacked heights 100 and 50 at scale 1 with spacingH 10, top 5 and bot 5: h runs 10, 110, 160
    // and ends at 170.
    if (vertical)
        h += float(top + bot);
    else
        w += float(left + right);
    if (auto* own = getComponent<eng::RectTransform>()) own->setSize({w, h});
}

void CustomSizeFilter::remapReferences(const eng::CloneMap& map) {
    for (auto& handle : rectComp) map.remap(handle);
}
