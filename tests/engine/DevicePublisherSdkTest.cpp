/*
 * Checks that answers and unprompted messages of the publisher SDK reach the one receiver by name,
 * and that a message without a receiver is lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DeviceBench.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(PublisherSdk, ReceiverGetsAnswersAndUnpromptedMessagesByName) {
    DeviceBench b;
    Lines got;
    b.devices.publisherSdk().setReceiver([&](const std::string& m, const std::string& p) { got.push_back(m + "=" + p); });
    b.sdk().script().queue("SDKLogin", Reply::answer(2, "session-abc").named("done_login"));
    b.sdk().script().queue("serverLogin", Reply::answer(1, "ok").named("done_TellSDK_login"));
    b.devices.publisherSdk().call("SDKLogin", {"1"});
    b.sdk().sendMessage("settingAccout", "acc-77", 3);
    b.h.step(2);
    b.devices.publisherSdk().call("serverLogin", {"acc-77", "s1"});
    b.h.step(2);
    // The last two are both due in frame 3: one sent in frame 0 with a delay of 3, the other
    // called in frame 2 with a delay of 1. The one scheduled first comes first.
    EXPECT_EQ(got, (Lines{"done_login=session-abc", "settingAccout=acc-77", "done_TellSDK_login=ok"}));
}

TEST(PublisherSdk, MessageWithoutReceiverIsDroppedAndItsPayloadNeverLogged) {
    DeviceBench b;
    LogCapture logs;
    b.sdk().script().queue("SDKLogin", Reply::answer(1, "session-SECRET-42").named("done_login"));
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.h.step();
    // The name of a dropped message may be logged, its payload may not.
    EXPECT_TRUE(logs.contains("done_login"));
    EXPECT_FALSE(logs.contains("SECRET"));
    int later = 0;
    b.devices.publisherSdk().setReceiver([&](const std::string&, const std::string&) { ++later; });
    b.h.step(5);
    EXPECT_EQ(later, 0) << "a dropped message is not replayed to a later receiver";
}
