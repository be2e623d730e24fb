#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Stand-in for the economy layer's shop pop-up service, which fills it in.
class shopPOPUPmanager final : public eng::Component {
public:
    ENG_COMPONENT(shopPOPUPmanager)

    // Made on first use as a persistent object "shopPOPUPmanager".
    static shopPOPUPmanager* GetInstance();
    static shopPOPUPmanager* instance();

    // The pop-up for a lack of stamina; its template and the player's coins
    // come with the economy layer, so this is left out here.
    eng::Routine start_purchase(bool isEnough);
};
