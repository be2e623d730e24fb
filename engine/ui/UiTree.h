#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Engine;
class Object;
class Graphic;
class Canvas;
class ParticleEmitter;

// A clipping rectangle of a mask: rect in the mask's own space, world the
// mask's transform to reference pixels (so a rotated mask clips rotated).
struct ClipRect {
    Affine world;
    Rect rect;

    bool contains(Vec2 p) const { return frameContains({world, rect}, p); }
    // The axis-aligned box around it in reference pixels.
    Rect worldBounds() const;
};

bool insideClips(const std::vector<ClipRect>& clips, Vec2 p);

// What the tree above an element decides for it.
struct UiContext {
    ElementFrame frame;
    float alpha = 1;
    bool blocksRaycasts = true;
    std::vector<ClipRect> clips;  // outermost first
};

struct UiGraphicVisit {
    Object* object = nullptr;
    Graphic* graphic = nullptr;
    const UiContext* context = nullptr;
    const Canvas* canvas = nullptr;  // the canvas whose draw order it belongs to
    bool drawn = true;               // false for a mask graphic that is not shown
};

// An enabled particle emitter with live particles, drawn right after the
// graphics of its own object.
struct UiParticleVisit {
    Object* object = nullptr;
    const ParticleEmitter* emitter = nullptr;
    const UiContext* context = nullptr;
    const Canvas* canvas = nullptr;
};

// Visits every active, enabled graphic under an enabled canvas, bottom first:
// canvases in their layer and sorting order, within one canvas parents before
// children and earlier siblings before later ones. With visitParticles, the
// particle emitters are visited in the same order. The visitors must not
// change the tree.
void forEachGraphicInDrawOrder(Engine& engine, const std::function<void(const UiGraphicVisit&)>& visit,
                               const std::function<void(const UiParticleVisit&)>& visitParticles = {});

// Root canvases (active, enabled) in tree order.
std::vector<Object*> rootCanvases(Engine& engine);

}  // namespace eng
