/*
 * Checks when push tokens reach the listener: after the scripted delay, or kept until someone
 * listens.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DeviceBench.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(PushService, TokenArrivesAfterTheScriptedFramesOrNever) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        std::optional<uint64_t> frame;
    };
    // Listening begins in frame 0, so a reply after five frames arrives in frame 5. A failure is
    // silent: the listener takes only a token and is not called.
    const std::vector<Case> cases = {
        {"answer after five frames", Reply::answer(5, "tok-1"), 5},
        {"failure", Reply::fail(2, "no play services"), std::nullopt},
        {"nothing scripted", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        if (c.reply) b.push().script().queue("setTokenListener", *c.reply);
        std::vector<std::pair<std::string, uint64_t>> got;
        b.devices.pushService().setTokenListener([&](const std::string& t) { got.emplace_back(t, b.frame()); });
        b.h.step(20);
        if (!c.frame) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].first, "tok-1");
        EXPECT_EQ(got[0].second, *c.frame);
    }
}

TEST(PushService, TokenThatArrivedBeforeAnyListenerGoesToTheNextListenerAtAFrameStart) {
    DeviceBench b;
    // This token comes due in frame 1 with nobody listening, and two more frames pass before a
    // listener is set.
    b.push().deliverToken("early", 1);
    b.h.step(3);
    Lines got;
    b.devices.pushService().setTokenListener([&](const std::string& t) { got.push_back(t); });
    EXPECT_TRUE(got.empty()) << "not inside the registration";
    b.push().deliverToken("renewed", 1);
    b.h.step();
    // Both arrive in the one step since the registration, the kept token ahead of the new one.
    EXPECT_EQ(got, (Lines{"early", "renewed"}));
}
