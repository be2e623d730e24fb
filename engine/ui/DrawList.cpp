#include "engine/ui/DrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace eng {

std::vector<DrawItem> collectDrawList(Engine& engine) {
    rebuildAllLayouts(engine);
    std::vector<DrawItem> items;
    forEachGraphicInDrawOrder(engine, [&](const UiGraphicVisit& v) {
        if (!v.drawn) return;
        DrawItem item;
        item.object = v.object->handle();
        item.world = v.context->frame.world;
        item.rect = v.context->frame.rect;
        item.color = multiply(v.graphic->color, v.graphic->transitionTint());
        item.color.a *= v.context->alpha;
        item.clips = v.context->clips;
        item.overlayLayer = v.canvas->overlayLayer;
        item.sortingOrder = v.canvas->sortingOrder;
        v.graphic->describe(item);
        items.push_back(std::move(item));
    });
    return items;
}

}  // namespace eng
