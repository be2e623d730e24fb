/*
 * Builds two hidden pop-up windows, a swipeable picture viewer and a character chooser, and
 * registers both as templates. Each is a full-size shade that catches touches, carries the manager
 * component and holds a centred box with a pop effect and a close button. The builders hand the
 * managers the parts they drive, while button presses travel back to the managers through handles.
 * The roots are returned inactive, so whoever builds one has to activate it to show it.
 */
#include "scenario/templates/PictureViewerTemplates.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "scenario/CharaWindowManager.h"
#include "scenario/ImagePopManager.h"
#include "scenario/ItemZoom.h"
#include "shell/buttonEffect.h"
#include "shell/templates/TemplateParts.h"

namespace {

namespace shapes = eng::shapes;
using eng::Object;
using eng::RectTransform;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr float kPageHeight = 760;
constexpr float kDotSize = 24;
constexpr eng::Color kShade{0, 0, 0, 0.72f};
constexpr eng::Color kMutedButton{0.34f, 0.36f, 0.42f, 1};

buttonEffect* popBox(Object& box) {
    auto* pop = box.addComponent<buttonEffect>();
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    return pop;
}

// A "×" in the box's top-right corner that runs `press`.
template <class Press>
void closeButton(Object& box, Press press) {
    shapes::ButtonShape b = shapes::makeButton(box, "btnClose", "×", kMutedButton);
    auto* rt = b.root->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {72, 72};
    // Inset by 12, the 72 square spans 416 to 488 above the centre of the 1000 tall viewer box,
    // just over the scroll view, whose top is at 410.
    rt->setAnchoredPosition({-12, -12});
    b.label->fontSize = 44;
    b.button->onClick.add(std::move(press));
}

// A page: a clear area that catches the drags, holding the picture.
Object* page(Object& parent, const char* name, bool zoomable) {
    // A page is exactly as wide as the scroll view, so one page fills the view at a time. The
    // clear image gives drags something to land on even where the picture has nothing to show.
    Object* p = element(parent, name, {ImagePopManager::kPageWidth, kPageHeight});
    template_parts::image(*p, eng::Color::clear(), Touches::Catch);
    Object* img = filling(*p, "img");
    img->addComponent<eng::RawImage>();
    if (zoomable) img->addComponent<ItemZoom>();
    p->setActive(false);
    return p;
}

}  // namespace

