#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "home/ManagerPopups.h"
#include "scenario/roles/CharmPointGate.h"

namespace eng {
class Object;
}

// The charm-point gate.
class motedoMission_manager final : public eng::Component, public ManagerPopups, public CharmPointGate {
public:
    ENG_COMPONENT(motedoMission_manager)

    // Made on first use as a persistent object "motedoMission_manager".
    static motedoMission_manager* GetInstance();
    static motedoMission_manager* instance();

    // The gate, once made.
    eng::Handle<eng::Object> motedo_popUp;

    // Hides the gate when it exists.
    void pop_close();
    void closeManagerPopups() override { pop_close(); }
    // Shows the gate under ui_parent; its template and content are not built
    // yet, so this only logs.
    void showMotedo_start(eng::Object* ui_parent, bool playAnimation) override;
};
