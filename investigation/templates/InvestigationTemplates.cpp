#include "investigation/templates/InvestigationTemplates.h"

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "investigation/MurkleStartOpen.h"
#include "investigation/WindowMurkleSelect.h"
#include "scenario/GameInterpreter.h"
#include "scenario/modes/DataModeSelect.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using template_parts::element;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kSplashShade{0, 0, 0, 0.85f};
constexpr eng::Color kPanel{0.10f, 0.07f, 0.13f, 0.92f};
constexpr eng::Color kPanelEdge{0.93f, 0.47f, 0.66f, 1};
constexpr eng::Color kLine{0.93f, 0.47f, 0.66f, 0.28f};
constexpr eng::Color kConfirm{0.62f, 0.22f, 0.42f, 1};
constexpr eng::Color kTitleColor{1, 0.86f, 0.93f, 1};

template <class T>
std::function<void()> on(T* target, void (T::*op)()) {
    const eng::Handle<T> h(target);
    return [h, op] {
        if (T* t = h.get()) (t->*op)();
    };
}

// A panel with a thin bright rim.
Object* panel(Object& parent, const char* name, eng::Vec2 size, eng::Vec2 position) {
    Object* rim = element(parent, name, size, position);
    template_parts::image(*rim, kPanelEdge, Touches::Catch);
    Object* inner = element(*rim, "panel", {size.x - 6, size.y - 6});
    template_parts::image(*inner, kPanel, Touches::PassThrough);
    return rim;
}

Object* buildSplash(Object& layer, GameInterpreter& interpreter) {
    Object* root = filling(layer, kMurkleStartName);
    eng::Image* shade = template_parts::image(*root, kSplashShade, Touches::Catch);
    auto* splash = root->addComponent<MurkleStartOpen>();
    auto* button = root->addComponent<eng::Button>();
    button->targetGraphic = shade;
    const eng::Handle<MurkleStartOpen> target(splash);
    button->onClick.add([target] {
        if (MurkleStartOpen* s = target.get()) s->Close();
    });
    auto* picture = filling(*root, "img")->addComponent<eng::Image>();
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    splash->img = picture;
    splash->interpreter = &interpreter;
    root->setActive(false);
    return root;
}

// The choice window over the lower half of the stage, above the footer: the
// title, the drum of answers behind a centre line and the confirm control.
Object* buildSelectWindow(Object& layer, GameInterpreter& interpreter) {
    Object* holder = filling(layer, kSelectModeName);
    auto* window = holder->addComponent<WindowMurkleSelect>();
    // The root's local y is the slide-in offset; the panel rests below the stage's middle.
    Object* root = filling(*holder, "root");
    window->rootObj = root;
    Object* box = panel(*root, "box", {660, 450}, {0, -255});

    Object* title = element(*box, "title", {600, 64}, {0, 172});
    window->title = template_parts::text(*title, "", 34, eng::Alignment::MiddleCenter, kTitleColor);

    Object* view = element(*box, "scroll", {600, 3 * WindowMurkleSelect::kRowHeight}, {0, 8});
    template_parts::image(*view, eng::Color::clear(), Touches::Catch);
    view->addComponent<eng::RectMask2D>();
    Object* line = element(*view, "choiceLine", {600, WindowMurkleSelect::kRowHeight});
    template_parts::image(*line, kLine, Touches::PassThrough);
    window->choiceLine = line;
    Object* content = element(*view, "content", {600, WindowMurkleSelect::kRowHeight});
    auto* scroll = view->addComponent<eng::ScrollRect>();
    scroll->content = content->getComponent<eng::RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
    scroll->inertia = false;
    window->scrollField = content->getComponent<eng::RectTransform>();
    window->scorllRect = scroll;
    Object* texts = filling(*content, "objTexts");
    window->objTexts = texts;
    for (size_t i = 0; i < DataModeSelect::kMaxAnswers; ++i) {
        Object* row = element(*texts, "row" + std::to_string(i), {580, WindowMurkleSelect::kRowHeight},
                              {0, -WindowMurkleSelect::CentreY(int(i))});
        template_parts::text(*row, "", 40, eng::Alignment::MiddleCenter);
    }

    eng::shapes::ButtonShape confirm = eng::shapes::makeButton(*box, "select_confirm", "確定", kConfirm);
    auto* confirmRect = confirm.root->getComponent<eng::RectTransform>();
    confirmRect->sizeDelta = {280, 70};
    confirmRect->setAnchoredPosition({0, -168});
    confirm.label->fontSize = 32;
    confirm.button->onClick.add(on(window, &WindowMurkleSelect::ComfirmSelect));

    Object* marker = element(*box, "tutorialObj", {70, 70}, {190, -168});
    template_parts::text(*marker, "◀", 48, eng::Alignment::MiddleCenter, kPanelEdge);
    marker->setActive(false);
    window->tutorialObj = marker;

    window->interpreter = &interpreter;
    window->gameBG = interpreter.gameBG;
    root->setLocalPosition({0, WindowMurkleSelect::kHiddenY, 0});
    root->setActive(false);
    return holder;
}

}  // namespace

void buildInvestigationModes(Object& modeLayer, GameInterpreter& interpreter) {
    interpreter.selectModeObj = buildSelectWindow(modeLayer, interpreter)->getComponent<WindowMurkleSelect>();
    interpreter.murkleStartObj = buildSplash(modeLayer, interpreter)->getComponent<MurkleStartOpen>();
}
