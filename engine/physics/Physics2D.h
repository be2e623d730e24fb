#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxTrigger2D.h"

namespace eng {

// Steps the 2D box triggers on a fixed step fed by the scaled frame time, at
// the start of each frame (before the updates), and tells the listeners of
// each step's contacts. A frame longer than one step runs several steps; one
// shorter than a step may run none. Made by the first trigger that takes part.
class Physics2D final : public EngineService {
public:
    static constexpr double kFixedStep = 0.02;
    // A very long frame (the application was paused) runs at most this many
    // steps; the rest of its time is dropped rather than replayed in a burst.
    static constexpr int kMaxStepsPerFrame = 16;

    explicit Physics2D(Engine& engine) : m_engine(engine) {}

    void beginFrame() override;
    uint64_t stepCount() const { return m_steps; }

    // A trigger that has become enabled; kept until it is gone.
    void add(BoxTrigger2D& trigger);

private:
    struct Contact {
        Handle<BoxTrigger2D> a;
        Handle<BoxTrigger2D> b;
        bool same(const Contact& o) const {
            return (a.sameTarget(o.a) && b.sameTarget(o.b)) || (a.sameTarget(o.b) && b.sameTarget(o.a));
        }
    };
    enum class Phase { Enter, Stay, Exit };

    void step();
    static void tell(const Handle<BoxTrigger2D>& self, const Handle<BoxTrigger2D>& other, Phase phase);

    Engine& m_engine;
    double m_accumulated = 0;
    uint64_t m_steps = 0;
    std::vector<Handle<BoxTrigger2D>> m_triggers;
    std::vector<Contact> m_contacts;
};

}  // namespace eng