Object* buildPictureViewer(Object& parent) {
    Object* root = filling(parent, ImagePopManager::kTemplate);
    template_parts::image(*root, kShade, Touches::Catch);
    auto* viewer = root->addComponent<ImagePopManager>();

    Object* box = element(*root, "box", {560, 1000});
    template_parts::image(*box, shapes::kPanelColor, Touches::Catch);
    viewer->popEffect = popBox(*box);

    Object* view = element(*box, "scrollView", {ImagePopManager::kPageWidth, kPageHeight}, {0, 30});
    template_parts::image(*view, eng::Color{0.1f, 0.1f, 0.12f, 1}, Touches::Catch);
    view->addComponent<eng::RectMask2D>();
    Object* strip = Object::create("content", view);
    auto* stripRect = strip->addComponent<RectTransform>();
    // Pinned to the view's left edge at full height. The pivot on the left makes the strip grow
    // only to the right when the fitter widens it, so the first page stays where it is.
    stripRect->anchorMin = {0, 0};
    stripRect->anchorMax = {0, 1};
    stripRect->pivot = {0, 0.5f};
    stripRect->sizeDelta = {0, 0};
    strip->addComponent<eng::HorizontalLayoutGroup>()->childAlignment = eng::Alignment::MiddleLeft;
    strip->addComponent<eng::ContentSizeFitter>()->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->addComponent<eng::ScrollRect>();
    scroll->content = stripRect;
    scroll->vertical = false;
    // The viewer eases to its pages itself; a glide would fight it.
    scroll->inertia = false;
    viewer->contentImage = stripRect;
    viewer->scrollRect = scroll;

    // The view's bottom edge is at 30 - 380 = -350 and this row covers -370 to -410, which leaves
    // a gap of 20.
    Object* dots = element(*box, "pointRoot", {ImagePopManager::kPageWidth, 40}, {0, -(kPageHeight / 2) - 10});
    auto* row = dots->addComponent<eng::HorizontalLayoutGroup>();
    row->childAlignment = eng::Alignment::MiddleCenter;
    // With dots 24 wide, 11 of them take 11 * 24 + 10 * 18 = 444 and fit the 484 row; a twelfth
    // brings it to 486, just over.
    row->spacing = 18;
    viewer->pointRoot = dots;

    const eng::Handle<ImagePopManager> target(viewer);
    closeButton(*box, [target] {
        if (ImagePopManager* v = target.get()) v->BtnClose();
    });

    // The page and dot patterns hang on the box, not in the strip or the dot row, and are
    // inactive, so they neither show nor take up room in those layouts.
    viewer->prefabImgType1 = page(*box, "prefabImgType1", true);
    viewer->prefabImgType2 = page(*box, "prefabImgType2", false);
    Object* dot = element(*box, "prefabPoint", {kDotSize, kDotSize});
    // The pattern starts in the viewer's pointNow colour, so a copy looks like the current page's
    // dot until it is recoloured.
    auto* disc = template_parts::image(*dot, viewer->pointNow, Touches::Catch);
    disc->sprite = std::make_shared<eng::Sprite>("page_dot", template_parts::disc(32, "page_dot"));
    dot->addComponent<eng::Button>()->targetGraphic = disc;
    dot->setActive(false);
    viewer->prefabPoint = dot;

    root->setActive(false);
    return root;
}

Object* buildCharaWindow(Object& parent) {
    Object* root = filling(parent, "CharaWindow100");
    template_parts::image(*root, kShade, Touches::Catch);
    auto* window = root->addComponent<CharaWindowManager>();
    // Listed in the same order as the button labels below. A button passes on only its position,
    // so keep the two lists in step.
    window->standNames = {"chara_lin_01", "chara_zhou_01", "chara_chen_01"};

    Object* box = element(*root, "box", {600, 420});
    template_parts::image(*box, shapes::kPanelColor, Touches::Catch);
    // Despite its name, this field receives the box's pop effect, not the window's root object.
    window->root = popBox(*box);
    Object* title = element(*box, "title", {520, 60}, {0, 150});
    template_parts::text(*title, "角色介紹", shapes::kTitleSize, eng::Alignment::MiddleCenter);

    const eng::Handle<CharaWindowManager> target(window);
    const std::array<const char*, 3> names{"林以辰", "周子軒", "陳昊"};
    for (size_t i = 0; i < names.size(); ++i) {
        shapes::ButtonShape b = shapes::makeButton(*box, "chara" + std::to_string(i), names[i]);
        auto* rt = b.root->getComponent<RectTransform>();
        rt->sizeDelta = {170, 150};
        // Centres the middle button: x is -185, 0 and 185. At 170 wide they stand 15 apart and
        // reach 270 to either side, inside the box's 300. A fourth name would need a new formula.
        rt->setAnchoredPosition({(float(i) - 1) * 185, -20});
        const int index = int(i);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        b.button->onClick.add([target, index] {
            if (CharaWindowManager* w = target.get()) w->BtnGoCharaPage(index);
        });
    }
    closeButton(*box, [target] {
        if (CharaWindowManager* w = target.get()) w->BtnClose();
    });
    root->setActive(false);
    return root;
}

void registerPictureViewerTemplates(eng::Templates& templates) {
    // The key is the same constant that names the root object, so lookup and object name cannot
    // drift apart; the entry below repeats its literal and must be changed in both places.
    templates.add(ImagePopManager::kTemplate, [](Object& parent) { return buildPictureViewer(parent); });
    templates.add("CharaWindow100", [](Object& parent) { return buildCharaWindow(parent); });
}
