#include "scenario/templates/StageTemplates.h"

#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenario/AnimeADVuse.h"
#include "scenario/GameBackground.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "shell/templates/PageTemplates.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::AnimatedProperty;

using template_parts::filling;
using template_parts::Touches;

using template_parts::track;

// The item pops in slightly too large, settles, and is held long enough to
// be read; the end event then hands over to whoever hides it.
eng::AnimationClip itemGetClip() {
    eng::AnimationClip clip;
    clip.name = kItemGetClip;
    clip.length = 1.6f;
    clip.tracks.push_back(track("", AnimatedProperty::ScaleX, {{0, 0.2f}, {0.18f, 1.15f}, {0.3f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ScaleY, {{0, 0.2f}, {0.18f, 1.15f}, {0.3f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::ColorA, {{0, 0}, {0.18f, 1}}));
    clip.tracks.push_back(track("", AnimatedProperty::PositionY, {{0, -40}, {0.3f, 0}}));
    clip.events.push_back({clip.length, AnimeADVuse::kAnimeEnd, {}});
    return clip;
}

constexpr float kNoteSlide = 0.25f;
constexpr float kNoteHold = 2.0f;

// In from the right, held, out to the left, and then the banner hides itself.
eng::AnimationClip noteClip() {
    const float out = kNoteSlide + kNoteHold;
    const float end = out + kNoteSlide;
    eng::AnimationClip clip;
    clip.name = kNoteClip;
    clip.length = end;
    clip.tracks.push_back(track("", AnimatedProperty::PositionX,
                                {{0, eng::kReferenceWidth}, {kNoteSlide, 0}, {out, 0}, {end, -eng::kReferenceWidth}}));
    clip.tracks.push_back(track("", AnimatedProperty::Active, {{0, 1}, {end, 0}}));
    return clip;
}

struct LayerSettings {
    const char* name;
    float lifetime;
    eng::ParticleLook look;
};

// The layers fill the 720 x 1280 stage; their own space has its origin at the
// centre, so the top edge is at half the height.
constexpr float kHalfW = eng::kReferenceWidth / 2;
constexpr float kHalfH = eng::kReferenceHeight / 2;
// Born along the top just out of sight, or along the bottom.
constexpr eng::Rect kAboveTop{-kHalfW, kHalfH, eng::kReferenceWidth, 60};
constexpr eng::Rect kAlongBottom{-kHalfW, -kHalfH - 20, eng::kReferenceWidth, 20};

// Every layer's particles leave the screen or fade out before their life
// ends, also at the slowest speed tag (half the gravity).
LayerSettings settingsOf(ParticleKind kind) {
    eng::ParticleLook look;
    switch (kind) {
        case ParticleKind::Rain:
            // Thin streaks, straight down and already fast, so that they
            // spread evenly over the height: under a second from top to bottom.
            look.area = kAboveTop;
            look.velocityMin = {0, -1400};
            look.velocityMax = {0, -1100};
            look.gravity = {0, -1200};
            look.sizeMin = {2, 48};
            look.sizeMax = {4, 88};
            look.startColor = look.endColor = eng::Color(0.85f, 0.9f, 1.0f, 0.55f);
            return {"rainObj", 1.2f, look};
        case ParticleKind::Drop:
            // Fewer, bigger and slower than rain.
            look.area = kAboveTop;
            look.velocityMin = {0, -350};
            look.velocityMax = {0, -200};
            look.gravity = {0, -900};
            look.sizeMin = {10, 16};
            look.sizeMax = {16, 26};
            look.startColor = look.endColor = eng::Color(0.85f, 0.92f, 1.0f, 0.8f);
            return {"dropObj", 2.4f, look};
        case ParticleKind::Smoke:
            // Big grey puffs rising from the bottom, spreading and thinning out.
            look.area = kAlongBottom;
            look.velocityMin = {-30, 60};
            look.velocityMax = {30, 140};
            look.gravity = {0, 40};
            look.sizeMin = {160, 160};
            look.sizeMax = {280, 280};
            look.endScale = 2;
            look.startColor = eng::Color(0.75f, 0.75f, 0.75f, 0.35f);
            look.endColor = eng::Color(0.6f, 0.6f, 0.6f, 0);
            return {"smokeObj", 4.0f, look};
        case ParticleKind::Fire:
            // Flames licking up from the bottom, yellow to a fading red, shrinking.
            look.area = kAlongBottom;
            look.velocityMin = {-20, 150};
            look.velocityMax = {20, 300};
            look.gravity = {0, 120};
            look.sizeMin = {40, 40};
            look.sizeMax = {90, 90};
            look.endScale = 0.3f;
            look.startColor = eng::Color(1.0f, 0.75f, 0.3f, 0.9f);
            look.endColor = eng::Color(0.9f, 0.2f, 0.05f, 0);
            return {"fireObj", 1.5f, look};
        case ParticleKind::Spark:
            // Small bright bits thrown up from the bottom and falling back.
            look.area = kAlongBottom;
            look.velocityMin = {-250, 500};
            look.velocityMax = {250, 1000};
            look.gravity = {0, -900};
            look.sizeMin = {8, 8};
            look.sizeMax = {14, 14};
            look.endScale = 0.5f;
            look.startColor = eng::Color(1.0f, 0.95f, 0.6f, 1);
            look.endColor = eng::Color(1.0f, 0.6f, 0.2f, 0);
            return {"sparkObj", 1.0f, look};
    }
    return {"particleObj", 1.0f, look};
}

}  // namespace

eng::Object* buildStageBackground(eng::Object& parent) {
    eng::Object* bg = filling(parent, "BG");
    template_parts::image(*bg, eng::Color::black(), Touches::PassThrough);
    return bg;
}

eng::Object* buildImageLayer(eng::Object& parent, const std::string& name) { return filling(parent, name); }

eng::Object* buildItemGetPlayer(eng::Object& parent) {
    eng::Object* root = eng::Object::create("ItemGetPlayer", &parent);
    root->setActive(false);
    auto* rt = root->addComponent<eng::RectTransform>();
    rt->sizeDelta = {480, 480};
    rt->setAnchoredPosition({0, 80});
    eng::Image* picture = template_parts::image(*root, eng::Color::white(), Touches::PassThrough);
    picture->preserveAspect = true;
    auto* anim = root->addComponent<eng::FrameAnimation>();
    anim->addClip(itemGetClip());
    anim->defaultClip = kItemGetClip;
    root->addComponent<AnimeADVuse>()->setImage = picture;
    return root;
}

eng::Object* buildNotePrefab(eng::Object& parent) {
    eng::Object* root = eng::Object::create("NotePrefab", &parent);
    root->setActive(false);
    auto* rt = root->addComponent<eng::RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 120};

    // Just below the page header, which stays on top of the story.
    eng::Object* panel = eng::Object::create("panel", root);
    auto* prt = panel->addComponent<eng::RectTransform>();
    prt->anchorMin = prt->anchorMax = {0.5f, 1};
    prt->pivot = {0.5f, 1};
    prt->sizeDelta = {640, 88};
    prt->setAnchoredPosition({0, -(kPageHeaderHeight + 16)});
    template_parts::image(*panel, eng::Color(0.12f, 0.1f, 0.16f, 0.88f), Touches::PassThrough);

    eng::Object* text = filling(*panel, "text");
    template_parts::text(*text, "", 30, eng::Alignment::MiddleCenter);

    auto* anim = root->addComponent<eng::FrameAnimation>();
    anim->addClip(noteClip());
    anim->defaultClip = kNoteClip;
    return root;
}

eng::Object* buildScreenOverlay(eng::Object& parent) {
    eng::Object* root = filling(parent, "GameScreen");
    // The overlay never takes a touch from the touch area.
    auto* overlay = root->addComponent<eng::RawImage>();
    overlay->color = eng::Color::clear();
    overlay->raycastTarget = false;
    eng::Object* flashObj = filling(*root, "flash");
    eng::Image* flash = template_parts::image(*flashObj, eng::Color::white().withAlpha(0), Touches::PassThrough);
    auto* screen = root->addComponent<GameScreen>();
    screen->screenImage = overlay;
    screen->flashImage = flash;
    return root;
}

eng::Object* buildBackgroundFlash(eng::Object& parent) {
    eng::Object* root = filling(parent, "BGFlash");
    eng::Image* flash = template_parts::image(*root, eng::Color::white().withAlpha(0), Touches::PassThrough);
    root->addComponent<GameBackground>()->flash = flash;
    return root;
}

eng::Object* buildParticleLayer(eng::Object& parent, ParticleKind kind) {
    const LayerSettings settings = settingsOf(kind);
    eng::Object* root = eng::Object::create(settings.name, &parent);
    root->setActive(false);
    root->addComponent<eng::RectTransform>()->stretchToFill();
    auto* group = root->addComponent<eng::Canvas>();
    group->overrideSorting = true;
    const ParticleParams* params = root->addComponent<ParticleParams>();
    group->sortingOrder = params->layer[0];
    auto* emitter = root->addComponent<eng::ParticleEmitter>();
    emitter->setLifetime(settings.lifetime);
    emitter->setRate(float(params->vol[1]));
    emitter->setLook(settings.look);
    switch (kind) {
        case ParticleKind::Rain:
            root->addComponent<ParticleRain>();
            break;
        case ParticleKind::Drop:
            root->addComponent<ParticleDrop>();
            break;
        default:
            root->addComponent<ParticleBase>();
            break;
    }
    return root;
}
