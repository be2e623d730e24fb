/*
 * Builds three typewriter boxes in code: the story page's window, the room search's window and a
 * small centred box. The two large windows share one path: buildWindowParts makes the object tree
 * and returns its pieces in a WindowParts, attachWindow adds the window component and points it at
 * them, and only then is the root activated. The small box keeps the same order with fewer parts.
 * Activation has to stay last, so that a component starts with its fields already set.
 */
#include "scenario/templates/MessageTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "scenario/GameMessage.h"
#include "scenario/GameMessageMini.h"
#include "scenario/GameMessageSearchRoom.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using eng::RectTransform;
using template_parts::Touches;

constexpr eng::Color kPanelTop{0.16f, 0.09f, 0.17f, 0.80f};
constexpr eng::Color kPanelBottom{0.07f, 0.05f, 0.09f, 0.94f};
constexpr eng::Color kPanelRim{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kBoxColor{0, 0, 0, 0.28f};
constexpr eng::Color kNameColor{0.99f, 0.70f, 0.82f, 1};
constexpr eng::Color kRuleColor{0.93f, 0.47f, 0.66f, 0.55f};
constexpr eng::Color kMessageColor{0.97f, 0.96f, 0.98f, 1};

constexpr float kBoxInset = 18;
constexpr float kTextInset = 26;
constexpr float kNameTop = 12;
constexpr float kNameHeight = 44;
// Measured down from the top of the box: the name takes 12 to 56, the rule sits at 60 and the
// message starts at 72. Both later values are derived, so a taller name row pushes them down with
// it.
constexpr float kRuleTop = kNameTop + kNameHeight + 4;
constexpr float kMessageTop = kRuleTop + 12;
constexpr float kNameSize = 30;
constexpr float kMessageSize = 30;
constexpr int kPanelRimRows = 4;

constexpr float kShakeSeconds = 0.3f;
constexpr float kShakeReach = 12;

// The speaker panel's picture: a dark plum gradient with a bright rim along
// the top, one texture row per reference pixel so the rim stays thin.
eng::SpritePtr panelSprite() {
    // Every pixel of a row has the same colour, so a few columns are enough however wide the panel
    // is stretched.
    constexpr int kWidth = 4;
    const int height = int(kMessageWindowHeight);
    auto t = std::make_shared<eng::Texture>(kWidth, height, "message_panel");
    for (int y = 0; y < height; ++y) {
        // The blend is taken over the whole height, so the last row (329 of 330) is exactly
        // kPanelBottom. Rows 0 to 3 are rim instead, and the visible gradient begins 4/329 of the
        // way down.
        const eng::Color c = y < kPanelRimRows ? kPanelRim : eng::lerp(kPanelTop, kPanelBottom, float(y) / float(height - 1));
        for (int x = 0; x < kWidth; ++x) t->setPixel(x, y, c);
    }
    return std::make_shared<eng::Sprite>("message_panel", t);
}

Object* element(Object& parent, std::string name) {
    Object* o = Object::create(std::move(name), &parent);
    o->addComponent<RectTransform>();
    return o;
}

// An element across its parent, at top from its top edge, height tall.
Object* rowFromTop(Object& parent, std::string name, float left, float right, float top, float height) {
    Object* o = element(parent, std::move(name));
    auto* rt = o->getComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // The anchors span the parent's width, so the x size is a difference from that width. With
    // left 40 and right 10 the row is 50 narrower and its centre moves 15 to the right, which
    // leaves exactly those margins.
    rt->sizeDelta = {-(left + right), height};
    rt->setAnchoredPosition({(left - right) / 2, -top});
    return o;
}

// A short damped shake of one position axis around rest, ending at rest.
eng::AnimationClip shakeClip(const char* name, eng::AnimatedProperty axis, float rest) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = kShakeSeconds;
    eng::AnimationTrack track;
    track.property = axis;
    // Eight keys give seven equal steps of about 0.043 s. Around a rest of 0 the values are 0,
    // -12, 12, -7.92, 7.92, -3.96, 3.96, 0; the zero at each end lets the text leave and regain
    // its place without a jump.
    constexpr float kSwings[] = {0, -1, 1, -0.66f, 0.66f, -0.33f, 0.33f, 0};
    constexpr int kKeys = int(std::size(kSwings));
    for (int i = 0; i < kKeys; ++i)
        track.keys.push_back({kShakeSeconds * float(i) / float(kKeys - 1), rest + kSwings[i] * kShakeReach});
    clip.tracks.push_back(std::move(track));
    return clip;
}

// The parts of a message window, before its component is put on.
struct WindowParts {
    Object* root = nullptr;
    eng::SpritePtr picture;
    eng::Image* panel = nullptr;
    eng::Image* box = nullptr;
    eng::Text* name = nullptr;
    eng::Text* message = nullptr;
};

