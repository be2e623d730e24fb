#pragma once

#include "engine/core/Engine.h"

// The step clock: once per frame, the number of whole 16 ms steps in the
// frame's scaled time plus the remainder carried from the frames before.
// Typewriters and overlay fades advance that many steps, so their speed does
// not depend on the frame rate.
//
// It counts in the input phase, before any update, so every reader in a frame
// sees the same count. It is made on first use (the player status makes it
// when it is placed) and counts in every scene from the next frame on; until
// its first count there is one step per frame.
class StepClock final : public eng::EngineService {
public:
    // One step, in seconds.
    static constexpr float kStep = 0.016f;

    explicit StepClock(eng::Engine& engine) : m_engine(engine) {}

    static StepClock& of(eng::Engine& engine) { return engine.service<StepClock>(); }
    // The running engine's clock.
    static StepClock& instance() { return of(eng::Engine::current()); }

    // Steps to run in this frame.
    int updateTimes() const { return m_updateTimes; }
    // This frame's scaled seconds plus the carried remainder.
    float totalDeltatime() const { return m_totalDeltatime; }
    // What was left over after the whole steps of this frame.
    float leftDeltatime() const { return m_leftDeltatime; }
    // A chapter start drops the remainder, so the first frame of a chapter
    // does not run steps owed to the frames before it.
    void setLeftDeltatime(float seconds) { m_leftDeltatime = seconds < 0 ? 0 : seconds; }

    void beginFrame() override;

private:
    eng::Engine& m_engine;
    int m_updateTimes = 1;
    float m_totalDeltatime = 0;
    float m_leftDeltatime = 0;
};
