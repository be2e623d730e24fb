#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

// Stand-in for the economy layer's charm-point gate, which fills it in.
class motedoMission_manager final : public eng::Component {
public:
    ENG_COMPONENT(motedoMission_manager)

    // Made on first use as a persistent object "motedoMission_manager".
    static motedoMission_manager* GetInstance();
    static motedoMission_manager* instance();

    // The gate, once made.
    eng::Handle<eng::Object> motedo_popUp;

    // Hides the gate when it exists.
    void pop_close();
    // Shows the gate under ui_parent; its template and content come with the
    // economy layer, so this is left out here.
    void showMotedo_start(eng::Object* ui_parent, bool playAnimation);
};
