/*
 * Builds the header bar and the footer menu in code and wires them to their controllers. Each
 * builder starts from a stock bar shape, adds a controller to its root, then creates the parts and
 * stores pointers to them in the controller's fields. Taps go the other way: a button's callback
 * holds a handle to the controller and calls one of its member functions. The header is kept
 * inactive until the wiring is complete. Positions are offsets from corners at the reference size,
 * so changing one width usually means checking its neighbours in the same row.
 */
#include "shell/templates/PageTemplates.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/Texture.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/foot_controller.h"
#include "shell/header_controller.h"
#include "shell/header_timeDialog.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using eng::RectTransform;
using eng::Vec2;
using template_parts::filling;

constexpr eng::Color kPlateColor{0.07f, 0.08f, 0.10f, 1};
constexpr eng::Color kCoinColor{0.98f, 0.78f, 0.22f, 1};
constexpr eng::Color kTicketColor{0.91f, 0.36f, 0.55f, 1};
constexpr eng::Color kGaugeOn{0.98f, 0.55f, 0.72f, 1};
constexpr eng::Color kGaugeOff{0.26f, 0.27f, 0.32f, 1};
constexpr eng::Color kDimText{0.72f, 0.75f, 0.82f, 1};
constexpr eng::Color kSlotColor{0.15f, 0.16f, 0.20f, 1};
constexpr eng::Color kPopColor{0.20f, 0.21f, 0.26f, 0.96f};
constexpr std::array<eng::Color, 5> kFooterIconColors{{
    {0.98f, 0.55f, 0.72f, 1},
    {0.45f, 0.70f, 0.98f, 1},
    {0.98f, 0.78f, 0.22f, 1},
    {0.60f, 0.85f, 0.55f, 1},
    {0.75f, 0.65f, 0.95f, 1},
}};
constexpr float kInset = 16;
// Row one covers 12 to 72 and row two 82 to 126 below the header's top, which leaves 14 of its 140
// units free at the bottom.
constexpr float kRowOneTop = 12;
constexpr float kRowOneHeight = 60;
constexpr float kRowTwoTop = 82;
constexpr float kRowTwoHeight = 44;
constexpr int kGaugeSize = 5;
constexpr float kPopSeconds = 0.15f;

// A white disc with a soft rim; tinted by the image that shows it.
eng::SpritePtr discSprite() {
    return std::make_shared<eng::Sprite>("page_disc", template_parts::disc(64, "page_disc"));
}

// An element of that size whose top-left corner sits at (left, top) below the
// top-left corner of its parent.
Object* atTopLeft(Object& parent, std::string name, Vec2 size, float left, float top) {
    Object* o = Object::create(std::move(name), &parent);
    auto* rt = o->addComponent<RectTransform>();
    // With anchors and pivot on the same corner, the anchored position is simply the distance
    // between the two corners. Y grows upwards, hence the minus: left 16, top 12 becomes (16,
    // -12).
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = size;
    rt->setAnchoredPosition({left, -top});
    return o;
}

