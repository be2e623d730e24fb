#pragma once

#include <deque>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

// Runs queued routines one after another on an owner component, each to its
// end before the next begins. Entries are routines not yet started; nothing
// runs until StartLoop. The routines live and die with the owner: when its
// object is deactivated or destroyed they end, the loop included.
class CoroutineQueue {
public:
    explicit CoroutineQueue(eng::Component& aCoroutineOwner);
    // Stops the loop; an entry it already started runs on to its end.
    ~CoroutineQueue();
    CoroutineQueue(const CoroutineQueue&) = delete;
    CoroutineQueue& operator=(const CoroutineQueue&) = delete;

    void EnqueueAction(eng::Routine aAction);
    // An entry that waits that many seconds of game time.
    void EnqueueWait(float aWaitTime);
    // Runs the queue until it finds it empty. Not to be called while the queue
    // is working: a second loop would run entries side by side.
    void StartLoop();
    // Stops taking entries. The ones not yet taken stay queued; one already
    // started runs to its own end.
    void StopLoop();
    bool isDone() const { return !m_state->isWorking; }

    bool isWorking() const { return m_state->isWorking; }
    size_t pendingCount() const { return m_state->actions.size(); }

private:
    // Shared with the loop routine, which may outlast a frame of this object.
    struct State {
        bool isWorking = false;
        eng::Handle<eng::Component> m_Owner;
        std::deque<eng::Routine> actions;
    };
    static eng::Routine process(std::shared_ptr<State> state);
    static eng::Routine wait(float seconds);

    std::shared_ptr<State> m_state;
    eng::RoutineHandle m_InternalCoroutine;
};
