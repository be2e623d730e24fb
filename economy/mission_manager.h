#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "home/roles/MissionList.h"
#include "server/records/CollectionRecords.h"

// The mission service. The mission pop-up, its rows and the rewards are not
// built yet: opening reloads the missions from the server and stops there.
class mission_manager final : public eng::Component, public MissionList {
public:
    ENG_COMPONENT(mission_manager)

    // Made on first use as a persistent object "mission_manager", with an empty list.
    static mission_manager* GetInstance();
    static mission_manager* instance();

    mission_manager() = default;
    // A copy starts with no list.
    mission_manager(const mission_manager& o) : eng::Component(o) {}

    // The missions of the last reload, in the server's order.
    std::vector<MissionData> missions;

    // Behind the loading overlay: reloads the missions ("GetMissionList").
    void OpenMissionPOPUP();
    void openMission() override { OpenMissionPOPUP(); }

private:
    eng::Routine opening();
};
