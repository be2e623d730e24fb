/*
 * Builds the route-opened pop-up in code and registers its builder under the name that
 * Lovepart_OpenManager::instance() asks for. The builder creates the backdrop and component first,
 * then the panel with its title, picture and buttons, and stores the panel's effect and the image
 * in the component, where Show finds them. Taps go back to the component through handles.
 */
#include "love_routes/templates/LoveRouteTemplates.h"

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "love_routes/Lovepart_OpenManager.h"
#include "shell/buttonEffect.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

// Alpha 0.6 dims the page behind but leaves it visible.
constexpr eng::Color kBackdrop{0, 0, 0, 0.6f};
constexpr eng::Color kPanel{0.16f, 0.12f, 0.2f, 1};
constexpr eng::Color kRose{0.87f, 0.05f, 0.50f, 1};
constexpr eng::Color kPlain{0.30f, 0.30f, 0.36f, 1};

// A tap that reaches the pop-up's operation through its handle.
template <void (Lovepart_OpenManager::*op)()>
void bind(eng::Button& button, Lovepart_OpenManager& popUp) {
    // The operation is a template argument, so the stored tap needs only the handle, and a tap
    // after the pop-up is gone does nothing.
    const eng::Handle<Lovepart_OpenManager> target(&popUp);
    button.onClick.add([target] {
        if (Lovepart_OpenManager* p = target.get()) (p->*op)();
    });
}

Object* buildOpen(Object& parent) {
    Object* o = filling(parent, Lovepart_OpenManager::kTemplate);
    // The backdrop catches touches so that taps beside the panel don't reach the page below.
    template_parts::image(*o, kBackdrop, Touches::Catch);
    auto* popUp = o->addComponent<Lovepart_OpenManager>();

    Object* panel = element(*o, "root", {600, 820});
    template_parts::image(*panel, kPanel, Touches::Catch);
    auto* pop = panel->addComponent<buttonEffect>();
    // The pop grows from half to full size: the 600 x 820 panel starts at 300 x 410.
    pop->startScale = 0.5f;
    pop->doneScale = 1;
    popUp->root = pop;

    Object* title = element(*panel, "title", {560, 70}, {0, 355});
    template_parts::text(*title, "戀愛故事開啟", 36, eng::Alignment::MiddleCenter, kRose)->bold = true;

    Object* picture = element(*panel, "img", {540, 560}, {0, 30});
    eng::Image* img = template_parts::image(*picture, eng::Color::white(), Touches::PassThrough);
    // Hidden until Show has a sprite for it; otherwise a man without a picture would get a plain
    // white 540 x 560 block.
    picture->setActive(false);
    popUp->img = img;

    eng::shapes::ButtonShape go = eng::shapes::makeButton(*panel, "BtnGoLovepart", "前往戀愛故事", kRose);
    go.root->getComponent<eng::RectTransform>()->sizeDelta = {300, 96};
    // Offsets are from the panel's centre. This button spans x -280 to 20 and the close button 70
    // to 270, which leaves a gap of 50 and stays inside the panel's half width of 300. Widening
    // one means moving the other.
    go.root->getComponent<eng::RectTransform>()->setAnchoredPosition({-130, -330});
    bind<&Lovepart_OpenManager::BtnGoLovepart>(*go.button, *popUp);

    eng::shapes::ButtonShape close = eng::shapes::makeButton(*panel, "Close", "關閉", kPlain);
    close.root->getComponent<eng::RectTransform>()->sizeDelta = {200, 96};
    close.root->getComponent<eng::RectTransform>()->setAnchoredPosition({170, -330});
    bind<&Lovepart_OpenManager::BtnClose>(*close.button, *popUp);

    // Hidden only after everything is attached; the pop-up then stays out of sight until Show
    // raises it.
    o->setActive(false);
    return o;
}

}  // namespace

void registerLoveRouteTemplates(eng::Templates& templates) { templates.add(Lovepart_OpenManager::kTemplate, buildOpen); }
