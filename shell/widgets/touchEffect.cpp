/*
 * Turns touches into effects on a top-most layer. start makes the layer if needed and two hidden
 * trails; update then passes the first two touches to follow, which places a trail and spawns a
 * tap effect that a routine destroys later.
 */
#include "shell/widgets/touchEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace {

// Drawn above everything, the top-most dialogs included.
constexpr int kEffectOrder = 30000;

}  // namespace

void touchEffect::start() {
    eng::Templates& templates = engine().service<eng::Templates>();
    if (!canvas_root.get()) canvas_root = templates.instantiate(kCanvasResource);
    eng::Object* layer = canvas_root.get();
    if (!layer) {
        eng::log::error("touch effect: no effect layer");
        return;
    }
    // Set only once a layer exists; while it is empty, follow spawns no tap effects.
    tap_prefab = kTapResource;
    for (eng::Handle<eng::Object>* trail : {&trail_Effect_1, &trail_Effect_2}) {
        eng::Object* made = templates.instantiate(kTrailResource, layer);
        if (made) made->setActive(false);
        *trail = made;
    }
    init();
    object().dontDestroyOnLoad();
    // Only a layer without a parent is kept by itself; one with a parent stays under that parent's
    // lifetime.
    if (!layer->parent()) layer->dontDestroyOnLoad();
}

// If this runs before start has made the layer, init finds no canvas and returns; start calls it
// again.
void touchEffect::onEnable() { init(); }

void touchEffect::init() {
    eng::Object* layer = canvas_root.get();
    auto* canvas = layer ? layer->getComponent<eng::Canvas>() : nullptr;
    if (!canvas) return;
    canvas->overlayLayer = eng::OverlayLayer::TopMost;
    canvas->sortingOrder = kEffectOrder;
}

eng::Vec2 touchEffect::pointOf(eng::Vec2 screen) const {
    const auto* rt = getComponent<eng::RectTransform>();
    const eng::Vec2 size = rt ? rt->size() : eng::Vec2{eng::kReferenceWidth, eng::kReferenceHeight};
    // Scales by this object's own rectangle: one twice as wide as the reference turns screen x 100
    // into 200. Without a rectangle the point stays unchanged.
    return {screen.x * size.x / eng::kReferenceWidth, screen.y * size.y / eng::kReferenceHeight};
}

void touchEffect::update() {
    const eng::Input& input = engine().service<eng::Input>();
    if (input.touchCount() >= 1) follow(0, trail_Effect_1);
    // Further fingers beyond the second get no trail.
    if (input.touchCount() >= 2) follow(1, trail_Effect_2);
}

void touchEffect::follow(int touchIndex, eng::Handle<eng::Object>& trailHandle) {
    const eng::Touch* touch = engine().service<eng::Input>().touch(touchIndex);
    eng::Object* layer = canvas_root.get();
    eng::Object* trail = trailHandle.get();
    if (!touch || !layer) return;
    const eng::Vec2 point = pointOf(touch->position);
    auto place = [&point](eng::Object* o) {
        if (auto* rt = o ? o->getComponent<eng::RectTransform>() : nullptr) rt->setAnchoredPosition(point);
    };
    if (touch->phase == eng::TouchPhase::Began) {
        // Sets the layer's order again at each new touch, in case something changed it since.
        init();
        if (trail) {
            // Hidden while it jumps, so it draws no streak from where the last finger left it.
            trail->setActive(false);
            place(trail);
            trail->setActive(true);
        }
        if (!tap_prefab.empty()) {
            eng::Object* tap = engine().service<eng::Templates>().instantiate(tap_prefab, layer);
            place(tap);
            if (tap) startRoutine(removeLater(tap));
        }
    } else if (touch->phase == eng::TouchPhase::Moved) {
        // Other phases leave the trail where it is and active, until a new touch moves it.
        place(trail);
    }
}

// Takes a handle because the tap effect may be gone before the wait ends; get() then gives null
// and nothing is destroyed twice.
eng::Routine touchEffect::removeLater(eng::Handle<eng::Object> tap) {
    co_await eng::waitSeconds(kTapSeconds);
    if (eng::Object* o = tap.get()) o->destroy();
}

void touchEffect::remapReferences(const eng::CloneMap& map) {
    map.remap(trail_Effect_1);
    map.remap(trail_Effect_2);
    map.remap(canvas_root);
}
