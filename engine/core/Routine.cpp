/*
 * Passes control between nested coroutines and records what a suspended one waits for. Awaiting a
 * Routine jumps straight into its frame and notes that frame as the leaf of the shared
 * RoutineState; when it ends, FinalAwaiter makes the awaiting routine the leaf again and resumes
 * it. The wait functions build a WaitAwaiter, which writes its kind, start frame and deadline or
 * condition into that state for the engine to check.
 */
#include "engine/core/Routine.h"

#include <cassert>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_h) m_h.destroy();
        m_h = o.m_h;
        o.m_h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_h) m_h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(CoHandle parent) noexcept {
    // The nested routine takes over its parent's state, so a wait at whatever depth is recorded in
    // the one RoutineState of the started routine.
    RoutineState* s = parent.promise().state;
    m_h.promise().state = s;
    m_h.promise().continuation = parent;
    if (s) s->leaf = m_h;
    return m_h;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    auto cont = h.promise().continuation;
    if (cont) {
        // The leaf moves back before the jump; left as it was, the next resume would hit a
        // coroutine already at its end.
        if (h.promise().state) h.promise().state->leaf = cont;
        return cont;
    }
    // Nothing awaits a started routine, so control returns to whoever resumed it.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Routines are our own code and must not throw; an escaped exception is a bug.
    try {
        // Rethrown only to learn the exception's type for the log.
        throw;
    } catch (const std::exception& e) {
        log::error("exception escaped a routine: ", e.what());
    } catch (...) {
        log::error("exception escaped a routine");
    }
    std::terminate();
}

bool WaitAwaiter::await_ready() const noexcept {
    switch (kind) {
        case WaitKind::Until:
            return condition && condition();
        case WaitKind::OtherRoutine: {
            auto o = other.lock();
            // An expired record counts as ended, so waiting on an empty handle goes on at once.
            return !o || o->finished();
        }
        default:
            return false;
    }
}

void WaitAwaiter::await_suspend(Routine::CoHandle h) {
    RoutineState* s = h.promise().state;
    assert(s && "a wait outside a started routine");
    Engine& e = Engine::current();
    s->leaf = h;
    s->wait = kind;
    s->waitFrame = e.time().frameCount;
    s->waitInEndPass = e.inEndOfFramePass();
    // Drops what the previous wait left, including objects its condition captured.
    s->condition = {};
    s->other.reset();
    switch (kind) {
        case WaitKind::ScaledSeconds:
            // A wait of 2.5 begun at scaled time 10 ends at 12.5.
            s->waitUntil = e.time().time + seconds;
            break;
        case WaitKind::UnscaledSeconds:
            s->waitUntil = e.time().unscaledTime + seconds;
            break;
        case WaitKind::Until:
            s->condition = condition;
            break;
        case WaitKind::OtherRoutine:
            s->other = other;
            break;
        default:
            break;
    }
}

namespace {
WaitAwaiter makeWait(WaitKind kind, double seconds = 0, std::function<bool()> condition = {}) {
    WaitAwaiter w;
    w.kind = kind;
    w.seconds = seconds;
    w.condition = std::move(condition);
    return w;
}
}  // namespace

WaitAwaiter nextFrame() { return makeWait(WaitKind::NextFrame); }
WaitAwaiter endOfFrame() { return makeWait(WaitKind::EndOfFrame); }
WaitAwaiter waitSeconds(double seconds) { return makeWait(WaitKind::ScaledSeconds, seconds); }
WaitAwaiter waitRealSeconds(double seconds) { return makeWait(WaitKind::UnscaledSeconds, seconds); }
WaitAwaiter waitUntil(std::function<bool()> condition) { return makeWait(WaitKind::Until, 0, std::move(condition)); }
WaitAwaiter waitWhile(std::function<bool()> condition) {
    return makeWait(WaitKind::Until, 0, [c = std::move(condition)] { return !c(); });
}
WaitAwaiter waitFor(const RoutineHandle& other) {
    WaitAwaiter w = makeWait(WaitKind::OtherRoutine);
    if (auto s = other.lock()) w.other = s;
    return w;
}

}  // namespace eng
