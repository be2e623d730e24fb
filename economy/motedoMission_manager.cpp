#include "economy/motedoMission_manager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

motedoMission_manager* motedoMission_manager::GetInstance() {
    return eng::singleton<motedoMission_manager>("motedoMission_manager");
}

motedoMission_manager* motedoMission_manager::instance() { return eng::existingSingleton<motedoMission_manager>(); }

void motedoMission_manager::pop_close() {
    if (eng::Object* gate = motedo_popUp.get()) gate->setActive(false);
}

void motedoMission_manager::showMotedo_start(eng::Object*, bool) {
    eng::log::warn("charm-point gate: not available yet");
}
