/*
 * Builds the monologue overlay, wires taps on the text box through to the mask and stores the
 * parts in the mode. The text's state is sampled at the press and used at the click that follows.
 */
#include "investigation/templates/MonologueTemplate.h"

#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "investigation/ModeMurkleBase.h"
#include "scenario/GameInterpreter.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"
#include "shell/templates/TemplateParts.h"

GameMessageMini* buildMonologueScreen(eng::Object& root, GameInterpreter& interpreter, ModeMurkleBase& mode) {
    eng::Object* os = template_parts::filling(root, "OSScreen");
    eng::Image* mask = template_parts::image(*os, {0, 0, 0, 0}, template_parts::Touches::Catch);
    eng::Button* maskButton = mask->object().addComponent<eng::Button>();
    maskButton->targetGraphic = mask;
    eng::Object* box = buildMiniMessageBox(*os, {640, 260});
    box->getComponent<eng::RectTransform>()->setAnchoredPosition({0, -200});
    auto* typewriter = box->getComponent<GameMessageMini>();
    typewriter->interpreter = &interpreter;
    // If the box has no touch area or no button on it, only the forwarding is left out; the screen
    // is still complete.
    if (eng::Object* area = box->findChild("touchArea")) {
        if (eng::Button* press = area->getComponent<eng::Button>()) {
            // Judged at the press, so the tap that finishes the typing does not also end the monologue.
            auto typedOut = std::make_shared<bool>(false);
            const eng::Handle<GameMessageMini> text(typewriter);
            press->onPress.add([text, typedOut] {
                // A typewriter that is gone counts as not typed out, so nothing is forwarded.
                const GameMessageMini* t = text.get();
                *typedOut = t && !t->isBusy();
            });
            const eng::Handle<eng::Button> onMask(maskButton);
            press->onClick.add([onMask, typedOut] {
                eng::Button* m = onMask.get();
                // Reading the flag also clears it, so one press forwards at most one click. A
                // press during typing stores false and its click stops here; the next press, with
                // the text out, stores true and its click reaches the mask.
                if (m && std::exchange(*typedOut, false)) m->click();
            });
        }
    }
    mode.osMessage = typewriter;
    mode.osText = typewriter->windowMsg;
    mode.osMask = mask;
    mode.osScreen = os;
    os->setActive(false);
    return typewriter;
}
