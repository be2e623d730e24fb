/*
 * Runs small recording routines through CoroutineQueue, which works its entries off one by one on
 * an owner component, and through CoroutineHub, a host that outlives scene changes. Each routine
 * writes a begin and an end mark into a shared Trace; the tests step the harness frame by frame
 * and compare the marks with the expected order. Queued entries wait for StartLoop, and a loop
 * that has ended or was stopped needs another StartLoop before it takes more.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "shell/CoroutineHub.h"
#include "shell/CoroutineQueue.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

class Owner final : public eng::Component {
public:
    ENG_COMPONENT(Owner)
};

// Records "<name> begin" / "<name> end", with the game time of each, in order.
struct Trace {
    std::vector<std::string> events;
    std::vector<double> times;
    // Keeps the events that start with the prefix, since rfind with position 0 can match at the
    // start alone. The empty default matches every event.
    std::vector<std::string> said(const std::string& prefix = {}) const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Looks up the first matching event and returns the time at the same index; -1 means the event
    // was not recorded, as game times here do not go below zero.
    double timeOf(const std::string& event) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == event) return times[i];
        return -1;
    }
};

void note(const std::shared_ptr<Trace>& t, std::string e) {
    // Both vectors must grow together, because timeOf uses an index into `events` to read `times`.
    t->events.push_back(std::move(e));
    t->times.push_back(eng::Engine::current().time().time);
}

// The parameters are taken by value so that the coroutine frame holds its own copies; references
// to the caller's temporaries would dangle after the first suspension. With frames = 3 the routine
// suspends three times between its marks, with 0 not at all.
eng::Routine entry(std::shared_ptr<Trace> t, std::string name, int frames) {
    note(t, name + " begin");
    for (int i = 0; i < frames; ++i) co_await eng::nextFrame();
    note(t, name + " end");
}

struct QueueTest : ::testing::Test {
    // Members are built in the order declared, so the harness is up before the owner object is
    // created.
    Harness h{0.1};
    Owner* owner = eng::Object::create("owner")->addComponent<Owner>();
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(QueueTest, StartingAnEmptyQueueEndsAtOnce) {
    CoroutineQueue q(*owner);
    EXPECT_TRUE(q.isDone());
    // With nothing queued the loop is over before StartLoop returns; no frame is stepped here.
    q.StartLoop();
    EXPECT_FALSE(q.isWorking());
    EXPECT_TRUE(q.isDone());
}

TEST_F(QueueTest, RunsEntriesOneAfterAnotherIncludingOnesAddedWhileRunning) {
    CoroutineQueue q(*owner);
    q.EnqueueAction(entry(trace, "A", 3));
    q.EnqueueAction(entry(trace, "B", 1));
    EXPECT_TRUE(trace->events.empty()) << "nothing starts before StartLoop";
    q.StartLoop();
    EXPECT_FALSE(q.isDone());
    h.step(1);
    // A needs three frames and has had one, so C joins while the loop is running and is picked up
    // without a second StartLoop.
    q.EnqueueAction(entry(trace, "C", 2));
    ASSERT_TRUE(h.stepUntil([&] { return q.isDone(); }, 50));
    EXPECT_EQ(trace->events, (Strings{"A begin", "A end", "B begin", "B end", "C begin", "C end"}));
}

TEST_F(QueueTest, AnEntryAddedAfterTheLoopEndedWaitsForTheNextStart) {
    CoroutineQueue q(*owner);
    q.EnqueueAction(entry(trace, "A", 1));
    q.StartLoop();
    ASSERT_TRUE(h.stepUntil([&] { return q.isDone(); }, 20));
    // The loop has already ended, and an ended loop does not watch the queue: ten frames pass and
    // B has not begun.
    q.EnqueueAction(entry(trace, "B", 1));
    h.step(10);
    EXPECT_EQ(trace->said("B"), Strings{});
    q.StartLoop();
    ASSERT_TRUE(h.stepUntil([&] { return q.isDone(); }, 20));
    EXPECT_EQ(trace->said("B"), (Strings{"B begin", "B end"}));
}

TEST_F(QueueTest, StopLoopLetsTheRunningEntryFinishAndKeepsTheRest) {
    CoroutineQueue q(*owner);
    q.EnqueueAction(entry(trace, "A", 3));
    q.EnqueueAction(entry(trace, "B", 1));
    q.StartLoop();
    h.step(1);
    // A is suspended in the middle at this point. Stopping does not cut it off but keeps the loop
    // from taking B, which therefore still counts as pending.
    q.StopLoop();
    h.step(20);
    EXPECT_EQ(trace->events, (Strings{"A begin", "A end"}));
    EXPECT_EQ(q.pendingCount(), 1u);

    // The mini-game result adds entries and starts again: the oldest goes first.
    q.EnqueueAction(entry(trace, "C", 1));
    q.StartLoop();
    ASSERT_TRUE(h.stepUntil([&] { return q.isDone(); }, 20));
    EXPECT_EQ(trace->events, (Strings{"A begin", "A end", "B begin", "B end", "C begin", "C end"}));
}

TEST_F(QueueTest, AWaitDelaysTheNextEntryByItsSeconds) {
    CoroutineQueue q(*owner);
    q.EnqueueAction(entry(trace, "A", 1));
    // The wait is an entry in its own right, so its two seconds count from the end of A and not
    // from the moment it was queued.
    q.EnqueueWait(2.0f);
    q.EnqueueAction(entry(trace, "B", 0));
    q.StartLoop();
    ASSERT_TRUE(h.stepUntil([&] { return q.isDone(); }, 100));
    const double gap = trace->timeOf("B begin") - trace->timeOf("A end");
    // The small allowance covers rounding in the summed frame times; the upper bound leaves room
    // for the frames spent passing from entry to entry.
    EXPECT_GE(gap, 2.0 - 1e-9);
    EXPECT_LE(gap, 2.0 + 0.25) << "about two seconds, within the frame steps";
}

TEST_F(QueueTest, EntriesEndWithTheirOwner) {
    CoroutineQueue q(*owner);
    q.EnqueueAction(entry(trace, "A", 5));
    q.EnqueueAction(entry(trace, "B", 1));
    q.StartLoop();
    h.step(1);
    // Deactivating the owner ends its routines in place: A gets no end mark, and the loop has no
    // chance to clear its working flag.
    owner->object().setActive(false);
    h.step(20);
    EXPECT_EQ(trace->events, (Strings{"A begin"}));
    EXPECT_TRUE(q.isWorking()) << "the flag stays as it was";

    owner->object().destroy();
    h.step(1);
    q.StartLoop();  // an owner that is gone runs nothing
    h.step(5);
    EXPECT_EQ(trace->events, (Strings{"A begin"}));
}

TEST_F(QueueTest, DestroyingTheQueueStopsItsLoopOnly) {
    {
        CoroutineQueue q(*owner);
        q.EnqueueAction(entry(trace, "A", 2));
        q.EnqueueAction(entry(trace, "B", 1));
        q.StartLoop();
        h.step(1);
    }
    // The queue is gone while A is still suspended. A runs on the owner, so it finishes, whereas B
    // was still waiting in the queue and goes with it.
    h.step(10);
    EXPECT_EQ(trace->events, (Strings{"A begin", "A end"}));
}

TEST(CoroutineHub, IsOnePersistentHostWhoseRoutinesOutliveTheScene) {
    Harness h(0.1);
    h.engine().registerScene("Title", [](eng::Engine&) {});
    h.engine().registerScene("MyPage", [](eng::Engine&) {});
    h.engine().loadScene("Title");
    h.step(1);

    // instance() merely looks and may return null; GetInstance() makes the hub on first use.
    EXPECT_EQ(CoroutineHub::instance(), nullptr);
    CoroutineHub* hub = CoroutineHub::GetInstance();
    ASSERT_TRUE(hub);
    EXPECT_EQ(CoroutineHub::GetInstance(), hub);
    EXPECT_EQ(CoroutineHub::instance(), hub);
    EXPECT_EQ(hub->object().name(), "CoroutineHub");
    EXPECT_TRUE(hub->object().persistent());
    EXPECT_TRUE(hub->IsRunning());

    auto trace = std::make_shared<Trace>();
    Owner* page = eng::Object::create("titlePage")->addComponent<Owner>();
    hub->startRoutine(entry(trace, "onHub", 5));
    page->startRoutine(entry(trace, "onPage", 5));
    h.step(1);
    // Both routines still have frames to go when the scene changes. The page object belongs to the
    // Title scene and takes its routine with it, while the persistent hub carries on to the end
    // mark.
    h.engine().loadScene("MyPage");
    h.step(10);
    EXPECT_EQ(trace->said("onHub"), (Strings{"onHub begin", "onHub end"}));
    EXPECT_EQ(trace->said("onPage"), (Strings{"onPage begin"}));
    EXPECT_EQ(CoroutineHub::GetInstance(), hub);

    hub->setEnabled(false);
    EXPECT_FALSE(hub->IsRunning());
}

TEST(CoroutineHub, ANewEngineHasANewHub) {
    {
        Harness h;
        ASSERT_TRUE(CoroutineHub::GetInstance());
    }
    Harness h;
    // The hub of the first engine must not be left behind as a stale pointer once that engine is
    // destroyed.
    EXPECT_EQ(CoroutineHub::instance(), nullptr);
}
