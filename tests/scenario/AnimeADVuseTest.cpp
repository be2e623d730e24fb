/*
 * Drives the component that animation events call during a story: PlayEV takes one action from a
 * queue, AnimeEnd runs an end callback once. The tests call these methods directly, through a
 * playing clip, or by message name, and read the outcome from a list of the actions that ran.
 * Several of them fix what a callback may do while it runs, such as queueing more or destroying
 * its own object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "scenario/AnimeADVuse.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/support/Harness.h"

using scenario_test::LogCapture;
using testing_support::Harness;

namespace {

// The members are built in this order: the engine of the harness has to exist before the object,
// and the object before its component.
struct AnimeReceiver : ::testing::Test {
    Harness h;
    eng::Object* object = eng::Object::create("ItemPlayer");
    AnimeADVuse* receiver = object->addComponent<AnimeADVuse>();
    std::vector<std::string> ran;

    // The text is captured by value because the action runs after this call has returned; the
    // fixture pointer stays valid for the whole test.
    AnimeADVuse::Action record(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

}  // namespace

TEST_F(AnimeReceiver, QueuedActionsRunOnePerEventInTheOrderQueued) {
    receiver->AddEV(record("a"));
    receiver->AddEV(record("b"));
    receiver->PlayEV();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    receiver->PlayEV();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(receiver->aniEVs.empty());
}

TEST_F(AnimeReceiver, AnEventWithNothingQueuedIsLoggedAndSkipped) {
    LogCapture log;
    receiver->PlayEV();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(log.contains("found no queued action"));
    receiver->AddEV(record("a"));
    receiver->ClearEVList();
    receiver->PlayEV();
    EXPECT_TRUE(ran.empty()) << "a cleared queue is empty for the reused object";
}

TEST_F(AnimeReceiver, TheEndCallbackRunsOnceForTwoEndEvents) {
    receiver->SetEndCallback(record("end"));
    receiver->AnimeEnd();
    receiver->AnimeEnd();
    EXPECT_EQ(ran, (std::vector<std::string>{"end"}));
}

// The callback has to be taken out before it is called. Were it cleared afterwards, "second", set
// while "first" runs, would be lost. Three end events give two entries, so the third finds nothing
// to run.
TEST_F(AnimeReceiver, AnEndCallbackMaySetTheNextPlaybacksCallback) {
    receiver->SetEndCallback([this] {
        ran.push_back("first");
        receiver->SetEndCallback(record("second"));
    });
    receiver->AnimeEnd();
    receiver->AnimeEnd();
    receiver->AnimeEnd();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AnimeReceiver, AnActionMayQueueMoreOrDestroyTheObject) {
    receiver->AddEV([this] {
        ran.push_back("a");
        receiver->AddEV(record("queued by a"));
    });
    receiver->PlayEV();
    receiver->PlayEV();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "queued by a"}));

    // The action destroys the owner of the queue it came from, so PlayEV must not touch that queue
    // entry after the call. The step then gives the engine a frame to carry the destruction out.
    receiver->AddEV([this] { object->destroy(); });
    receiver->PlayEV();
    h.step(1);
    SUCCEED() << "the action left the queue before it destroyed its owner";
}

TEST_F(AnimeReceiver, FrameAnimationEventsReachTheReceiverByName) {
    LogCapture log;
    auto* anim = object->addComponent<eng::FrameAnimation>();
    eng::AnimationClip clip;
    clip.name = "itemGet";
    clip.length = 1;
    // Just one event is kPlayEV, yet both queued steps are expected to run, so one of the other
    // names runs a queued action as well as logging its complaint.
    clip.events = {{0.2f, AnimeADVuse::kPlayEV, {}},
                   {0.4f, AnimeADVuse::kNextEV, {}},
                   {0.6f, AnimeADVuse::kItemAnimeEnd, {}},
                   {1.0f, AnimeADVuse::kAnimeEnd, {}}};
    anim->addClip(clip);
    receiver->AddEV(record("step 1"));
    receiver->AddEV(record("step 2"));
    receiver->SetEndCallback(record("end"));
    ASSERT_TRUE(anim->play("itemGet"));
    // 30 steps of 0.05 come to 1.5, well past the clip's length of 1, so the event on its last
    // instant is reached too.
    h.step(30, 0.05);
    EXPECT_EQ(ran, (std::vector<std::string>{"step 1", "step 2", "end"}));
    EXPECT_TRUE(log.has("有動畫經過NextEV，要修正"));
    EXPECT_TRUE(log.has("叫了不該被使用的\"ItemAnimeEnd()\"，修正一下"));
}

TEST_F(AnimeReceiver, ACloneStartsWithoutTheOriginalsCallbacks) {
    receiver->AddEV(record("original"));
    receiver->SetEndCallback(record("original end"));
    eng::Object* copy = object->clone();
    ASSERT_TRUE(copy);
    auto* copied = copy->getComponent<AnimeADVuse>();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->aniEVs.empty());
    EXPECT_FALSE(copied->callback);
    // The message to the copy must run nothing, and the later one to the original must still run
    // its callback: cloning neither shares the callback nor takes it away.
    copy->sendMessage(AnimeADVuse::kAnimeEnd);
    EXPECT_TRUE(ran.empty());
    object->sendMessage(AnimeADVuse::kAnimeEnd);
    EXPECT_EQ(ran, (std::vector<std::string>{"original end"}));
}
