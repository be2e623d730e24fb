/*
 * Checks which deep links are accepted and in which frame an injected one reaches the listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DeviceBench.h"

using namespace eng;
using namespace eng::device;
using testing_support::DeviceBench;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

TEST(DeepLinks, InjectedLinksReachTheListenerAtAFrameStartAndBadOnesAreRefused) {
    DeviceBench b;
    b.links().setLaunchLink("murkletw://GoShop?coin");
    EXPECT_EQ(b.devices.deepLinks().launchLink(), "murkletw://GoShop?coin");
    Lines got;
    b.devices.deepLinks().setListener([&](const std::string& l) { got.push_back(l + "@" + std::to_string(b.frame())); });
    // Due two frames after frame 0, hence "@2" below. The other two are due earlier and would come
    // first if they were not refused.
    b.links().injectLink("murkletw://HuntEventFreeStory", 2);
    b.links().injectLink("murkletw://GoShop?\ncoin", 1);
    b.links().injectLink(std::string(DeepLinks::kMaxLinkLength + 1, 'a'), 1);
    b.h.step(3);
    EXPECT_EQ(got, Lines{"murkletw://HuntEventFreeStory@2"});
}

TEST(DeepLinks, AcceptsOnlyPrintableLinksOfBoundedLength) {
    struct Case {
        const char* name;
        std::string link;
        bool ok;
    };
    // The nul row passes its length of 17 because a string built from the bare literal would stop
    // at the nul and leave only printable characters. A link of exactly kMaxLinkLength is still
    // allowed; one more character is not.
    const std::vector<Case> cases = {
        {"plain link", "murkletw://GoShop?coin", true},
        {"longest allowed", std::string(DeepLinks::kMaxLinkLength, 'a'), true},
        {"one too long", std::string(DeepLinks::kMaxLinkLength + 1, 'a'), false},
        {"empty", "", false},
        {"line break", "murkletw://GoShop\n", false},
        {"nul inside", std::string("murkletw://Go\0Shop", 17), false},
        {"delete character", "murkletw://GoShop\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeepLinks::isAcceptableLink(c.link), c.ok);
    }
}
