/*
 * Walks the object tree and reports graphics and particle emitters in the order they are drawn. It
 * first gathers the canvases that sort on their own, orders them, and then visits each subtree
 * depth first, parents before children. A UiContext travels down the walk with the frame, the
 * accumulated alpha, the raycast flag and the clips. Nested canvases that override sorting are
 * left out of their parent's walk.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace eng {
namespace {

// Kept in tree order; the sort is stable, so tree order breaks ties.
struct SortingRoot {
    Object* object;
    Canvas* canvas;
};

// Moves the context from the parent to o, so ancestors must be entered first. Alpha multiplies:
// two nested groups at 0.5 give 0.25. Once a group stops blocking raycasts, nothing below it can
// turn that back on.
void enter(UiContext& ctx, const Object& o, bool screenRoot) {
    ctx.frame = screenRoot ? screenFrame(o) : childFrame(ctx.frame, o);
    for (const CanvasGroup* g : o.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        ctx.alpha *= g->alpha;
        ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
    }
}

bool clipsChildren(const Object& o) {
    if (const auto* m = o.getComponent<Mask>(); m && m->enabled()) return true;
    if (const auto* m = o.getComponent<RectMask2D>(); m && m->enabled()) return true;
    return false;
}

bool hidesOwnGraphic(const Object& o) {
    const auto* m = o.getComponent<Mask>();
    return m && m->enabled() && !m->showMaskGraphic;
}

// Must run after enter() for the same object, because the clip is taken from the current frame.
void pushClip(UiContext& ctx, const Object& o) {
    if (clipsChildren(o)) ctx.clips.push_back({ctx.frame.world, ctx.frame.rect});
}

// The context at o, built from the top-most canvas above it.
UiContext contextAt(const Object& o) {
    std::vector<const Object*> chain;
    for (const Object* a = &o; a; a = a->parent()) chain.push_back(a);
    UiContext ctx;
    // chain[0] is o and the last entry is its highest ancestor. The scan runs from that end to
    // find the top-most canvas; without one, the highest ancestor serves as the start.
    size_t top = chain.size() - 1;
    for (size_t i = chain.size(); i-- > 0;) {
        if (chain[i]->getComponent<Canvas>()) {
            top = i;
            break;
        }
    }
    enter(ctx, *chain[top], true);
    // Goes down from the start to o, adding each parent's clip before entering its child. o's own
    // clip is not added; visitTree does that for the children.
    for (size_t i = top; i-- > 0;) {
        pushClip(ctx, *chain[i + 1]);
        enter(ctx, *chain[i], false);
    }
    return ctx;
}

void collectRoots(Object& o, std::vector<SortingRoot>& out) {
    if (!o.activeInHierarchy()) return;
    Canvas* c = o.getComponent<Canvas>();
    if (c && !c->enabled()) return;  // a disabled canvas hides everything below it
    if (c && c->isSortingRoot()) out.push_back({&o, c});
    // The search goes on below a sorting root, since canvases nested in it may be sorting roots
    // too.
    for (size_t i = 0; i < o.childCount(); ++i) collectRoots(*o.child(i), out);
}

std::vector<SortingRoot> sortingRoots(Engine& engine) {
    std::vector<SortingRoot> roots;
    // Persistent objects are listed first, so on equal sorting they are visited before scene
    // objects.
    for (Object* top : {&engine.persistentRoot(), &engine.sceneRoot()}) {
        for (size_t i = 0; i < top->childCount(); ++i) collectRoots(*top->child(i), roots);
    }
    return roots;
}

struct Visitors {
    const std::function<void(const UiGraphicVisit&)>& graphics;
    const std::function<void(const UiParticleVisit&)>& particles;
};

void visitTree(Object& o, const UiContext& ctx, const Canvas* canvas, const Visitors& visit) {
    const bool hideOwn = hidesOwnGraphic(o);
    for (Graphic* g : o.getComponents<Graphic>()) {
        if (!g->enabled()) continue;
        // A mask that hides its graphic is still reported, with the last field false. The visit
        // points at a context that lives on the walk's stack, so a visitor has to copy what it
        // wants to keep.
        visit.graphics({&o, g, &ctx, canvas, !hideOwn});
    }
    // An empty callback skips the particle lookup; calling it would throw.
    if (visit.particles) {
        for (const ParticleEmitter* e : o.getComponents<ParticleEmitter>()) {
            if (e->enabled() && e->particleCount() > 0) visit.particles({&o, e, &ctx, canvas});
        }
    }
    // The clip goes into a copy, so a mask cuts its children but not its own graphics.
    UiContext below = ctx;
    pushClip(below, o);
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (const Canvas* c = ch->getComponent<Canvas>()) {
            if (!c->enabled() || c->overrideSorting) continue;  // hidden, or drawn in its own place
        }
        // Each child starts from a fresh copy, so one child's alpha and frame do not reach its
        // siblings.
        UiContext cc = below;
        enter(cc, *ch, false);
        visitTree(*ch, cc, canvas, visit);
    }
}

}  // namespace

Rect ClipRect::worldBounds() const { return boundsOf({world, rect}); }

bool insideClips(const std::vector<ClipRect>& clips, Vec2 p) {
    // With no clips, any point counts as inside.
    for (const ClipRect& c : clips) {
        if (!c.contains(p)) return false;
    }
    return true;
}

std::vector<Object*> rootCanvases(Engine& engine) {
    std::vector<Object*> out;
    for (const auto& r : sortingRoots(engine)) {
        if (isRootCanvas(*r.object)) out.push_back(r.object);
    }
    return out;
}

void forEachGraphicInDrawOrder(Engine& engine, const std::function<void(const UiGraphicVisit&)>& visit,
                               const std::function<void(const UiParticleVisit&)>& visitParticles) {
    const Visitors visitors{visit, visitParticles};
    std::vector<SortingRoot> roots = sortingRoots(engine);
    std::stable_sort(roots.begin(), roots.end(), [](const SortingRoot& a, const SortingRoot& b) {
        // overlayLayer decides first; sortingOrder matters only between canvases of the same
        // layer.
        if (a.canvas->overlayLayer != b.canvas->overlayLayer) return a.canvas->overlayLayer < b.canvas->overlayLayer;
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    for (const SortingRoot& r : roots) {
        const bool top = isRootCanvas(*r.object);
        UiContext ctx;
        if (top) {
            enter(ctx, *r.object, true);
        } else {
            // A nested canvas changes its place in the order but still inherits the frame, alpha
            // and clips of its ancestors.
            ctx = contextAt(*r.object);
        }
        visitTree(*r.object, ctx, r.canvas, visitors);
    }
}

}  // namespace eng
