#pragma once

#include "engine/core/Engine.h"

// The keyboard keys the story page reads: Return (leave a block, show the
// rest of a message, stop auto and skip) and Shift (type fast while held).
// The engine's input knows touches and the back key only; a window backend
// or a script feeds these. Like the back key, a Return press is seen only
// during the frame after it was fed.
class ScenarioKeys final : public eng::EngineService {
public:
    explicit ScenarioKeys(eng::Engine&) {}

    static ScenarioKeys& of(eng::Engine& engine) { return engine.service<ScenarioKeys>(); }
    static ScenarioKeys& current() { return of(eng::Engine::current()); }

    // Feeding.
    void pressReturn() { m_pendingReturn = true; }
    void setShiftHeld(bool held) { m_shift = held; }

    // Reading.
    bool returnDown() const { return m_returnDown; }
    bool shiftHeld() const { return m_shift; }

    void beginFrame() override {
        m_returnDown = m_pendingReturn;
        m_pendingReturn = false;
    }

private:
    bool m_pendingReturn = false;
    bool m_returnDown = false;
    bool m_shift = false;
};
