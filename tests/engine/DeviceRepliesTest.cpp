/*
 * Pins down the timing of the fake services: an answer arrives at a frame start, not inside the
 * call, and before the updates of that frame. Replies come from a script, where queued ones are
 * used before a standing one and no reply means silence. The timing tests script a reply, make the
 * call, step the frames and compare what the receiver or listener saw. The last tests cover the
 * record of calls and a service replaced while it is delivering.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "tests/support/DeviceBench.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;

namespace {

using Lines = std::vector<std::string>;


// Records which hook ran in which frame, to show where device answers land.
struct FrameProbe : Component {
    ENG_COMPONENT(FrameProbe)
    Lines* out = nullptr;
    void update() override {
        if (out) out->push_back("update@" + std::to_string(engine().time().frameCount));
    }
};

}  // namespace


TEST(DeviceReplies, ArriveInTheScriptedFrameFailOrNever) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<uint64_t> arrivesAfter;  // frames after the call's frame
        std::string message;
        std::string payload;
    };
    // The delay has a floor of one frame: 0 and 1 both arrive in the frame after the call. Without
    // named() the answer carries the called method's own name, and for a failure the error text
    // takes the payload's place.
    const std::vector<Case> cases = {
        {"answer after one frame", Reply::answer(1, "s-1").named("done_login"), 1, "done_login", "s-1"},
        {"answer after three frames", Reply::answer(3, "s-3").named("done_login"), 3, "done_login", "s-3"},
        {"zero frames still waits for the next frame", Reply::answer(0, "s-0").named("done_login"), 1, "done_login", "s-0"},
        {"unnamed answer goes out under the method", Reply::answer(2, "x"), 2, "SDKLogin", "x"},
        {"failure carries its error", Reply::fail(2, "err_userCanCel").named("login_fail"), 2, "login_fail", "err_userCanCel"},
        {"never", Reply::never(), std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        b.h.step(4);  // the call's frame is not the first one
        struct Got {
            uint64_t frame;
            std::string message, payload;
        };
        std::vector<Got> got;
        b.devices.publisherSdk().setReceiver([&](const std::string& m, const std::string& p) { got.push_back({b.frame(), m, p}); });
        b.sdk().script().queue("SDKLogin", c.reply);
        const uint64_t callFrame = b.frame();
        b.devices.publisherSdk().call("SDKLogin", {"3"});
        EXPECT_TRUE(got.empty()) << "an answer never arrives inside the call";
        // Far more than the longest delay of 3, so an answer delivered twice would be seen too.
        b.h.step(30);
        if (!c.arrivesAfter) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        // The call is made in frame 4, so the reply after three frames is expected in frame 7.
        EXPECT_EQ(got[0].frame, callFrame + *c.arrivesAfter);
        EXPECT_EQ(got[0].message, c.message);
        EXPECT_EQ(got[0].payload, c.payload);
    }
}

TEST(DeviceReplies, NothingScriptedMeansNoAnswerAndAStandingReplyServesEveryLaterCall) {
    DeviceBench b;
    Lines got;
    b.devices.publisherSdk().setReceiver([&](const std::string& m, const std::string& p) { got.push_back(m + ":" + p); });
    b.devices.publisherSdk().call("purchase", {"coin_1", ""});
    b.h.step(10);
    EXPECT_TRUE(got.empty());

    // Set before the queued reply and yet used after it: the first call gets "declined", the next
    // two the standing answer with its empty payload.
    b.sdk().script().setStanding("purchase", Reply::answer(1, "").named("done_Purchase"));
    b.sdk().script().queue("purchase", Reply::answer(1, "declined").named("done_Purchase"));
    for (int i = 0; i < 3; ++i) {
        b.devices.publisherSdk().call("purchase", {"coin_1", ""});
        b.h.step();
    }
    EXPECT_EQ(got, (Lines{"done_Purchase:declined", "done_Purchase:", "done_Purchase:"}))
        << "the queue goes first, then the standing reply";
}

TEST(DeviceReplies, ArriveAtTheStartOfTheFrameBeforeTheUpdates) {
    DeviceBench b;
    Lines order;
    Object::create("probe")->addComponent<FrameProbe>()->out = &order;
    b.devices.publisherSdk().setReceiver([&](const std::string& m, const std::string&) {
        order.push_back(m + "@" + std::to_string(b.frame()));
    });
    b.sdk().script().queue("SDK_InitSDK", Reply::answer(2).named("ready"));
    b.devices.publisherSdk().call("SDK_InitSDK", {});
    b.h.step(2);
    // The call is made in frame 0 and its answer is due in frame 2, where it comes ahead of that
    // frame's update.
    EXPECT_EQ(order, (Lines{"update@1", "ready@2", "update@2"}));
}

TEST(DeviceReplies, ACallMadeWhileAnotherAnswerIsDeliveredIsAnsweredInALaterFrame) {
    // The ad network is pumped after the SDK in the same frame start; its
    // answer must still wait for the next frame.
    DeviceBench b;
    std::vector<std::pair<std::string, uint64_t>> seen;
    b.primaryAds().script().queue("load", Reply::answer(1));
    b.devices.primaryAdNetwork().setListener([&](const AdEvent& e) { seen.emplace_back(e.unitId, b.frame()); });
    b.devices.publisherSdk().setReceiver([&](const std::string&, const std::string&) {
        // Runs in frame 1, during delivery. With a delay of one frame the ad answer belongs to
        // frame 2, so the first step must leave seen empty.
        b.devices.primaryAdNetwork().load("unit-a", AdKind::Rewarded);
    });
    b.sdk().script().queue("SDKLogin", Reply::answer(1).named("done_login"));
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.h.step();
    EXPECT_TRUE(seen.empty());
    b.h.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].second, 2u);
}

TEST(DeviceReplies, FakesRecordEveryCallWithItsArgumentsInOrder) {
    DeviceBench b;
    b.devices.publisherSdk().call("SDK_InitSDK", {});
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.devices.publisherSdk().call("logEvent", {"pevo_over", ""});
    // None of these calls has a scripted reply; they are recorded all the same.
    EXPECT_EQ(b.sdk().script().calls(), (std::vector<DeviceCall>{
                                            {"SDK_InitSDK", {}},
                                            {"SDKLogin", {"3"}},
                                            {"logEvent", {"pevo_over", ""}},
                                        }));
    EXPECT_EQ(b.sdk().script().callsTo("SDKLogin").size(), 1u);
}

TEST(Devices, AServiceReplacedFromInsideItsOwnCallbackFinishesSafely) {
    DeviceBench b;
    int delivered = 0;
    b.devices.publisherSdk().setReceiver([&](const std::string&, const std::string&) {
        ++delivered;
        auto next = std::make_unique<FakePublisherSdk>(b.h.engine().time());
        // Freeing the old SDK right here could destroy the receiver while it is still running, so
        // the replaced service has to outlive this call.
        b.devices.setPublisherSdk(std::move(next));
    });
    b.sdk().script().queue("SDKLogin", Reply::answer(1).named("a"));
    // Due in the same frame as the answer "a", so a second message is still pending when the first
    // one replaces the SDK.
    b.sdk().sendMessage("b", "", 1);
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.h.step(3);
    // The old SDK finishes its frame start (both messages) before it is let go.
    EXPECT_EQ(delivered, 2);
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    // The first SDKLogin was recorded by the old SDK and is not counted here.
    EXPECT_EQ(b.sdk().script().calls().size(), 1u) << "calls reach the replacement";
}
