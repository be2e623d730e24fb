/*
 * Supplies the three touch-feedback objects as builder functions, registered under the resource
 * names that touchEffect declares. The tap and the trail both start in effect(), which makes a
 * tinted disc anchored to its parent's lower left. After that they differ: the tap plays a fixed
 * clip, while the trail carries a component that works out its opacity anew in each update. The
 * layer is a canvas in the top-most overlay layer.
 */
#include "shell/templates/EffectTemplates.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/templates/TemplateParts.h"
#include "shell/widgets/touchEffect.h"

namespace {

using eng::Object;
using template_parts::element;

constexpr eng::Vec2 kTapSize{120, 120};
constexpr eng::Vec2 kTrailSize{36, 36};
constexpr eng::Color kTapColor{1, 0.92f, 0.96f, 0.85f};
constexpr eng::Color kTrailColor{1, 0.75f, 0.86f, 0.7f};

// Effects are placed by their anchored position from the layer's lower left.
Object* effect(Object& parent, const char* name, eng::Vec2 size, eng::Color color) {
    Object* o = element(parent, name, size);
    auto* rt = o->getComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    auto* img = template_parts::image(*o, color, template_parts::Touches::PassThrough);
    // The disc's pixels are white, so the image's colour alone sets the tint. Each object built
    // gets its own 64 x 64 texture.
    img->sprite = std::make_shared<eng::Sprite>(name, template_parts::disc(64, name));
    return o;
}

Object* buildLayer(Object& parent) {
    Object* layer = template_parts::filling(parent, "Effect_Canvas");
    auto* canvas = layer->addComponent<eng::Canvas>();
    canvas->overlayLayer = eng::OverlayLayer::TopMost;
    return layer;
}

// A ring that opens and fades out within half a second.
Object* buildTap(Object& parent) {
    Object* tap = effect(parent, "TapEffect", kTapSize, kTapColor);
    auto* anim = tap->addComponent<eng::FrameAnimation>();
    eng::AnimationClip clip;
    clip.name = "tap";
    clip.length = 0.5f;
    using P = eng::AnimatedProperty;
    // The tap has no children, so its tracks carry an empty path. The disc grows from 48 to 156
    // units across (120 x 0.4 to 120 x 1.3).
    clip.tracks = {template_parts::track("", P::ScaleX, {{0, 0.4f}, {0.5f, 1.3f}}),
                   template_parts::track("", P::ScaleY, {{0, 0.4f}, {0.5f, 1.3f}}),
                   template_parts::track("", P::ColorA, {{0, kTapColor.a}, {0.5f, 0}})};
    anim->addClip(std::move(clip));
    anim->defaultClip = "tap";
    anim->playOnEnable = true;
    return tap;
}

// A trail's mark: drawn while the finger moves it, fading out once it rests,
// so a trail left where the finger lifted shows nothing.
class TrailMark final : public eng::Component {
public:
    ENG_COMPONENT(TrailMark)
    static constexpr float kFadeSeconds = 0.3f;

protected:
    // A mark enabled again starts its rest from zero, so it shows at full strength first.
    void onEnable() override { m_resting = 0; }
    void update() override {
        auto* rt = getComponent<eng::RectTransform>();
        auto* img = getComponent<eng::Image>();
        if (!rt || !img) return;
        const eng::Vec2 at = rt->anchoredPosition();
        if (at.x != m_last.x || at.y != m_last.y) {
            m_last = at;
            m_resting = 0;
        } else {
            m_resting += float(engine().time().deltaTime);
        }
        // Computed from the constant, not from the current alpha, so the fade does not compound:
        // after 0.15 s at rest it is 0.7 x 0.5 = 0.35. The max holds it at 0 once the rest exceeds
        // 0.3 s.
        img->color.a = kTrailColor.a * std::max(0.f, 1 - m_resting / kFadeSeconds);
    }

private:
    eng::Vec2 m_last{};
    float m_resting = 0;
};

Object* buildTrail(Object& parent) {
    Object* trail = effect(parent, "TrailEffect", kTrailSize, kTrailColor);
    trail->addComponent<TrailMark>();
    return trail;
}

}  // namespace

void registerEffectTemplates(eng::Templates& templates) {
    templates.add(touchEffect::kCanvasResource, buildLayer);
    templates.add(touchEffect::kTapResource, buildTap);
    templates.add(touchEffect::kTrailResource, buildTrail);
}
