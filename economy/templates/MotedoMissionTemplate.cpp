/*
 * Builds the charm-point screen in code and hands its parts to the controller on its root. The
 * root holds two full-size contents, one for missing and one for reached points, followed by the
 * shared buttons, the touch-catching cover and the two banner animations. The build function
 * stores handles to these as it goes, and button clicks call controller methods through a handle.
 * The banners play when their holders are enabled, so the controller starts them by showing those
 * objects.
 */
#include "economy/templates/MotedoMissionTemplate.h"

#include <memory>
#include <string>

#include "economy/motedoMission_controller.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "quiz/AppealTimeAnimEvent.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::AnimatedProperty;
using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::track;
using template_parts::Touches;

constexpr eng::Color kBackground{0.09f, 0.06f, 0.13f, 1};
constexpr eng::Color kRow{0.18f, 0.14f, 0.24f, 1};
constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kGold{0.95f, 0.74f, 0.24f, 1};
constexpr eng::Color kMist{0.76f, 0.74f, 0.84f, 1};
constexpr eng::Color kMuted{0.34f, 0.31f, 0.42f, 1};
// The alpha of 0.45 dims the screen beneath the cover without hiding it.
constexpr eng::Color kCover{0, 0, 0, 0.45f};
constexpr float kRowWidth = 560;

// A controller operation bound to a button by handle.
using Press = void (motedoMission_controller::*)();

// Makes a button of the shared shape, then sets its size, place and label style. The whole shape
// is returned so that a caller can go on to change the label or keep the root.
shapes::ButtonShape button(Object& parent, const char* name, const char* label, eng::Color color, eng::Vec2 size,
                           eng::Vec2 position, motedoMission_controller* gate, Press press) {
    shapes::ButtonShape b = shapes::makeButton(parent, name, label, color);
    auto* rt = b.root->getComponent<eng::RectTransform>();
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    b.label->fontSize = 32;
    b.label->bold = true;
    const eng::Handle<motedoMission_controller> owner(gate);
    // The click holds a handle, so a press after the controller is gone does nothing. The
    // operation is a member pointer, which limits it to controller methods without arguments or
    // result.
    b.button->onClick.add([owner, press] {
        if (motedoMission_controller* c = owner.get()) (c->*press)();
    });
    return b;
}

// A row of a caption on the left and a number on the right; the number's text.
eng::Text* pointsRow(Object& content, const char* name, const char* caption, float y, eng::Color numberColor) {
    // With centred pivots the 560-wide row runs from -280 to 280, the caption from -260 to 100 and
    // the number from 60 to 260. That leaves 20 at each side. The two boxes overlap by 40, so a
    // long caption and a long number could meet there.
    Object* row = element(content, name, {kRowWidth, 76}, {0, y});
    template_parts::image(*row, kRow, Touches::PassThrough);
    Object* label = element(*row, "caption", {360, 76}, {-80, 0});
    template_parts::text(*label, caption, 30, eng::Alignment::MiddleLeft, kMist);
    Object* number = element(*row, "value", {200, 76}, {160, 0});
    // The "0" is only a starting text, and the returned pointer is what lets the controller write
    // the real number.
    eng::Text* value = template_parts::text(*number, "0", 40, eng::Alignment::MiddleRight, numberColor);
    value->bold = true;
    return value;
}

// A round badge with a caption above a large centre text; the centre text.
eng::Text* badge(Object& content, const char* caption, const char* centre, const char* below, eng::Color tint) {
    Object* heart = element(content, "badge", {300, 300}, {0, 220});
    eng::Image* disc = template_parts::image(*heart, tint, Touches::PassThrough);
    // The disc is generated at 300, the same as the element's side, so a change of badge size has
    // to be made in both places. The tint comes from the image's colour.
    disc->sprite = std::make_shared<eng::Sprite>("motedo_badge", template_parts::disc(300, "motedo_badge"));
    template_parts::text(*element(*heart, "caption", {280, 44}, {0, 80}), caption, 28, eng::Alignment::MiddleCenter);
    eng::Text* big = template_parts::text(*element(*heart, "centre", {280, 120}, {0, 0}), centre, 84,
                                          eng::Alignment::MiddleCenter);
    big->bold = true;
    template_parts::text(*element(*heart, "below", {280, 44}, {0, -84}), below, 26, eng::Alignment::MiddleCenter);
    return big;
}

