#include "scenario/templates/TutorialTemplates.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "shell/buttonEffect.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::AnimatedProperty;
using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::track;
using template_parts::Touches;

constexpr float kBobDistance = 18;
constexpr float kBobSeconds = 0.8f;
constexpr float kHighlightSize = 150;

// The hand nods towards its point and back, over and over.
eng::AnimationClip bobClip(const char* name, AnimatedProperty axis, float towards) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = kBobSeconds;
    clip.loop = true;
    clip.tracks.push_back(track("", axis, {{0, 0}, {kBobSeconds / 2, towards}, {kBobSeconds, 0}}));
    return clip;
}

eng::AnimationClip blinkClip() {
    eng::AnimationClip clip;
    clip.name = "TutorialBlink";
    clip.length = 1.0f;
    clip.loop = true;
    clip.tracks.push_back(track("blinkImg", AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0.25f}, {1.0f, 1}}));
    return clip;
}

Object* buildHand(Object& group, TutorialManager& overlay) {
    Object* root = element(group, "TutorialHand", {0, 0});
    auto* hand = root->addComponent<TutorialHand>();

    Object* light = element(*root, "highlight", {kHighlightSize, kHighlightSize});
    auto* glow = template_parts::image(*light, eng::Color{1, 0.92f, 0.55f, 0.55f}, Touches::PassThrough);
    glow->sprite = std::make_shared<eng::Sprite>("tutorial_highlight", template_parts::disc(64, "tutorial_highlight"));
    light->setActive(false);

    Object* picture = element(*root, "imgHand", {96, 96});
    auto* img = template_parts::image(*picture, eng::Color::white(), Touches::PassThrough);
    auto* anim = picture->addComponent<eng::FrameAnimation>();
    anim->addClip(bobClip(TutorialHand::kBobUpDown, AnimatedProperty::PositionY, -kBobDistance));
    anim->addClip(bobClip(TutorialHand::kBobLeftRight, AnimatedProperty::PositionX, kBobDistance));

    hand->imgHand = img;
    hand->highlightObj = light;
    overlay.tutorialHand = hand;
    root->setActive(false);
    return root;
}

}  // namespace

Object* buildTutorialOverlay(Object& parent) {
    Object* root = filling(parent, TutorialManager::kTemplate);
    auto* overlay = root->addComponent<TutorialManager>();

    Object* help = filling(*root, "helpGroup");
    overlay->helpGroup = template_parts::image(*help, TutorialManager::kMissingBackground, Touches::Catch);
    Object* box = element(*help, "helpBox", {600, 900});
    auto* pop = box->addComponent<buttonEffect>();
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    overlay->helpBox = pop;
    Object* picture = element(*box, "imageHelp", {560, 760});
    overlay->imageHelp = template_parts::image(*picture, eng::Color::white(), Touches::PassThrough);
    eng::shapes::ButtonShape ok = eng::shapes::makeButton(*box, "btnOK", "OK");
    ok.root->getComponent<eng::RectTransform>()->sizeDelta = {260, eng::shapes::kButtonHeight};
    const eng::Handle<TutorialManager> target(overlay);
    ok.button->onClick.add([target] {
        if (TutorialManager* t = target.get()) t->BtnOK();
    });
    overlay->transBtnOK = ok.root;
    help->setActive(false);

    Object* touch = filling(*root, "touchGroup");
    Object* mask = filling(*touch, "touchMask");
    overlay->touchMask = template_parts::image(*mask, eng::Color::clear(), Touches::Catch);
    mask->setActive(false);
    buildHand(*touch, *overlay);
    overlay->touchGroup = touch;
    touch->setActive(false);

    Object* blink = filling(*root, "blinkGroup");
    Object* light = element(*blink, "blinkImg", {100, 100});
    overlay->blinkImg = template_parts::image(*light, eng::Color::white(), Touches::PassThrough);
    auto* anim = blink->addComponent<eng::FrameAnimation>();
    anim->addClip(blinkClip());
    anim->playOnEnable = true;
    overlay->blinkGroup = blink;
    blink->setActive(false);

    root->setActive(false);
    return root;
}

void registerTutorialTemplates(eng::Templates& templates) {
    templates.add(TutorialManager::kTemplate, [](Object& parent) { return buildTutorialOverlay(parent); });
}
