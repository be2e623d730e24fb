/*
 * Runs frames of chosen length and checks how many fixed steps the step clock grants to each one
 * and how much time it carries into the next. The carry links one frame to the next, so cases that
 * share a clock must reset it. Before its first count the clock reports one step and no carry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "server/StepClock.h"
#include "server/fake_player.h"
#include "tests/support/Harness.h"

using testing_support::Harness;

namespace {

// Records the step count that its update and its late update saw, to show
// that every reader of a frame sees the same count.
class StepReader final : public eng::Component {
public:
    ENG_COMPONENT(StepReader)
    std::vector<int> inUpdate;
    std::vector<int> inLateUpdate;

protected:
    void update() override { inUpdate.push_back(StepClock::instance().updateTimes()); }
    void lateUpdate() override { inLateUpdate.push_back(StepClock::instance().updateTimes()); }
};

struct StepClockTest : ::testing::Test {
    Harness h;

    StepClockTest() { eng::Object::create("fake_player")->addComponent<fake_player>(); }
    StepClock& clock() { return StepClock::of(h.engine()); }
};

}  // namespace

TEST_F(StepClockTest, CountsWholeSixteenMillisecondStepsAndCarriesTheRest) {
    struct Case {
        const char* name;
        double timeScale;
        std::vector<double> frames;  // real seconds
        std::vector<int> steps;
        float left;  // carried after the last frame
    };
    const Case cases[] = {
        {"ten milliseconds twice", 1, {0.010, 0.010}, {0, 1}, 0.004f},
        {"a frame of forty milliseconds", 1, {0.040}, {2}, 0.008f},
        {"exactly one step", 1, {0.016}, {1}, 0},
        {"a long frame of one second", 1, {1.0}, {62}, 0.008f},
        {"half speed counts scaled time", 0.5, {0.032, 0.032}, {1, 1}, 0},
        {"paused time runs no steps", 0, {0.5, 0.5}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one clock, so the carry of the case before, such as 0.004 after the
        // first, would otherwise add to this one's first frame.
        clock().setLeftDeltatime(0);
        h.engine().setTimeScale(c.timeScale);
        std::vector<int> steps;
        for (double dt : c.frames) {
            h.step(1, dt);
            steps.push_back(clock().updateTimes());
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_NEAR(clock().leftDeltatime(), c.left, 1e-5);
        // The total is the frame's scaled time plus the carry brought in: in the first case 0.010
        // + 0.010 equals one step of 0.016 plus 0.004 left.
        EXPECT_NEAR(clock().updateTimes() * StepClock::kStep + clock().leftDeltatime(), clock().totalDeltatime(), 1e-6);
    }
}

TEST_F(StepClockTest, AtSixtyFramesASecondASecondStepComesAboutEveryTwentyFourFrames) {
    std::vector<int> doubleFrames;
    int total = 0;
    // Each frame lasts 16.67 ms, 0.67 ms more than a step, so the surplus fills an extra step
    // about every 24 frames: 60 steps plus 2 extra make 62.
    for (int frame = 0; frame < 60; ++frame) {
        h.step(1, 1.0 / 60);
        const int n = clock().updateTimes();
        ASSERT_TRUE(n == 1 || n == 2) << "frame " << frame << " ran " << n;
        if (n == 2) doubleFrames.push_back(frame);
        total += n;
    }
    EXPECT_EQ(total, 62) << "one second holds 62 whole steps";
    ASSERT_EQ(doubleFrames.size(), 2u);
    EXPECT_NEAR(doubleFrames[1] - doubleFrames[0], 24, 1);
}

TEST_F(StepClockTest, StepsOwedCanBeDroppedAtAChapterStart) {
    h.step(1, 0.015);
    EXPECT_EQ(clock().updateTimes(), 0);
    // Had the first frame's carry been kept, 0.015 + 0.015 would make 0.030, enough for one step
    // of 0.016.
    clock().setLeftDeltatime(0);
    h.step(1, 0.015);
    EXPECT_EQ(clock().updateTimes(), 0) << "without the drop this frame would have run a step";
}

TEST_F(StepClockTest, EveryReaderOfAFrameSeesThatFramesCount) {
    auto* reader = eng::Object::create("typewriter")->addComponent<StepReader>();
    // The carry runs through all three frames: 0.040 gives 2 and leaves 0.008, then 0.014 is short
    // of a step, then 0.030 gives 1.
    for (double dt : {0.040, 0.006, 0.016}) h.step(1, dt);
    EXPECT_EQ(reader->inUpdate, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(reader->inLateUpdate, reader->inUpdate);
}

TEST(StepClock, RunsOneStepPerFrameBeforeItsFirstCount) {
    Harness h;
    EXPECT_EQ(StepClock::instance().updateTimes(), 1);
    EXPECT_EQ(StepClock::instance().leftDeltatime(), 0);
}

TEST(StepClock, CountsInEveryScene) {
    Harness h;
    h.engine().registerScene("next", [](eng::Engine&) {});
    eng::Object::create("fake_player")->addComponent<fake_player>();
    h.engine().loadScene("next");
    h.step(1, 0.016);
    h.step(1, 0.040);
    EXPECT_EQ(StepClock::instance().updateTimes(), 2);
}
