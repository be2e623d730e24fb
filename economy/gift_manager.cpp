#include "economy/gift_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "shell/popUP_setting.h"

gift_manager* gift_manager::GetInstance() { return eng::singleton<gift_manager>("gift_manager"); }

gift_manager* gift_manager::instance() { return eng::existingSingleton<gift_manager>(); }

void gift_manager::pop_close() {
    for (const auto* dialog : {&giftBox_popUp, &giftInfo_popUp}) {
        eng::Object* o = dialog->get();
        if (!o) continue;
        if (auto* s = o->getComponent<popUP_setting>())
            s->closePOPUP(false);
        else
            o->setActive(false);
    }
}
