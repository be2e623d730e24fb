#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

class Component;
struct RoutineState;

// What a suspended routine waits for; checked by the engine once per frame.
enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, UnscaledSeconds, Until, OtherRoutine };

// A coroutine owned by the component that starts it. Created suspended; runs
// at once up to its first wait when started, or when awaited by another routine
// (then it runs as a nested step whose waits pass through the awaiting routine).
// Write routines as member or free functions taking parameters by value.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(m_h); }
    CoHandle release() {
        CoHandle h = m_h;
        m_h = {};
        return h;
    }

    // co_await on a Routine: run it nested, resume when it ends. Await only
    // routines of the same owner (or free routines that take handles): a
    // member routine of another object, once it suspends, belongs to this
    // routine's owner and outlives its own object, whose `this` it still
    // uses. Start such a routine on its own object and waitFor its handle.
    bool await_ready() const noexcept { return !m_h || m_h.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(CoHandle h) : m_h(h) {}
    CoHandle m_h;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// The engine's record of a started routine.
struct RoutineState {
    uint64_t id = 0;
    Routine::CoHandle top;            // the started routine; this record owns its frame
    std::coroutine_handle<> leaf;     // the innermost nested routine, the one to resume
    Component* owner = nullptr;
    std::shared_ptr<struct LifeToken> ownerToken;

    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;           // frame in which the wait began
    bool waitInEndPass = false;       // the wait began during the end-of-frame pass
    double waitUntil = 0;             // for the seconds waits
    std::function<bool()> condition;  // for Until
    std::weak_ptr<RoutineState> other;  // for OtherRoutine

    bool done = false;
    bool running = false;
    bool cancelled = false;

    bool finished() const { return done || cancelled; }
};

// A weak reference to a started routine, used to stop it or wait for it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool running() const {
        auto s = m_state.lock();
        return s && !s->finished();
    }
    explicit operator bool() const { return !m_state.expired(); }
    std::shared_ptr<RoutineState> lock() const { return m_state.lock(); }
    void reset() { m_state.reset(); }

private:
    std::weak_ptr<RoutineState> m_state;
};

// Awaitable waits. Pass a named condition: g++ 12 destroys the temporaries
// of a co_await operand twice, so a lambda written inside the co_await is
// freed twice once it captures anything that owns memory (scripts/check-coawait
// refuses it).
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> other;

    bool await_ready() const noexcept;
    void await_suspend(Routine::CoHandle h);
    void await_resume() const noexcept {}
};

// Resume on the next frame, after the updates.
WaitAwaiter nextFrame();
// Resume at the end of this frame, after the late updates.
WaitAwaiter endOfFrame();
// Resume once this many scaled seconds have passed (at least one frame later).
WaitAwaiter waitSeconds(double seconds);
// The same on the unscaled real-time clock.
WaitAwaiter waitRealSeconds(double seconds);
// Go on at once when the condition already holds; otherwise check it once per
// frame and resume on the first frame on which it holds (the same as looping
// over nextFrame while it does not).
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
// Go on at once when the other routine has ended (or was stopped); otherwise
// check once per frame.
WaitAwaiter waitFor(const RoutineHandle& other);

}  // namespace eng
