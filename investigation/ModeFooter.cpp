/*
 * Creates a mode's footer on demand and caches it in the caller's handle, which later openings
 * reuse.
 */
#include "investigation/ModeFooter.h"

#include "engine/core/Object.h"
#include "scenario/GameInterpreter.h"
#include "scenario/footer_Game_controller.h"

footer_Game_controller* OpenModeFooter(GameInterpreter* interpreter, eng::Handle<eng::Object>& selfFooter,
                                       const std::string& name) {
    if (!selfFooter && interpreter) {
        // A failed creation leaves the handle empty, so the next opening tries again.
        if (footer_Game_controller* made = interpreter->CreateSelfFooter(name)) selfFooter = &made->object();
    }
    eng::Object* footer = selfFooter.get();
    if (!footer) return nullptr;
    footer->setAsLastSibling();
    footer->setActive(true);
    return footer->getComponent<footer_Game_controller>();
}
