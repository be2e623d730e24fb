/*
 * Flattens the UI trees into one list of draw items. Layout runs first because the frames copied
 * into the items depend on it. One walk in draw order then calls a lambda per graphic and per
 * emitter, and both append to the same vector, so its order is the draw order.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace eng {

std::vector<DrawItem> collectDrawList(Engine& engine) {
    rebuildAllLayouts(engine);
    std::vector<DrawItem> items;
    const auto addGraphic = [&](const UiGraphicVisit& v) {
        // The walk also visits graphics that are not to be drawn, since hit testing uses it too.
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
        // Called after the common fields are set, so the graphic can still change them, such as
        // cutting rect.
        v.graphic->describe(item);
        items.push_back(std::move(item));
    };
    // Each particle is a quad of the emitter's picture centred on it, drawn
    // like an image of its element.
    const auto addParticles = [&](const UiParticleVisit& v) {
        const ParticleEmitter& e = *v.emitter;
        for (const Particle& p : e.particles()) {
            DrawItem item;
            item.object = v.object->handle();
            item.world = v.context->frame.world * Affine::translate(p.position);
            const Vec2 size = e.sizeOf(p);
            // A particle of 10 by 6 gets {-5, -3, 10, 6}, centred on the point that world was
            // moved to.
            item.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
            item.color = e.colorOf(p);
            item.color.a *= v.context->alpha;
            item.texture = e.texture();
            item.clips = v.context->clips;
            item.overlayLayer = v.canvas->overlayLayer;
            item.sortingOrder = v.canvas->sortingOrder;
            items.push_back(std::move(item));
        }
    };
    forEachGraphicInDrawOrder(engine, addGraphic, addParticles);
    return items;
}

}  // namespace eng