// The same from the top-right corner.
Object* atTopRight(Object& parent, std::string name, Vec2 size, float right, float top) {
    Object* o = Object::create(std::move(name), &parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = size;
    rt->setAnchoredPosition({-right, -top});
    return o;
}

// Leaves raycastTarget at the component's default, unlike template_parts::image, so callers switch
// it off for pictures that must not take a touch.
eng::Image* imageOn(Object& o, eng::Color color, eng::SpritePtr sprite = nullptr) {
    auto* image = o.addComponent<eng::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

eng::Button* buttonOn(Object& o, eng::Graphic* target, std::function<void()> onClick) {
    auto* button = o.addComponent<eng::Button>();
    button->targetGraphic = target;
    button->onClick.add(std::move(onClick));
    return button;
}

// Binds a tap to an operation of the header, resolved at the time of the tap.
std::function<void()> onHeader(header_controller* header, void (header_controller::*op)()) {
    // The callback keeps a handle instead of the raw pointer, so a tap that arrives when the
    // header no longer exists does nothing.
    const eng::Handle<header_controller> target(header);
    return [target, op] {
        if (header_controller* h = target.get()) (h->*op)();
    };
}

// A value plate: its first child is the value's text, the icon comes after it.
Object* valuePlate(Object& parent, std::string name, Vec2 size, float right, float top, eng::Color iconColor,
                   const eng::SpritePtr& disc, eng::Image** icon) {
    Object* plate = atTopRight(parent, std::move(name), size, right, top);
    imageOn(*plate, kPlateColor);
    // The text element stretches with its plate, so a negative size delta narrows it: on a 200 x
    // 52 plate it is 200 - 68 = 132 wide.
    Object* value = filling(*plate, "value");
    // Clear of the icon on the left, a small margin on the right.
    value->getComponent<RectTransform>()->sizeDelta = {-size.y - 16, 0};
    value->setLocalPosition({size.y / 2, 0, 0});
    template_parts::text(*value, "0", 30, eng::Alignment::MiddleRight)->bold = true;
    // Leaves 6 units above and below the icon: a plate 52 high gets a 40 unit icon. The caller's
    // icon pointer is written unconditionally and must not be null.
    const float iconSize = size.y - 12;
    Object* iconObject = atTopLeft(*plate, "icon", {iconSize, iconSize}, 6, 6);
    *icon = imageOn(*iconObject, iconColor, disc);
    (*icon)->raycastTarget = false;
    return plate;
}

eng::AnimationClip scaleClip(const char* name, float from, float to) {
    eng::AnimationClip clip;
    clip.name = name;
    clip.length = kPopSeconds;
    // X and Y get the same keys, so the panel keeps its proportions while it scales.
    for (auto property : {eng::AnimatedProperty::ScaleX, eng::AnimatedProperty::ScaleY}) {
        eng::AnimationTrack track;
        track.property = property;
        track.keys = {{0, from}, {kPopSeconds, to}};
        clip.tracks.push_back(track);
    }
    return clip;
}

// The time to the next free ticket, hanging below the ticket button; it
// starts scaled to nothing, which is how the pop-up is hidden.
Object* timePopUp(Object& header, header_controller& controller, const eng::SpritePtr& disc) {
    // Hangs 8 units below the header's lower edge, outside the header's own rectangle. This outer
    // object holds the dialog component and stays at full scale; only the child built next is
    // scaled.
    Object* popUp = atTopLeft(header, "timePOPUP", {260, 76}, kInset, kPageHeaderHeight + 8);
    auto* timeDialog = popUp->addComponent<header_timeDialog>();
    timeDialog->timePOPUP_obj = popUp;

    Object* pop = filling(*popUp, "pop");
    // It grows from its top-left corner, below the ticket button.
    pop->getComponent<RectTransform>()->pivot = {0, 1};
    pop->setLocalScale({0, 0, 1});
    // No default clip is set here: the two clips are registered under the names that
    // header_timeDialog defines for showing and hiding.
    auto* animation = pop->addComponent<eng::FrameAnimation>();
    animation->addClip(scaleClip(header_timeDialog::kShowClip, 0, 1));
    animation->addClip(scaleClip(header_timeDialog::kHideClip, 1, 0));
    eng::Image* panel = imageOn(*pop, kPopColor);
    panel->raycastTarget = false;
    controller.dialog = panel;

    Object* icon = atTopLeft(*pop, "time_icon", {44, 44}, 14, 16);
    controller.timeIcon = imageOn(*icon, kTicketColor, disc);
    controller.timeIcon->raycastTarget = false;
    Object* caption = atTopLeft(*pop, "caption", {120, 76}, 66, 0);
    template_parts::text(*caption, "下一張", 24, eng::Alignment::MiddleLeft)->color = kDimText;
    Object* time = atTopRight(*pop, "time", {90, 76}, 14, 0);
    // One text serves two owners: both the dialog component and the header's controller keep a
    // pointer to it.
    eng::Text* timeText = template_parts::text(*time, "0:00", 32, eng::Alignment::MiddleRight);
    timeText->bold = true;
    timeDialog->time = timeText;
    controller.time = timeText;
    return popUp;
}

}  // namespace

// Creates the parts row by row, then the pop-up, and activates the header last. A new part that
// the controller reads on enable has to be assigned before that final setActive. The bar is made
// with an empty title, which is later moved into row two.
Object* buildPageHeader(Object& parent) {
    shapes::Bar bar = shapes::makeHeaderBar(parent, "", kPageHeaderHeight);
    Object& header = *bar.root;
    // Built inactive: the controller takes its pictures and checks its value
    // plates when it is enabled, which must come after its parts are there.
    header.setActive(false);
    auto* controller = header.addComponent<header_controller>();
    controller->bg = bar.background;
    controller->gaugeOnColor = kGaugeOn;
    controller->gaugeOffColor = kGaugeOff;
    const eng::SpritePtr disc = discSprite();

    // Row one: status, name, coins and the shop.
    shapes::ButtonShape status = shapes::makeButton(header, "header_status", "狀態");
    {
        // Replaces the placement that the stock button shape came with. The button is 80 wide and
        // spans 16 to 96 from the left.
        auto* rt = status.root->getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->sizeDelta = {kRowOneHeight + 20, kRowOneHeight};
        rt->setAnchoredPosition({kInset, -kRowOneTop});
        status.label->fontSize = 24;
    }
    status.button->onClick.add(onHeader(controller, &header_controller::openStatus));
    controller->status_btn = status.root;

    // Starts at 16 + 60 + 36 = 112, which is 16 units after the status button's right edge.
    Object* name = atTopLeft(header, "name", {300, kRowOneHeight}, kInset + kRowOneHeight + 36, kRowOneTop);
    eng::Text* nameText = template_parts::text(*name, "", 30, eng::Alignment::MiddleLeft);
    nameText->bold = true;
    controller->name_ = nameText;

    shapes::ButtonShape shop = shapes::makeButton(header, "header_shop", "+", kCoinColor);
    {
        // The button is 52 high in a row of 60, so 4 extra units at the top centre it.
        auto* rt = shop.root->getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->sizeDelta = {52, 52};
        rt->setAnchoredPosition({-kInset, -(kRowOneTop + 4)});
        shop.label->color = kPlateColor;
        shop.label->bold = true;
    }
    shop.button->onClick.add(onHeader(controller, &header_controller::goShop));
    controller->shop_btn = shop.root;

    eng::Image* coinIcon = nullptr;
    // Its right offset is the inset, the shop button's 52 and a gap of 8, together 76. At the
    // reference width the plate spans 444 to 644, clear of the name, which ends at 412.
    controller->coin_base = valuePlate(header, "coin_base", {200, 52}, kInset + 52 + 8, kRowOneTop + 4, kCoinColor,
                                       disc, &coinIcon);
    controller->coin_icon = coinIcon;

    // Row two: the ticket button with the free-ticket gauge, bought tickets
    // and the title line.
    Object* ticket = atTopLeft(header, "header_ticket", {64, kRowTwoHeight}, kInset, kRowTwoTop);
    eng::Image* ticketImage = imageOn(*ticket, kTicketColor);
    Object* ticketLabel = filling(*ticket, "label");
    template_parts::text(*ticketLabel, "券", 26, eng::Alignment::MiddleCenter)->bold = true;
    buttonOn(*ticket, ticketImage, onHeader(controller, &header_controller::timeDialog_pop));
    controller->ticket_btn = ticket;

    // Each pip takes 34 units, 28 of picture and 6 of gap, so the gauge is 170 wide and spans 92
    // to 262. The extra 12 at the top centres its 20 units in the 44 unit row.
    Object* gauge = atTopLeft(header, "tickets", {kGaugeSize * 34.f, 20}, kInset + 64 + 12, kRowTwoTop + 12);
    for (int i = 0; i < kGaugeSize; ++i) {
        Object* pip = atTopLeft(*gauge, "gage" + std::to_string(i), {28, 20}, float(i) * 34, 0);
        // The pips start in the off colour, and they are named "gage0" to "gage4".
        imageOn(*pip, kGaugeOff)->raycastTarget = false;
    }
    controller->tickets = gauge;

    eng::Image* ticketIcon = nullptr;
    Object* extra = valuePlate(header, "ticket_extra", {120, kRowTwoHeight}, 0, kRowTwoTop, kTicketColor, disc,
                               &ticketIcon);
    // Placed from the left edge, after the gauge.
    {
        auto* rt = extra->getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        // The pivot is still the top-right corner from valuePlate, so x is the plate's right edge:
        // 16 + 64 + 12 + 170 + 10 + 120 = 392. Its left edge is then 272, 10 after the gauge.
        // Without the final 120 it would cover the gauge.
        rt->setAnchoredPosition({kInset + 64 + 12 + kGaugeSize * 34.f + 10 + 120, -kRowTwoTop});
    }
    controller->ticket_extra = extra;

    // The bar's title becomes the title line, at the right of the second row.
    eng::Text* titleText = bar.title;
    {
        // At the reference width the title spans 404 to 704, which leaves 12 units after the
        // bought-tickets plate. A wider gauge or plate would run into it.
        auto* rt = titleText->object().getComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {1, 1};
        rt->pivot = {1, 1};
        rt->sizeDelta = {300, kRowTwoHeight};
        rt->setAnchoredPosition({-kInset, -kRowTwoTop});
    }
    titleText->object().setName("nowStory");
    titleText->fontSize = 30;
    titleText->alignment = eng::Alignment::MiddleRight;
    titleText->color = kGaugeOn;
    controller->nowStory = titleText;

    // Also fills the controller's dialog, timeIcon and time fields, so it has to run before the
    // header is activated.
    controller->timePOPUP_obj = timePopUp(header, *controller, disc);
    header.setActive(true);
    return &header;
}

// Divides the bar into equal slots, each with an icon, a label and a button. The position in the
// entries table is what ties a slot together: it picks the icon colour, the index in btnsImage and
// the slot kept as appealtime_btn.
Object* buildPageFooter(Object& parent) {
    shapes::Bar bar = shapes::makeFooterBar(parent, kPageFooterHeight);
    Object& footer = *bar.root;
    auto* controller = footer.addComponent<foot_controller>();
    controller->bg = bar.background;
    const eng::SpritePtr disc = discSprite();

    struct Entry {
        const char* name;
        const char* label;
        void (foot_controller::*handler)();
    };
    // The array length follows kButtonCount, while kFooterIconColors has a fixed five entries;
    // another button needs a colour too, or the index runs past its end.
    const std::array<Entry, foot_controller::kButtonCount> entries{{
        {"footer_home", "首頁", &foot_controller::GoMyPage},
        {"footer_storyMap", "故事地圖", &foot_controller::GoStoryMap},
        {"footer_appealTime", "魅力時間", &foot_controller::GoAppealTime},
        {"footer_zukan", "男人圖鑑", &foot_controller::GoZukan},
        {"footer_help", "說明", &foot_controller::GoHelp},
    }};
    const eng::Handle<foot_controller> target(controller);
    const float n = float(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        Object* slot = Object::create(entries[i].name, &footer);
        auto* rt = slot->addComponent<RectTransform>();
        // Anchors are fractions of the bar's width, so the slots follow its real size. Slot 1 of 5
        // spans 0.2 to 0.4, which is 144 units at the reference width; the size delta trims it to
        // 136 and leaves 8 between neighbours.
        rt->anchorMin = {float(i) / n, 0};
        rt->anchorMax = {float(i + 1) / n, 1};
        rt->sizeDelta = {-8, -16};
        imageOn(*slot, kSlotColor);

        Object* icon = Object::create("icon", slot);
        auto* irt = icon->addComponent<RectTransform>();
        // In a slot 124 high the icon covers 10 to 74 from the top and the label 76 to 116, so
        // there are only 2 units between them.
        irt->anchorMin = irt->anchorMax = {0.5f, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {64, 64};
        irt->setAnchoredPosition({0, -10});
        eng::Image* iconImage = imageOn(*icon, kFooterIconColors[i], disc);
        iconImage->raycastTarget = false;
        // Appended in table order, so an image's index equals its button's index.
        controller->btnsImage.push_back(iconImage);

        Object* label = Object::create("label", slot);
        auto* lrt = label->addComponent<RectTransform>();
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 0};
        lrt->pivot = {0.5f, 0};
        lrt->sizeDelta = {0, 40};
        lrt->setAnchoredPosition({0, 8});
        template_parts::text(*label, entries[i].label, 24, eng::Alignment::MiddleCenter);

        // Copied out because the table is local to this function, while the callback outlives it.
        const auto handler = entries[i].handler;
        buttonOn(*slot, iconImage, [target, handler] {
            if (foot_controller* f = target.get()) (f->*handler)();
        });
        if (i == size_t(foot_controller::kAppealTime)) controller->appealtime_btn = slot;
    }
    return &footer;
}

// Registers the same builders that page templates call directly, so embedded and separately
// created bars come out alike.
void registerPageTemplates(eng::Templates& templates) {
    templates.add(kPageHeaderTemplate, [](Object& parent) { return buildPageHeader(parent); });
    templates.add(kPageFooterTemplate, [](Object& parent) { return buildPageFooter(parent); });
}
