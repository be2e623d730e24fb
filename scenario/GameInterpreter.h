#pragma once

#include "engine/core/Component.h"

// Runs one chapter at a time on the story page.
class GameInterpreter final : public eng::Component {
public:
    ENG_COMPONENT(GameInterpreter)

    // Auto mode moves on without a touch; skip mode types everything at once.
    bool autoMode = false;
    bool forwardMode = false;

    bool isMsgAuto() const { return autoMode; }
    bool isMsgForward() const { return forwardMode; }
};
