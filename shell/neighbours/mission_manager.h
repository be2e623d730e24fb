#pragma once

#include "engine/core/Component.h"

// Stand-in for the economy layer's mission service, which fills it in.
class mission_manager final : public eng::Component {
public:
    ENG_COMPONENT(mission_manager)

    // Made on first use as a persistent object "mission_manager".
    static mission_manager* GetInstance();
    static mission_manager* instance();

    // Reloads the missions from the server and opens the mission pop-up; the
    // mission list operation and the pop-up come with the economy layer, so
    // this is left out here.
    void OpenMissionPOPUP();
};
