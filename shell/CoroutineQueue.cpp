/*
 * Drains a queue of routines through one loop routine on the owner, which takes an entry, starts
 * it and waits for its end before it looks at the queue again. The queue object and the loop share
 * State, and both look the owner up through its handle before they use it.
 */
#include "shell/CoroutineQueue.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

CoroutineQueue::CoroutineQueue(eng::Component& aCoroutineOwner) : m_state(std::make_shared<State>()) {
    m_state->m_Owner = eng::Handle<eng::Component>(&aCoroutineOwner);
}

CoroutineQueue::~CoroutineQueue() { StopLoop(); }

void CoroutineQueue::EnqueueAction(eng::Routine aAction) { m_state->actions.push_back(std::move(aAction)); }

void CoroutineQueue::EnqueueWait(float aWaitTime) { m_state->actions.push_back(wait(aWaitTime)); }

eng::Routine CoroutineQueue::wait(float seconds) { co_await eng::waitSeconds(seconds); }

void CoroutineQueue::StartLoop() {
    m_state->isWorking = true;
    eng::Component* owner = m_state->m_Owner.get();
    if (!owner) {
        eng::log::warn("routine queue: its owner is gone; nothing runs");
        return;
    }
    // The loop gets the shared state and not this object, so its frame never refers to a queue
    // that may be gone.
    m_InternalCoroutine = owner->startRoutine(process(m_state));
}

void CoroutineQueue::StopLoop() {
    if (eng::Component* owner = m_state->m_Owner.get()) {
        if (m_InternalCoroutine.running()) owner->stopRoutine(m_InternalCoroutine);
    }
    m_InternalCoroutine.reset();
}

eng::Routine CoroutineQueue::process(std::shared_ptr<State> state) {
    while (!state->actions.empty()) {
        eng::Routine next = std::move(state->actions.front());
        // The entry has left the deque before it starts, so work it enqueues while running is
        // found by the next check of the loop.
        state->actions.pop_front();
        eng::Component* owner = state->m_Owner.get();
        if (!owner) co_return;
        // A routine of its own, so that stopping the loop leaves it running.
        const eng::RoutineHandle running = owner->startRoutine(std::move(next));
        co_await eng::waitFor(running);
    }
    state->isWorking = false;
}