WindowParts buildWindowParts(Object& parent, const char* rootName) {
    Object* root = element(parent, rootName);
    // Built inactive, so the window's start-up sees it complete even when the
    // parent is already running.
    root->setActive(false);
    auto* rootRt = root->getComponent<RectTransform>();
    rootRt->anchorMin = {0, 0};
    rootRt->anchorMax = {1, 0};
    rootRt->pivot = {0.5f, 0};
    rootRt->sizeDelta = {0, kMessageWindowHeight};
    rootRt->setAnchoredPosition({0, kMessageWindowBottom});

    Object* panel = template_parts::filling(*root, "windowBG");
    eng::SpritePtr picture = panelSprite();
    eng::Image* panelImage = template_parts::image(*panel, eng::Color::white(), Touches::PassThrough);
    panelImage->sprite = picture;

    Object* box = element(*root, "windowMsgBox");
    // The last offset is the top one. Its extra 4 keeps the box clear of the rim, which leaves a
    // box 290 tall in the 330 window.
    eng::shapes::setEdgeOffsets(*box->getComponent<RectTransform>(), kBoxInset, kBoxInset, kBoxInset,
                                kBoxInset + kPanelRimRows);
    eng::Image* boxImage = template_parts::image(*box, kBoxColor, Touches::PassThrough);

    Object* name = rowFromTop(*box, "windowName", kTextInset, kTextInset, kNameTop, kNameHeight);
    eng::Text* nameText = template_parts::text(*name, "", kNameSize, eng::Alignment::MiddleLeft, kNameColor);
    nameText->bold = true;
    // A name wider than its row runs on past the edge instead of wrapping down onto the rule.
    nameText->horizontalOverflow = eng::HorizontalOverflow::Overflow;

    Object* rule = rowFromTop(*box, "rule", kTextInset, kTextInset, kRuleTop, 2);
    template_parts::image(*rule, kRuleColor, Touches::PassThrough);

    Object* message = element(*box, "windowMsg");
    auto* messageRt = message->getComponent<RectTransform>();
    eng::shapes::setEdgeOffsets(*messageRt, kTextInset, kBoxInset, kTextInset, kMessageTop);
    eng::Text* messageText = template_parts::text(*message, "", kMessageSize, eng::Alignment::UpperLeft, kMessageColor);
    messageText->lineSpacing = 1.2f;
    // The shakes move the text around where it rests; the typewriter puts x back at 0.
    const eng::Vec3 rest = message->localPosition();
    // The clips store absolute positions computed from rest, so they are made after the edge
    // offsets are set. If the text is moved later, a shake still ends at the old place until its
    // clip is rebuilt.
    auto* shake = message->addComponent<eng::FrameAnimation>();
    shake->addClip(shakeClip(kMessageLRShakeClip, eng::AnimatedProperty::PositionX, rest.x));
    shake->addClip(shakeClip(kMessageUDShakeClip, eng::AnimatedProperty::PositionY, rest.y));

    return {root, picture, panelImage, boxImage, nameText, messageText};
}

// Works for either large window because both classes use the same field names. Call it while the
// root is still inactive.
template <class Window>
Window* attachWindow(const WindowParts& parts) {
    auto* window = parts.root->addComponent<Window>();
    window->windowBG = parts.panel;
    window->windowMsgBox = parts.box;
    window->msgBGimg = {parts.picture};
    window->windowName = parts.name;
    window->windowMsg = parts.message;
    return window;
}

// A clear area over the element that reports its taps to `touched`.
template <class Touched>
void touchArea(Object& over, Touched touched) {
    // The image is invisible but still needed: it catches the touches that the pass-through
    // pictures let by. Add this area after the other children so that it lies over them.
    Object* area = template_parts::filling(over, "touchArea");
    eng::Image* image = template_parts::image(*area, eng::Color::clear(), Touches::Catch);
    auto* button = area->addComponent<eng::Button>();
    button->targetGraphic = image;
    button->onPress.add(std::move(touched));
}

}  // namespace

Object* buildMessageWindow(Object& parent) {
    const WindowParts parts = buildWindowParts(parent, "GameMessage");
    attachWindow<GameMessage>(parts);
    parts.root->setActive(true);
    return parts.root;
}

Object* buildSearchRoomMessageWindow(Object& parent) {
    const WindowParts parts = buildWindowParts(parent, "GameMessageSearchRoom");
    auto* window = attachWindow<GameMessageSearchRoom>(parts);
    // The button keeps the callback, so it holds a handle rather than a bare pointer; once the
    // window is gone, get() gives null and a press does nothing.
    const eng::Handle<GameMessageSearchRoom> target(window);
    touchArea(*parts.root, [target] {
        if (GameMessageSearchRoom* w = target.get()) w->ScreenTouched();
    });
    parts.root->setActive(true);
    return parts.root;
}

// Has no name plate, rule or shakes. At the default 600 x 220 the insets leave 548 x 184 for the
// text.
Object* buildMiniMessageBox(Object& parent, eng::Vec2 size) {
    Object* root = element(parent, "GameMessageMini");
    root->setActive(false);
    root->getComponent<RectTransform>()->sizeDelta = size;
    template_parts::image(*root, kBoxColor, Touches::PassThrough);
    Object* message = element(*root, "windowMsg");
    eng::shapes::setEdgeOffsets(*message->getComponent<RectTransform>(), kTextInset, kBoxInset, kTextInset, kBoxInset);
    eng::Text* text = template_parts::text(*message, "", kMessageSize, eng::Alignment::UpperLeft, kMessageColor);
    text->lineSpacing = 1.2f;
    auto* box = root->addComponent<GameMessageMini>();
    box->windowMsg = text;
    const eng::Handle<GameMessageMini> target(box);
    touchArea(*root, [target] {
        if (GameMessageMini* b = target.get()) b->ScreenTouched();
    });
    root->setActive(true);
    return root;
}