// A banner across the screen that pops in, stays and goes; with a relay, its
// end event runs the relay's callback as it goes.
enum class Relay { None, AtEnd };
Object* bannerAnimation(Object& root, const char* name, const char* clipName, const char* title, eng::Color color,
                        float length, Relay relay) {
    // The holder carries the animation and the banner is its child. Switching the banner off at
    // the end thus leaves the holder active, and the holder must be hidden and shown again to
    // replay the clip.
    Object* holder = filling(root, name);
    Object* banner = element(*holder, "banner", {720, 220}, {0, 120});
    template_parts::image(*banner, color, Touches::PassThrough);
    eng::Text* text = template_parts::text(*filling(*banner, "title"), title, 60, eng::Alignment::MiddleCenter);
    text->bold = true;
    eng::AnimationClip clip;
    clip.name = clipName;
    clip.length = length;
    // The tracks address the child by name, so "banner" here must match the element made above.
    clip.tracks.push_back(track("banner", AnimatedProperty::Active, {{0, 1}, {length, 0}}));
    clip.tracks.push_back(track("banner", AnimatedProperty::ScaleY, {{0, 0.1f}, {0.25f, 1.1f}, {0.35f, 1}, {length - 0.2f, 1}, {length, 0.1f}}));
    clip.tracks.push_back(track("banner", AnimatedProperty::ScaleX, {{0, 1.4f}, {0.25f, 1}}));
    if (relay == Relay::AtEnd) {
        // The relay sits on the same object as the animation, and the event names its callback. It
        // is timed at the clip's very end, the moment the banner is switched off.
        holder->addComponent<AppealTimeAnimEvent>();
        clip.events.push_back(eng::AnimationEvent{length, AppealTimeAnimEvent::kDoCallBack, {}});
    }
    auto* animation = holder->addComponent<eng::FrameAnimation>();
    animation->addClip(std::move(clip));
    // The name is taken from clipName again because clip has just been moved away.
    animation->defaultClip = clipName;
    animation->playOnEnable = true;
    return holder;
}

