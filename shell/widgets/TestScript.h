#pragma once

#include "engine/core/Component.h"

// A developer button that opens the feature window "WindowPopupHunt" by name.
class TestScript final : public eng::Component {
public:
    ENG_COMPONENT(TestScript)

    static constexpr const char* kWindow = "WindowPopupHunt";

    void BtnShowPopup();
};
