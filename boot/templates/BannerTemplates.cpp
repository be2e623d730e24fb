/*
 * Builds the banner carousel, its items and page dots, and the news ticker in code, and registers
 * each builder under the template name by which it is later instantiated. The builders create the
 * objects and hand the references the scripts need, such as the content root, the dot row and the
 * ticker's holder, to banner, banner_touchSensor, banner_item and notice_bar. The place functions
 * go through the registry, so registerBannerTemplates has to run before a page uses them.
 */
#include "boot/templates/BannerTemplates.h"

#include "boot/banner.h"
#include "boot/notice_bar.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using eng::Vec2;
using template_parts::element;
using template_parts::filling;
using template_parts::image;
using template_parts::Touches;

constexpr Vec2 kPageSize{640, 240};
constexpr float kLinePitch = 35;

// The three item templates share this builder and differ only in name and size. The dark image on
// the root catches the touch for the button, and the picture above it is kept out of touch
// handling.
Object* buildItem(Object& parent, const char* name, Vec2 size) {
    Object* root = element(parent, name, size);
    auto* item = root->addComponent<banner_item>();
    // A dark page until its picture arrives; the image cache shows the picture.
    image(*root, eng::Color{0.16f, 0.12f, 0.2f, 1}, Touches::Catch);
    Object* picture = filling(*root, "img");
    auto* raw = picture->addComponent<eng::RawImage>();
    raw->raycastTarget = false;
    item->picture = raw;
    picture->setActive(false);
    auto* button = root->addComponent<eng::Button>();
    // The listener holds a handle, not the pointer, so a press that comes after the item is gone
    // finds null and does nothing.
    const eng::Handle<banner_item> self(item);
    button->onClick.add([self] {
        if (banner_item* i = self.get()) i->btn_press();
    });
    return root;
}

Object* buildCarousel(Object& parent) {
    // The extra 40 units of height make room for the dots. With a page of 240 the root spans -140
    // to 140, the view raised by 20 covers -100 to 140, and the dot row centred at -122 lies below
    // the view.
    Object* root = element(parent, kBannerCarouselTemplate, {kPageSize.x, kPageSize.y + 40});
    auto* carousel = root->addComponent<banner>();

    Object* view = element(*root, "scroll", kPageSize, {0, 20});
    // Clips the neighbouring pages, which lie outside the 640 x 240 view inside the wider content.
    view->addComponent<eng::RectMask2D>();
    image(*view, eng::Color{0, 0, 0, 0.25f}, Touches::Catch);
    auto* sensor = view->addComponent<banner_touchSensor>();

    Object* content = element(*view, "Content_root", kPageSize);
    auto* contentRect = content->getComponent<eng::RectTransform>();
    // With the pivot on the left edge, a change of the content's width extends it to the right and
    // leaves that edge in place.
    contentRect->pivot = {0, 0.5f};
    carousel->Content_root = content;

    auto* scroll = root->addComponent<eng::ScrollRect>();
    scroll->content = contentRect;
    scroll->viewport = view->getComponent<eng::RectTransform>();
    scroll->vertical = false;
    scroll->inertia = false;
    // The carousel eases to its page itself; the view only follows the finger.
    scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
    // The sensor sits on the view while the carousel and the scroll rect sit on the root, so it is
    // given both references here.
    sensor->banner_ = carousel;
    sensor->compScrollRect = scroll;

    Object* points = element(*root, "point_root", {kPageSize.x, 24}, {0, -(kPageSize.y / 2) - 2});
    auto* row = points->addComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childAlignment = eng::Alignment::MiddleCenter;
    carousel->point_root = points;
    return root;
}

Object* buildPoint(Object& parent) {
    Object* dot = element(parent, banner::kPointTemplate, {16, 16});
    image(*dot, eng::Color::white(), Touches::PassThrough);
    return dot;
}

Object* buildLine(Object& parent) {
    Object* line = element(parent, notice_bar::kLineTemplate, {600, kLinePitch});
    template_parts::text(*line, "", 24, eng::Alignment::MiddleLeft);
    return line;
}

// The ticker is 4 units higher than one line and masked, so lines of the stack beyond its own box
// are cut off.
Object* buildTicker(Object& parent) {
    Object* root = element(parent, kNoticeBarTemplate, {640, kLinePitch + 4});
    auto* ticker = root->addComponent<notice_bar>();
    image(*root, eng::Color{0.1f, 0.06f, 0.14f, 0.85f}, Touches::PassThrough);
    root->addComponent<eng::RectMask2D>();
    Object* holder = element(*root, "root", {600, kLinePitch});
    auto* holderRect = holder->getComponent<eng::RectTransform>();
    holderRect->pivot = {0.5f, 1};
    holderRect->setAnchoredPosition({0, 0});
    holderRect->anchorMin = holderRect->anchorMax = {0.5f, 1};
    holder->setLocalPosition({0, 0, 0});
    auto* stack = holder->addComponent<eng::VerticalLayoutGroup>();
    // Lines stack from the holder's top edge, so the fixed line made below comes first and lines
    // added later go under it.
    stack->childAlignment = eng::Alignment::UpperCenter;
    // Called directly, not through the registry, so the first line does not depend on the line
    // template being registered.
    buildLine(*holder);
    ticker->root = holder;
    return root;
}

// Instantiates the named template under the parent and returns its T. The result is nullptr when
// the template cannot be made or has no T, so callers must check it. The position is applied only
// if the object has a RectTransform.
template <class T>
T* place(eng::Object& parent, const char* name, eng::Vec2 position) {
    Object* made = parent.engine().service<eng::Templates>().instantiate(name, &parent);
    T* component = made ? made->getComponent<T>() : nullptr;
    if (!component) return nullptr;
    if (auto* rect = made->getComponent<eng::RectTransform>()) rect->setAnchoredPosition(position);
    return component;
}

}  // namespace

void registerBannerTemplates(eng::Templates& templates) {
    templates.add(kBannerCarouselTemplate, buildCarousel);
    templates.add("mypage_banner", [](Object& parent) { return buildItem(parent, "mypage_banner", kPageSize); });
    templates.add("footer_banner", [](Object& parent) { return buildItem(parent, "footer_banner", {720, 120}); });
    templates.add("small_banner", [](Object& parent) { return buildItem(parent, "small_banner", {320, 120}); });
    templates.add(banner::kPointTemplate, buildPoint);
    templates.add(kNoticeBarTemplate, buildTicker);
    templates.add(notice_bar::kLineTemplate, buildLine);
}

banner* placeBanner(eng::Object& parent, eng::Vec2 position) { return place<banner>(parent, kBannerCarouselTemplate, position); }

notice_bar* placeNoticeBar(eng::Object& parent, eng::Vec2 position) {
    return place<notice_bar>(parent, kNoticeBarTemplate, position);
}
