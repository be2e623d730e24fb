/*
 * Exercises coroutine routines owned by components: how they start, wait, nest, finish and get
 * cancelled, and what scene loads do to them and to their owners. The tests build a Harness for
 * the engine first, then an object with a component whose coroutine methods append texts to an
 * event list. Most texts carry the frame number, so comparing the list checks order and timing
 * together. Frames pass through h.step(), and the count reads 0 before the first one. Counter and
 * Guard show whether the locals of a suspended routine were freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

namespace {

struct Counter {
    int made = 0;
    int destroyed = 0;
};

// Counts how many routine locals were made and destroyed, so cancellation shows.
struct Guard {
    Counter* c;
    // Counting starts here, when the routine's body reaches its Guard, not when the routine object
    // is made.
    explicit Guard(Counter* c_) : c(c_) { ++c->made; }
    ~Guard() { ++c->destroyed; }
};

struct Host : Component {
    ENG_COMPONENT(Host)
    std::vector<std::string> events;
    // Read when an event is recorded, so the number in a text is the frame in which that line of
    // the routine ran.
    uint64_t frame() const { return engine().time().frameCount; }

    // Records one tick per frame and then an end. Started at frame 0 with n = 2 it gives tick0,
    // tick1, end2. The Guard lives in the coroutine's frame, so its destructor runs both when the
    // body finishes and when the suspended routine is destroyed early.
    Routine ticks(Counter* c, int n) {
        Guard g(c);
        for (int i = 0; i < n; ++i) {
            events.push_back("tick" + std::to_string(frame()));
            co_await nextFrame();
        }
        events.push_back("end" + std::to_string(frame()));
    }
    Routine child(std::string name) {
        events.push_back(name + "-in");
        co_await nextFrame();
        events.push_back(name + "-out" + std::to_string(frame()));
    }
    // Awaiting a child suspends the parent until the child's body has ended. The parent then goes
    // on in that same frame, which is why p-mid carries the same number as c1-out.
    Routine parent() {
        events.push_back("p-start");
        co_await child("c1");
        events.push_back("p-mid" + std::to_string(frame()));
        co_await child("c2");
        events.push_back("p-end" + std::to_string(frame()));
    }
    Routine seconds(double s, bool real) {
        if (real)
            co_await waitRealSeconds(s);
        else
            co_await waitSeconds(s);
        events.push_back("woke" + std::to_string(frame()));
    }
    // Takes a pointer so that the test can change the flag while the routine is suspended; the
    // flag must exist for as long as the wait is polled.
    Routine until(bool* flag) {
        auto raised = [flag] { return *flag; };
        co_await waitUntil(raised);
        events.push_back("until" + std::to_string(frame()));
    }
    Routine endOfFrameThenNext() {
        co_await endOfFrame();
        events.push_back("eof" + std::to_string(frame()));
        co_await endOfFrame();
        events.push_back("eof" + std::to_string(frame()));
    }
    // Captures that own memory, as handles and texts do.
    Routine ownedCaptures(std::shared_ptr<int> shared, std::string text) {
        // Kept in the coroutine's frame, so the reference the condition holds to it stays valid
        // while the routine is suspended.
        int polls = 0;
        // The first two polls stop at the count. The third also reads both captures, so a copy
        // that was freed too early would show up here. Forty characters are more than common
        // string implementations store inline, so the text owns heap memory.
        auto third = [shared, text, &polls] { return ++polls >= 3 && *shared == 7 && text.size() == 40; };
        co_await waitUntil(third);
        events.push_back("captures");
    }
    Routine waiter(RoutineHandle other) {
        co_await waitFor(other);
        events.push_back("other-done" + std::to_string(frame()));
    }
};

}  // namespace

TEST(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    Harness h;
    Counter c;
    auto* host = Object::create("h")->addComponent<Host>();
    // startRoutine runs the body up to its first wait before it returns, so tick0 is there without
    // a step.
    host->startRoutine(host->ticks(&c, 2));
    EXPECT_EQ(host->events, (std::vector<std::string>{"tick0"}));
    h.step();
    h.step();
    EXPECT_EQ(host->events, (std::vector<std::string>{"tick0", "tick1", "end2"}));
    EXPECT_EQ(c.destroyed, 1);
    EXPECT_EQ(h.engine().runningRoutineCount(), 0u);
}

TEST(Routines, NestedRoutinesPassTheirWaitsThrough) {
    Harness h;
    auto* host = Object::create("h")->addComponent<Host>();
    host->startRoutine(host->parent());
    // The two children take one frame each, so the parent ends in frame 2 and the third step must
    // add nothing.
    h.step(3);
    EXPECT_EQ(host->events,
              (std::vector<std::string>{"p-start", "c1-in", "c1-out1", "p-mid1", "c2-in", "c2-out2", "p-end2"}));
}

TEST(Routines, WaitTable) {
    struct Case {
        const char* name;
        double seconds;
        bool real;
        double timeScale;
        std::string expect;
    };
    // 10 frames per second; scaled waits follow the time scale, real ones do not.
    const Case cases[] = {
        {"one scaled second", 1.0, false, 1.0, "woke10"},
        {"zero seconds still waits a frame", 0.0, false, 1.0, "woke1"},
        {"scaled second at half speed", 1.0, false, 0.5, "woke20"},
        {"real second at half speed", 1.0, true, 0.5, "woke10"},
        {"scaled second when paused never wakes", 1.0, false, 0.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine whose frames last 0.1 s, so one second is 10 frames, or 20
        // when time runs at half speed.
        Harness h(0.1);
        h.engine().setTimeScale(c.timeScale);
        auto* host = Object::create("h")->addComponent<Host>();
        host->startRoutine(host->seconds(c.seconds, c.real));
        // Thirty frames go well past the slowest case that wakes, at frame 20, so an empty list
        // means that the wait did not end.
        h.step(30);
        // front() on an empty vector is undefined, so a routine that has not woken is compared as
        // an empty text.
        EXPECT_EQ(host->events.empty() ? std::string() : host->events.front(), c.expect);
    }
}

TEST(Routines, UntilChecksOncePerFrameAndGoesOnAtOnceWhenAlreadyTrue) {
    Harness h;
    auto* host = Object::create("h")->addComponent<Host>();
    bool flag = true;
    host->startRoutine(host->until(&flag));
    EXPECT_EQ(host->events, (std::vector<std::string>{"until0"}));
    flag = false;
    host->events.clear();
    host->startRoutine(host->until(&flag));
    // The flag is false in frames 1 to 3 and raised before frame 4, which gives until4.
    h.step(3);
    EXPECT_TRUE(host->events.empty());
    flag = true;
    h.step();
    EXPECT_EQ(host->events, (std::vector<std::string>{"until4"}));
}

TEST(Routines, ConditionsWithOwningCapturesAreFreedOnce) {
    Harness h;
    auto* host = Object::create("h")->addComponent<Host>();
    auto shared = std::make_shared<int>(7);
    host->startRoutine(host->ownedCaptures(shared, std::string(40, 'x')));
    h.step(4);
    ASSERT_EQ(host->events, (std::vector<std::string>{"captures"}));
    // The coroutine's parameter and the condition's capture each held a share. A count of 1 leaves
    // just the test's own pointer; a higher count would mean a leaked copy.
    EXPECT_EQ(shared.use_count(), 1) << "every copy the wait made is gone";
}

TEST(Routines, EndOfFrameWaitsResumeInTheSameFrameThenTheNext) {
    Harness h;
    auto* host = Object::create("h")->addComponent<Host>();
    // Moves to frame 1 first, so the routine starts between frames and its first end of frame is
    // that of frame 2. The second wait begins during that same end of frame and must hold until
    // frame 3.
    h.step();
    host->startRoutine(host->endOfFrameThenNext());
    h.step();
    h.step();
    EXPECT_EQ(host->events, (std::vector<std::string>{"eof2", "eof3"}));
}

TEST(Routines, WaitForAnotherRoutineEnd) {
    Harness h;
    Counter c;
    auto* host = Object::create("h")->addComponent<Host>();
    RoutineHandle t = host->startRoutine(host->ticks(&c, 2));
    // Started after the routine it waits for, and this order matters: ticks ends in frame 2, and
    // the waiter, being later in the list, is looked at after that.
    host->startRoutine(host->waiter(t));
    h.step(4);
    EXPECT_EQ(host->events.back(), "other-done2") << "a waiter later in the list sees the end in the same frame";
}

TEST(Routines, DeactivatingOrDestroyingTheOwnerEndsThemWhereTheyStand) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        Harness h;
        Counter c;
        Object* o = Object::create("h");
        auto* host = o->addComponent<Host>();
        // A hundred ticks outlast the test by far, so a destroyed Guard can come from cancellation
        // alone.
        host->startRoutine(host->ticks(&c, 100));
        h.step(2);
        // Taken before the owner changes, to compare with the count after reactivation. The host
        // is not read again in the destroy case.
        const size_t seen = host->events.size();
        if (destroy)
            o->destroy();
        else
            o->setActive(false);
        h.step();
        EXPECT_EQ(c.destroyed, 1) << "the routine's locals were destroyed";
        EXPECT_EQ(h.engine().runningRoutineCount(), 0u);
        if (!destroy) {
            o->setActive(true);
            h.step(3);
            EXPECT_EQ(host->events.size(), seen) << "nothing resumes after reactivation";
        }
    }
}

TEST(Routines, DisablingOnlyTheComponentKeepsThemRunning) {
    Harness h;
    Counter c;
    auto* host = Object::create("h")->addComponent<Host>();
    host->startRoutine(host->ticks(&c, 3));
    host->setEnabled(false);
    // Ticks fall in frames 0, 1 and 2 and the end in frame 3, the same as for an enabled
    // component.
    h.step(3);
    EXPECT_EQ(host->events.back(), "end3");
}

TEST(Routines, StopByHandleAndStartOnInactiveObjectIsRefused) {
    Harness h;
    Counter c;
    Object* o = Object::create("h");
    auto* host = o->addComponent<Host>();
    RoutineHandle r = host->startRoutine(host->ticks(&c, 10));
    EXPECT_TRUE(r.running());
    host->stopRoutine(r);
    EXPECT_FALSE(r.running());
    // No step lies between the stop and this check, so stopRoutine itself must free the routine's
    // locals.
    EXPECT_EQ(c.destroyed, 1);
    o->setActive(false);
    // Calling ticks just creates the routine; its body, Guard included, would start within
    // startRoutine. The refusal therefore leaves made at 1 from the first routine.
    RoutineHandle refused = host->startRoutine(host->ticks(&c, 10));
    EXPECT_FALSE(refused.running());
    EXPECT_EQ(c.made, 1) << "a refused routine never runs";
}

namespace {
// Deactivates its own object in the middle of a step, which asks the engine to cancel a routine
// that is executing at that moment.
struct SelfStopper : Component {
    ENG_COMPONENT(SelfStopper)
    int after = 0;
    Routine run() {
        co_await nextFrame();
        object().setActive(false);
        ++after;  // the current step finishes; nothing resumes later
        co_await nextFrame();
        ++after;
    }
};
}  // namespace

TEST(Routines, DeactivatingTheOwnerFromInsideTheRoutineEndsItAtItsNextWait) {
    Harness h;
    auto* s = Object::create("s")->addComponent<SelfStopper>();
    s->startRoutine(s->run());
    // The first step resumes the routine and raises after to 1. The other two would reach the
    // second increment if the routine had survived its wait.
    h.step(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(h.engine().runningRoutineCount(), 0u);
}

TEST(Routines, PersistentOwnersKeepTheirRoutinesAcrossSceneLoads) {
    Harness h;
    h.engine().registerScene("A", [](Engine&) { Object::create("inA"); });
    h.engine().registerScene("B", [](Engine&) { Object::create("inB"); });
    h.engine().loadScene("A");
    // Scene A is entered before the hosts are made, so scene-host belongs to A and goes away with
    // it when B loads.
    h.step();
    Counter kept, lost;
    Object* p = Object::create("keeper");
    p->dontDestroyOnLoad();
    auto* hp = p->addComponent<Host>();
    auto* hs = Object::create("scene-host")->addComponent<Host>();
    hp->startRoutine(hp->ticks(&kept, 100));
    hs->startRoutine(hs->ticks(&lost, 100));
    h.engine().loadScene("B");
    h.step();
    EXPECT_EQ(h.engine().activeSceneName(), "B");
    EXPECT_EQ(lost.destroyed, 1);
    EXPECT_EQ(kept.destroyed, 0);
    h.step(2);
    // Just the keeper's routine is left; the one on scene-host ended with its scene.
    EXPECT_EQ(h.engine().runningRoutineCount(), 1u);
}

TEST(Scenes, BackgroundLoadHoldsActivationAndKeepsPersistentObjects) {
    Harness h;
    h.engine().registerScene("Title", [](Engine&) { Object::create("title-camera"); });
    h.engine().registerScene("MyPage", [](Engine&) { Object::create("home"); });
    std::vector<std::string> loaded;
    h.engine().addSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    h.engine().loadScene("Title");
    h.step();
    Object* keep = Object::create("manager");
    keep->dontDestroyOnLoad();
    // A handle rather than a pointer, because it turns null once the object is destroyed and can
    // still be tested after the scene change.
    Handle<Object> titleObj = h.engine().sceneRoot().findChild("title-camera");
    ASSERT_TRUE(titleObj);
    auto load = h.engine().loadSceneAsync("MyPage");
    load->allowSceneActivation = false;
    // With activation held back, progress stops at 0.9 however many frames pass, and the old scene
    // stays active.
    h.step(10);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(h.engine().activeSceneName(), "Title");
    load->allowSceneActivation = true;
    h.step();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(h.engine().activeSceneName(), "MyPage");
    EXPECT_FALSE(titleObj);
    EXPECT_NE(h.engine().sceneRoot().findChild("home"), nullptr);
    EXPECT_EQ(h.engine().persistentRoot().findChild("manager"), keep);
    // The listener hears plain and background loads alike, once per scene and in the order of
    // entry.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Title", "MyPage"}));
}
