/*
 * Runs the two fake ad networks through loading, showing, closing and disposing, and compares the
 * events their listeners receive, in order. Replies are queued on a network's script before the
 * call they answer, and b.h.step() runs the frames after which they arrive. describe() flattens an
 * event to a string so that a whole sequence can be checked with one comparison.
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

// The error text is written out for Failed only, so a comparison says nothing about the reason for
// a ShowFailed. A value outside the enumerators comes out as "?".
std::string describe(const AdEvent& e) {
    switch (e.type) {
        case AdEvent::Type::Initialized: return "initialized";
        case AdEvent::Type::Loaded: return "loaded:" + e.unitId;
        case AdEvent::Type::Failed: return "failed:" + e.unitId + ":" + e.error;
        case AdEvent::Type::ShowFailed: return "showFailed:" + e.unitId;
        case AdEvent::Type::Rewarded: return "rewarded:" + e.unitId;
        case AdEvent::Type::Closed: return "closed:" + e.unitId;
    }
    return "?";
}
}  // namespace

TEST(AdNetwork, WatchedAdReportsByKind) {
    struct Case {
        const char* name;
        AdKind kind;
        Lines afterShow;
    };
    const std::vector<Case> cases = {
        {"rewarded", AdKind::Rewarded, {"rewarded:u1", "closed:u1"}},
        {"interstitial", AdKind::Interstitial, {"closed:u1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        Lines events;
        AdNetwork& ads = b.devices.primaryAdNetwork();
        ads.setListener([&](const AdEvent& e) { events.push_back(describe(e)); });
        // The number counts frames from the call: with answer(2) the ad is not loaded after one
        // step and is loaded after the second.
        b.primaryAds().script().queue("load", Reply::answer(2));
        b.primaryAds().script().queue("show", Reply::answer(3));
        ads.load("u1", c.kind);
        b.h.step();
        EXPECT_FALSE(ads.isLoaded("u1"));
        b.h.step();
        EXPECT_EQ(events, Lines{"loaded:u1"});
        EXPECT_TRUE(ads.isLoaded("u1"));
        events.clear();
        ads.show("u1");
        EXPECT_FALSE(ads.isLoaded("u1")) << "an ad on screen is not loaded any more";
        b.h.step(3);
        EXPECT_EQ(events, c.afterShow);
        EXPECT_FALSE(ads.isLoaded("u1")) << "a closed ad is gone";
    }
}

TEST(AdNetwork, FailedLoadEarlyCloseShowWithoutAdAndDispose) {
    DeviceBench b;
    Lines events;
    AdNetwork& ads = b.devices.secondaryAdNetwork();
    ads.setListener([&](const AdEvent& e) { events.push_back(describe(e)); });
    // Replies are used first in, first out, whatever the unit: "bad" gets the failure, "good" the
    // answer after one frame and "dropped" the one after three.
    b.secondaryAds().script().queue("load", Reply::fail(1, "no fill"));
    b.secondaryAds().script().queue("load", Reply::answer(1));
    b.secondaryAds().script().queue("load", Reply::answer(3));
    ads.load("bad", AdKind::Rewarded);
    ads.load("good", AdKind::Rewarded);
    ads.load("dropped", AdKind::Interstitial);
    b.h.step();
    EXPECT_EQ(events, (Lines{"failed:bad:no fill", "loaded:good"}));
    EXPECT_FALSE(ads.isLoaded("bad"));

    events.clear();
    // The load of "dropped" is still two frames from its answer here; the step(5) below runs past
    // that point.
    ads.dispose("dropped");
    ads.show("good");  // nothing scripted: stays on screen until closed
    ads.show("bad");
    b.h.step(5);
    EXPECT_EQ(events, Lines{"showFailed:bad"}) << "a disposed ad reports nothing";
    EXPECT_TRUE(b.secondaryAds().isShowing("good"));

    events.clear();
    b.secondaryAds().closeEarly("good");
    b.h.step();
    EXPECT_EQ(events, Lines{"closed:good"}) << "closed before the end: no reward";
}

TEST(AdNetwork, ShowingAnAdThatIsNotLoadedFailsWithoutUsingUpTheScript) {
    DeviceBench b;
    Lines events;
    AdNetwork& ads = b.devices.primaryAdNetwork();
    ads.setListener([&](const AdEvent& e) { events.push_back(describe(e)); });
    b.primaryAds().script().queue("load", Reply::answer(1));
    b.primaryAds().script().queue("show", Reply::answer(1));
    // Nothing is loaded yet, so this show fails and leaves the queued "show" reply for the second
    // one, which then yields the reward and the close.
    ads.show("u1");
    ads.load("u1", AdKind::Rewarded);
    b.h.step();
    ads.show("u1");
    b.h.step();
    EXPECT_EQ(events, (Lines{"showFailed:u1", "loaded:u1", "rewarded:u1", "closed:u1"}));
}

TEST(AdNetwork, PrimaryAndSecondaryAreSeparateNetworks) {
    DeviceBench b;
    Lines primary, secondary;
    b.devices.primaryAdNetwork().setListener([&](const AdEvent& e) { primary.push_back(describe(e)); });
    b.devices.secondaryAdNetwork().setListener([&](const AdEvent& e) { secondary.push_back(describe(e)); });
    b.secondaryAds().script().queue("initialize", Reply::answer(2));
    b.devices.primaryAdNetwork().initialize();
    b.devices.secondaryAdNetwork().initialize();
    b.h.step(3);
    // The call was recorded, as the last line checks, but nothing was scripted for this network,
    // so no event follows.
    EXPECT_EQ(primary, Lines{});
    EXPECT_EQ(secondary, Lines{"initialized"});
    EXPECT_EQ(b.primaryAds().script().calls().size(), 1u);
}
