#pragma once

#include "engine/core/Engine.h"

// The step counters of the one-time tutorials. A step shows when its
// counter holds the value the step expects and then raises it, so each step
// runs once per run of the application. Nothing stores them: they are 0
// whenever the application starts, and they live in the running engine, so
// a test's fresh engine starts them at 0 too.
class TutorialStates final : public eng::EngineService {
public:
    explicit TutorialStates(eng::Engine&) {}

    static TutorialStates& of(eng::Engine& engine) { return engine.service<TutorialStates>(); }
    static TutorialStates& current() { return of(eng::Engine::current()); }

    int ff1 = 0;           // social-network timeline
    int tt1 = 0;           // chat
    int ticket1 = 0;       // story-ticket window
    int evidence1 = 0;     // evidence box in the prologue
    int searchroom1 = 0;   // room search
    int memo1 = 0;         // memo in the prologue
    int charaselect1 = 0;  // culprit selection
    int select1 = 0;       // deduction choice window
    int motedo1 = 0;       // charm-point gate
    int gift1 = 0;         // gift box
    int epClear1 = 0;      // first episode cleared
};
