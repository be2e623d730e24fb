#pragma once

#include "engine/core/Component.h"

// The persistent host of routines: a routine started here instead of on a
// page, dialog or scene object goes on after that page hides or that scene is
// unloaded. Start one with CoroutineHub::GetInstance()->startRoutine(...).
class CoroutineHub final : public eng::Component {
public:
    ENG_COMPONENT(CoroutineHub)

    // The hub, made on first use as a persistent object "CoroutineHub".
    static CoroutineHub* GetInstance();
    // The hub if one was made; never makes one.
    static CoroutineHub* instance();

    // True while the hub's object is alive and the hub is enabled.
    bool IsRunning() const;
};
