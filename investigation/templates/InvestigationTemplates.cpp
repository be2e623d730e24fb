#include "investigation/templates/InvestigationTemplates.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "investigation/MurkleStartOpen.h"
#include "scenario/GameInterpreter.h"
#include "shell/templates/TemplateParts.h"

namespace {

using eng::Object;
using template_parts::filling;
using template_parts::Touches;

constexpr eng::Color kSplashShade{0, 0, 0, 0.85f};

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

}  // namespace

void buildInvestigationModes(Object& modeLayer, GameInterpreter& interpreter) {
    interpreter.murkleStartObj = buildSplash(modeLayer, interpreter)->getComponent<MurkleStartOpen>();
}