Object* build(Object& parent) {
    Object* root = filling(parent, motedoMission_controller::kTemplate);
    // The background catches touches, so they don't reach whatever lies behind the gate.
    template_parts::image(*root, kBackground, Touches::Catch);
    // The controller is added before any button is made, since each button binds to it.
    auto* gate = root->addComponent<motedoMission_controller>();

    eng::Text* title = template_parts::text(*element(*root, "title", {640, 70}, {0, 560}), "魅力任務", 46,
                                            eng::Alignment::MiddleCenter);
    title->bold = true;
    template_parts::text(*element(*root, "subtitle", {640, 44}, {0, 500}), "累積魅力值，開啟下一個章節", 26,
                         eng::Alignment::MiddleCenter, kMist);

    // Points missing.
    Object* notClear = filling(*root, "contentNotClear_Root");
    template_parts::text(*element(*notClear, "headline", {640, 60}, {0, 420}), "魅力值還不夠", 38,
                         eng::Alignment::MiddleCenter, kRose)
        ->bold = true;
    // Only this content shows how many points are still missing, so remainingMotedo is a single
    // text while the two rows below have a counterpart in the other content.
    gate->remainingMotedo = badge(*notClear, "還差", "0", "魅力值", kRose);
    gate->nowMotedo[0] = pointsRow(*notClear, "nowMotedo", "目前的魅力值", -10, eng::Color::white());
    gate->needMotedo[0] = pointsRow(*notClear, "needMotedo", "開啟章節需要", -96, kRose);
    template_parts::text(*element(*notClear, "hint", {640, 44}, {0, -170}), "到魅力時間回答問題就能獲得魅力值", 26,
                         eng::Alignment::MiddleCenter, kMist);
    // Both contents add their own free-coin button to this list, so it ends up with two entries.
    gate->getFreeCoinBtn.emplace_back(button(*notClear, "getFreeCoinBtn", "免費獲得鑽石", kMuted, {360, 72}, {0, -446},
                                             gate, &motedoMission_controller::GetFreeCoin)
                                          .root);
    gate->contentNotClear_Root = notClear;

    // Points reached.
    Object* clear = filling(*root, "contentClear_Root");
    template_parts::text(*element(*clear, "headline", {640, 60}, {0, 420}), "魅力值已達成！", 38,
                         eng::Alignment::MiddleCenter, kGold)
        ->bold = true;
    // The centre text returned here is dropped because its wording is fixed, unlike the number in
    // the other badge.
    badge(*clear, "準備好了", "達成", "可以挑戰章節", kGold);
    gate->nowMotedo[1] = pointsRow(*clear, "nowMotedo", "目前的魅力值", -10, eng::Color::white());
    gate->needMotedo[1] = pointsRow(*clear, "needMotedo", "開啟章節需要", -96, kGold);
    button(*clear, "GoChallenge", "挑戰章節", kGold, {460, 90}, {0, -196}, gate, &motedoMission_controller::GoChallenge)
        .label->color = kBackground;
    gate->getFreeCoinBtn.emplace_back(button(*clear, "getFreeCoinBtn", "免費獲得鑽石", kMuted, {360, 72}, {0, -446},
                                             gate, &motedoMission_controller::GetFreeCoin)
                                          .root);
    gate->contentClear_Root = clear;

    // The ways out that both contents share; the tutorial's hand points at the quiz button.
    button(*root, "GoAppealTime", "魅力時間", kRose, {300, 96}, {-164, -316}, gate, &motedoMission_controller::GoAppealTime);
    button(*root, "GoCoinShop", "鑽石商店", shapes::kButtonColor, {300, 96}, {164, -316}, gate,
           &motedoMission_controller::GoCoinShop);
    shapes::ButtonShape close = button(*root, "Close", "×", kMuted, {72, 72}, {0, 0}, gate, &motedoMission_controller::Close);
    auto* closeRect = close.root->getComponent<eng::RectTransform>();
    // Anchors and pivot go to the parent's top right corner, and the position is set again
    // afterwards because its meaning changes with them. At -16, -16 the 72-unit button covers the
    // span from 16 to 88 units from the top and right edges.
    closeRect->anchorMin = closeRect->anchorMax = {1, 1};
    closeRect->pivot = {1, 1};
    closeRect->setAnchoredPosition({-16, -16});
    close.label->fontSize = 44;
    gate->closeBtn = close.root;

    // Covers the full screen and catches touches, so the buttons can't be pressed while the
    // controller keeps it up.
    Object* cover = filling(*root, "blackBlock");
    template_parts::image(*cover, kCover, Touches::Catch);
    gate->blackBlock = cover;

    // Only the opening banner reports its end through the relay; the clear banner below has
    // neither the relay nor an event.
    gate->animation_root_start = bannerAnimation(*root, "animation_root_start", motedoMission_controller::kStartClip,
                                                 "魅力任務", kRose, 1.2f, Relay::AtEnd);
    gate->animation_root_clear = bannerAnimation(*root, "animation_root_clear", motedoMission_controller::kClearClip,
                                                 "章節解鎖！", kGold, 1.4f, Relay::None);

    // The finished screen is left hidden, and motedoMission_manager::place switches it on once it
    // is under its parent.
    root->setActive(false);
    return root;
}

}  // namespace

// Registered under the same constant that motedoMission_manager::place loads, so the two can't
// drift apart.
void registerMotedoMissionTemplate(eng::Templates& templates) { templates.add(motedoMission_controller::kTemplate, build); }
