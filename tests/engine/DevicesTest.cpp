#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/BoxTrigger2D.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeAdNetwork.h"
#include "engine/device/FakeDeepLinks.h"
#include "engine/device/FakeExternalLinks.h"
#include "engine/device/FakeGallery.h"
#include "engine/device/FakePublisherSdk.h"
#include "engine/device/FakePushService.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/device/FakeWebView.h"
#include "engine/device/ParticleEmitter.h"
#include "engine/device/Physics2D.h"
#include "engine/device/TriggerListener.h"
#include "engine/device/UrlForLog.h"
#include "engine/device/VectorAnimationPlayer.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using namespace eng::device;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

using Lines = std::vector<std::string>;

// A fresh engine with its device services; the default services are the fakes.
struct DeviceBench {
    Harness h;
    Devices& devices = h.engine().service<Devices>();

    uint64_t frame() { return h.engine().time().frameCount; }
    FakePublisherSdk& sdk() { return dynamic_cast<FakePublisherSdk&>(devices.publisherSdk()); }
    FakePushService& push() { return dynamic_cast<FakePushService&>(devices.pushService()); }
    FakeAdNetwork& primaryAds() { return dynamic_cast<FakeAdNetwork&>(devices.primaryAdNetwork()); }
    FakeAdNetwork& secondaryAds() { return dynamic_cast<FakeAdNetwork&>(devices.secondaryAdNetwork()); }
    FakeVideoPlayer& video() { return dynamic_cast<FakeVideoPlayer&>(devices.videoPlayer()); }
    FakeWebView& web() { return dynamic_cast<FakeWebView&>(devices.webView()); }
    FakeDeepLinks& links() { return dynamic_cast<FakeDeepLinks&>(devices.deepLinks()); }
    FakeGallery& gallery() { return dynamic_cast<FakeGallery&>(devices.gallery()); }
    FakeExternalLinks& external() { return dynamic_cast<FakeExternalLinks&>(devices.externalLinks()); }
};

// Records which hook ran in which frame, to show where device answers land.
struct FrameProbe : Component {
    ENG_COMPONENT(FrameProbe)
    Lines* out = nullptr;
    void update() override {
        if (out) out->push_back("update@" + std::to_string(engine().time().frameCount));
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// The scripting shared by every fake

TEST(DeviceReplies, ArriveInTheScriptedFrameFailOrNever) {
    struct Case {
        const char* name;
        Reply reply;
        std::optional<uint64_t> arrivesAfter;  // frames after the call's frame
        std::string message;
        std::string payload;
    };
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
        b.h.step(30);
        if (!c.arrivesAfter) {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 1u);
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
        b.devices.setPublisherSdk(std::move(next));
    });
    b.sdk().script().queue("SDKLogin", Reply::answer(1).named("a"));
    b.sdk().sendMessage("b", "", 1);
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.h.step(3);
    // The old SDK finishes its frame start (both messages) before it is let go.
    EXPECT_EQ(delivered, 2);
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    EXPECT_EQ(b.sdk().script().calls().size(), 1u) << "calls reach the replacement";
}

// ---------------------------------------------------------------------------
// Publisher SDK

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
    EXPECT_EQ(got, (Lines{"done_login=session-abc", "settingAccout=acc-77", "done_TellSDK_login=ok"}));
}

TEST(PublisherSdk, MessageWithoutReceiverIsDroppedAndItsPayloadNeverLogged) {
    DeviceBench b;
    LogCapture logs;
    b.sdk().script().queue("SDKLogin", Reply::answer(1, "session-SECRET-42").named("done_login"));
    b.devices.publisherSdk().call("SDKLogin", {"3"});
    b.h.step();
    EXPECT_TRUE(logs.contains("done_login"));
    EXPECT_FALSE(logs.contains("SECRET"));
    int later = 0;
    b.devices.publisherSdk().setReceiver([&](const std::string&, const std::string&) { ++later; });
    b.h.step(5);
    EXPECT_EQ(later, 0) << "a dropped message is not replayed to a later receiver";
}

// ---------------------------------------------------------------------------
// Push messaging

TEST(PushService, TokenArrivesAfterTheScriptedFramesOrNever) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        std::optional<uint64_t> frame;
    };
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
    b.push().deliverToken("early", 1);
    b.h.step(3);
    Lines got;
    b.devices.pushService().setTokenListener([&](const std::string& t) { got.push_back(t); });
    EXPECT_TRUE(got.empty()) << "not inside the registration";
    b.push().deliverToken("renewed", 1);
    b.h.step();
    EXPECT_EQ(got, (Lines{"early", "renewed"}));
}

// ---------------------------------------------------------------------------
// Advertising networks

namespace {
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
    EXPECT_EQ(primary, Lines{});
    EXPECT_EQ(secondary, Lines{"initialized"});
    EXPECT_EQ(b.primaryAds().script().calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// Video player

namespace {
std::string describe(const VideoEvent& e) {
    switch (e.type) {
        case VideoEvent::Type::Prepared: return "prepared";
        case VideoEvent::Type::Ended: return "ended";
        case VideoEvent::Type::Error: return "error:" + e.error;
    }
    return "?";
}
}  // namespace

TEST(VideoPlayer, EndsAfterItsScriptedLengthOnTheUnscaledClock) {
    for (double timeScale : {1.0, 0.0, 3.0}) {
        SCOPED_TRACE(timeScale);
        DeviceBench b;
        b.h.engine().setTimeScale(timeScale);
        std::vector<std::pair<std::string, uint64_t>> events;
        VideoPlayer& video = b.devices.videoPlayer();
        video.setListener([&](const VideoEvent& e) { events.emplace_back(describe(e), b.frame()); });
        b.video().setPlayLength("/data/video_1/ep01.mp4", 0.5);
        b.video().script().queue("prepare", Reply::answer(2));
        video.prepare("/data/video_1/ep01.mp4");
        b.h.step(2);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], std::make_pair(std::string("prepared"), uint64_t(2)));
        video.play();
        EXPECT_TRUE(video.isPlaying());
        b.h.step(29);  // frame 31: 29/60 s played
        EXPECT_TRUE(video.isPlaying());
        EXPECT_EQ(events.size(), 1u);
        b.h.step();  // frame 32: 30/60 s
        EXPECT_FALSE(video.isPlaying());
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1], std::make_pair(std::string("ended"), uint64_t(32)));
        b.h.step(60);
        EXPECT_EQ(events.size(), 2u) << "ends once";
    }
}

TEST(VideoPlayer, FailedPreparationReportsAnErrorAndDoesNotPlay) {
    DeviceBench b;
    Lines events;
    VideoPlayer& video = b.devices.videoPlayer();
    video.setListener([&](const VideoEvent& e) { events.push_back(describe(e)); });
    b.video().script().queue("prepare", Reply::fail(1, "unreadable file"));
    video.prepare("/missing.mp4");
    b.h.step();
    video.play();
    b.h.step(120);
    EXPECT_EQ(events, Lines{"error:unreadable file"});
    EXPECT_FALSE(video.isPlaying());
}

TEST(VideoPlayer, SkipEndsOnlyASkippableFilmAndStopEndsWithoutEvent) {
    struct Case {
        const char* name;
        bool skippable;
        bool stop;
        Lines events;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"skippable film is skipped", true, false, {"prepared", "ended"}, false},
        {"film that may not be skipped plays on", false, false, {"prepared"}, true},
        {"stopped film reports no end", true, true, {"prepared"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        Lines events;
        VideoPlayer& video = b.devices.videoPlayer();
        video.setListener([&](const VideoEvent& e) { events.push_back(describe(e)); });
        b.video().setPlayLength("op", 10);
        b.video().script().queue("prepare", Reply::answer(1));
        video.setSkippable(c.skippable);
        video.prepare("op");
        b.h.step();
        video.play();
        b.h.step(5);
        if (c.stop) video.stop();
        b.video().skip();
        b.h.step(5);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(video.isPlaying(), c.playing);
    }
}

// ---------------------------------------------------------------------------
// Web view

TEST(WebView, RecordsCallsButLogsOnlySchemeAndHost) {
    DeviceBench b;
    LogCapture logs;
    WebView& web = b.devices.webView();
    const std::string url = "https://news.example.com/board/page?v=SESSION-XYZ";
    web.setMargins(10, 20, 30, 40);
    web.setVisible(true);
    web.loadUrl(url);
    web.evaluateJs("post(navigator.userAgent)");
    EXPECT_EQ(b.web().script().calls(), (std::vector<DeviceCall>{
                                            {"setMargins", {"10", "20", "30", "40"}},
                                            {"setVisible", {"true"}},
                                            {"loadUrl", {url}},
                                            {"evaluateJs", {"post(navigator.userAgent)"}},
                                        }));
    EXPECT_TRUE(logs.contains("https://news.example.com"));
    EXPECT_FALSE(logs.contains("SESSION"));
    EXPECT_FALSE(logs.contains("/board"));
}

TEST(WebView, PageEventsReachTheListenerAndANewPageCancelsTheOldLoad) {
    DeviceBench b;
    Lines events;
    WebView& web = b.devices.webView();
    web.setListener([&](const WebViewEvent& e) {
        const char* kind = e.type == WebViewEvent::Type::Loaded ? "loaded" : e.type == WebViewEvent::Type::Message ? "message" : "error";
        events.push_back(std::string(kind) + ":" + e.text);
    });
    b.web().script().queue("loadUrl", Reply::answer(3));
    b.web().script().queue("loadUrl", Reply::answer(2));
    b.web().script().queue("loadUrl", Reply::fail(1, "net::ERR"));
    web.loadUrl("https://a.example/");
    b.h.step();
    web.loadUrl("https://b.example/");
    b.h.step(4);
    b.web().pageMessage("Mozilla/5.0");
    web.loadUrl("https://c.example/");
    b.h.step();
    EXPECT_EQ(events, (Lines{"loaded:https://b.example/", "message:Mozilla/5.0", "error:net::ERR"}));
}

TEST(UrlForLog, KeepsOnlySchemeAndHost) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"https://news.example.com/page?v=abc", "https://news.example.com"},
        {"https://user:secret@host.example:8443/p#frag", "https://host.example"},
        {"http://[::1]:8080/x", "http://[::1]"},
        {"mailto:help@example.com?subject=a&body=b", "mailto:"},
        {"file:///data/user/0/app/files/page.html", "file://"},
        {"murkletw://GoShop?coin", "murkletw://GoShop"},
        {"market://details?id=app", "market://details"},
        {"no scheme here", "(address)"},
        {"/relative/path:with-colon", "(address)"},
        {"", "(address)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(urlForLog(c.url), c.logged);
    }
}

// ---------------------------------------------------------------------------
// Deep links

TEST(DeepLinks, InjectedLinksReachTheListenerAtAFrameStartAndBadOnesAreRefused) {
    DeviceBench b;
    b.links().setLaunchLink("murkletw://GoShop?coin");
    EXPECT_EQ(b.devices.deepLinks().launchLink(), "murkletw://GoShop?coin");
    Lines got;
    b.devices.deepLinks().setListener([&](const std::string& l) { got.push_back(l + "@" + std::to_string(b.frame())); });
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

// ---------------------------------------------------------------------------
// Gallery

TEST(Gallery, SavesIntoTheAlbumFolderAndRefusesUnsafeNames) {
    struct Case {
        const char* name;
        std::string album;
        std::string file;
        bool saved;
    };
    const std::vector<Case> cases = {
        {"plain names", "MurkleTW", "i_cg01.png", true},
        {"names with spaces and dots", "My Album", "card.v2.png", true},
        {"non-ASCII names", "相簿", "圖片.png", true},
        {"parent folder in file", "MurkleTW", "../x", false},
        {"parent folder in album", "../x", "a.png", false},
        {"bare parent", "MurkleTW", "..", false},
        {"dots inside", "MurkleTW", "a..png", false},
        {"current folder album", ".", "a.png", false},
        {"slash in file", "MurkleTW", "a/b", false},
        {"slash in album", "a/b", "c.png", false},
        {"backslash", "MurkleTW", "a\\b", false},
        {"control character", "MurkleTW", "\x01", false},
        {"line break in album", "Murkle\nTW", "a.png", false},
        {"empty file", "MurkleTW", "", false},
        {"empty album", "", "a.png", false},
        {"absolute path", "MurkleTW", "/etc/passwd", false},
        {"too long", "MurkleTW", std::string(Gallery::kMaxNameLength + 1, 'a'), false},
        {"longest allowed", "MurkleTW", std::string(Gallery::kMaxNameLength, 'a'), true},
    };
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        b.gallery().setPermission(GalleryPermission::Granted);
        EXPECT_EQ(b.devices.gallery().saveImage(png, c.album, c.file), c.saved);
        const auto dataDir = b.h.engine().dataDir();
        if (c.saved) {
            std::ifstream in(b.gallery().root() / c.album / c.file, std::ios::binary);
            const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(back, png);
        } else {
            // Nothing was written anywhere: not in the gallery, not beside it.
            EXPECT_FALSE(std::filesystem::exists(b.gallery().root()));
            EXPECT_FALSE(std::filesystem::exists(dataDir / "x"));
        }
    }
}

TEST(Gallery, SavingNeedsTheWritePermission) {
    DeviceBench b;
    EXPECT_EQ(b.devices.gallery().writePermission(), GalleryPermission::Askable);
    EXPECT_FALSE(b.devices.gallery().saveImage({1, 2, 3}, "MurkleTW", "a.png"));
    b.gallery().setPermission(GalleryPermission::Denied);
    EXPECT_FALSE(b.devices.gallery().saveImage({1, 2, 3}, "MurkleTW", "a.png"));
    EXPECT_FALSE(std::filesystem::exists(b.gallery().root()));
}

TEST(Gallery, PermissionRequestIsAnsweredPerScript) {
    struct Case {
        const char* name;
        std::optional<Reply> reply;
        std::optional<bool> answer;
        GalleryPermission after;
    };
    const std::vector<Case> cases = {
        {"granted", Reply::answer(2), true, GalleryPermission::Granted},
        {"denied", Reply::fail(1, "denied"), false, GalleryPermission::Denied},
        {"never answered", std::nullopt, std::nullopt, GalleryPermission::Askable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceBench b;
        if (c.reply) b.gallery().script().queue("requestWritePermission", *c.reply);
        std::optional<bool> answer;
        b.devices.gallery().requestWritePermission([&](bool granted) { answer = granted; });
        EXPECT_FALSE(answer.has_value());
        b.h.step(5);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(b.devices.gallery().writePermission(), c.after);
    }
}

// ---------------------------------------------------------------------------
// External links

TEST(ExternalLinks, MailLinkIsRecordedWholeButLoggedWithoutTheAddress) {
    DeviceBench b;
    LogCapture logs;
    const std::string mail = "mailto:support@example.com?subject=Q%20:%20acc-1&body=hello";
    b.devices.externalLinks().openUrl(mail);
    EXPECT_EQ(b.external().script().calls(), (std::vector<DeviceCall>{{"openUrl", {mail}}}));
    EXPECT_TRUE(logs.contains("mailto:"));
    EXPECT_FALSE(logs.contains("support@"));
    EXPECT_FALSE(logs.contains("acc-1"));
}

// ---------------------------------------------------------------------------
// Box triggers

namespace {

// Records the contacts its object's trigger is told of, with the physics step.
struct ContactProbe : Component, TriggerListener {
    ENG_COMPONENT(ContactProbe)
    Lines* out = nullptr;
    void rec(const char* what, BoxTrigger2D& other) {
        if (!out) return;
        const auto* physics = engine().findService<Physics2D>();
        out->push_back(std::string(what) + ":" + other.objectName() + "@" + std::to_string(physics ? physics->stepCount() : 0));
    }
    void onTriggerEnter2D(BoxTrigger2D& other) override { rec("enter", other); }
    void onTriggerStay2D(BoxTrigger2D& other) override { rec("stay", other); }
    void onTriggerExit2D(BoxTrigger2D& other) override { rec("exit", other); }
};

struct TriggerScene {
    Harness h{0.02};
    Lines contacts;
    Object* zone = nullptr;
    Object* row = nullptr;

    TriggerScene() {
        zone = Object::create("FindFriendMode");
        zone->addComponent<BoxTrigger2D>(Vec2{2, 2});
        row = Object::create("row");
        row->addComponent<BoxTrigger2D>(Vec2{1, 1});
        row->addComponent<ContactProbe>()->out = &contacts;
        row->setLocalPosition({10, 0, 0});
    }
    Lines take() { return std::exchange(contacts, {}); }
};

}  // namespace

TEST(BoxTrigger2D, EntersStaysAndExitsAcrossFixedSteps) {
    TriggerScene s;
    s.h.step(2);
    EXPECT_EQ(s.take(), Lines{});
    s.row->setLocalPosition({1.2f, 0, 0});  // overlaps from the next step on
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@3"});
    s.h.step(2);
    EXPECT_EQ(s.take(), (Lines{"stay:FindFriendMode@4", "stay:FindFriendMode@5"}));
    s.row->setLocalPosition({1.5f, 0, 0});  // edges touch: no longer overlapping
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"exit:FindFriendMode@6"});
    s.h.step(3);
    EXPECT_EQ(s.take(), Lines{});
}

TEST(BoxTrigger2D, ALargeFrameRunsSeveralStepsAndSmallFramesAddUp) {
    struct Case {
        const char* name;
        double dt;
        int frames;
        double timeScale;
        uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"one step per frame", 0.02, 10, 1, 10},
        {"a 0.1 s frame", 0.1, 1, 1, 5},
        {"small frames carry their remainder", 0.008, 5, 1, 2},
        {"five 4 ms frames make one step", 0.004, 5, 1, 1},
        {"scaled time drives the steps", 0.02, 10, 0.5, 5},
        {"paused time runs no steps", 0.02, 10, 0, 0},
        {"a very long frame is capped", 5.0, 1, 1, uint64_t(Physics2D::kMaxStepsPerFrame)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerScene s;
        s.row->setLocalPosition({0, 0, 0});
        s.h.engine().setTimeScale(c.timeScale);
        s.h.step(c.frames, c.dt);
        const uint64_t steps = s.h.engine().service<Physics2D>().stepCount();
        EXPECT_EQ(steps, c.steps);
        Lines expected;
        for (uint64_t i = 1; i <= c.steps; ++i) expected.push_back((i == 1 ? "enter:FindFriendMode@" : "stay:FindFriendMode@") + std::to_string(i));
        EXPECT_EQ(s.take(), expected);
    }
}

TEST(BoxTrigger2D, BoxesSitInWorldSpaceThroughParentsPositionsAndScales) {
    struct Case {
        const char* name;
        float otherX;
        bool overlaps;
    };
    // The child box spans x 11..13: parent at 10 with scale 2, child at 1, size 1.
    const std::vector<Case> cases = {
        {"inside", 12.f, true},
        {"overlapping the right edge", 13.4f, true},
        {"touching the right edge", 13.5f, false},
        {"where the unscaled box would be", 10.f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(0.02);
        Lines contacts;
        Object* parent = Object::create("scroll");
        parent->setLocalPosition({10, 0, 0});
        parent->setLocalScale({2, 2, 1});
        parent->setLocalEulerAngles({0, 0, 45});  // rotation plays no part
        Object* child = Object::create("row", parent);
        child->setLocalPosition({1, 0, 0});
        child->addComponent<BoxTrigger2D>(Vec2{1, 1});
        child->addComponent<ContactProbe>()->out = &contacts;
        Object* other = Object::create("zone");
        other->setLocalPosition({c.otherX, 0, 0});
        other->addComponent<BoxTrigger2D>(Vec2{1, 1});
        h.step();
        EXPECT_EQ(!contacts.empty(), c.overlaps);
    }
}

TEST(BoxTrigger2D, DisabledTriggerEndsItsContactsAndTakesNoPartUntilEnabled) {
    TriggerScene s;
    Lines zoneContacts;
    s.zone->addComponent<ContactProbe>()->out = &zoneContacts;
    s.row->setLocalPosition({0, 0, 0});
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@1"});
    EXPECT_EQ(zoneContacts, Lines{"enter:row@1"}) << "both sides are told";
    zoneContacts.clear();
    s.row->getComponent<BoxTrigger2D>()->setEnabled(false);
    s.h.step(3);
    EXPECT_EQ(s.take(), Lines{"exit:FindFriendMode@2"});
    EXPECT_EQ(zoneContacts, Lines{"exit:row@2"});
    s.row->getComponent<BoxTrigger2D>()->setEnabled(true);
    s.h.step();
    EXPECT_EQ(s.take(), Lines{"enter:FindFriendMode@5"});
}

TEST(BoxTrigger2D, ListenerThatDestroysTheOtherObjectDuringAStepIsSafe) {
    struct Destroyer : Component, TriggerListener {
        ENG_COMPONENT(Destroyer)
        int entered = 0;
        void onTriggerEnter2D(BoxTrigger2D& other) override {
            ++entered;
            other.object().destroy();
        }
    };
    TriggerScene s;
    auto* d = s.zone->addComponent<Destroyer>();
    s.row->setLocalPosition({0, 0, 0});
    s.h.step(1, 0.1);  // five steps in one frame; the row goes at the frame's end
    EXPECT_EQ(d->entered, 1);
    s.h.step(3);
    EXPECT_EQ(d->entered, 1);
    EXPECT_EQ(s.zone->getComponent<BoxTrigger2D>()->isActiveAndEnabled(), true);
}

// ---------------------------------------------------------------------------
// Particles

TEST(ParticleEmitter, BurstDecaysOverItsLifetimeOnTheScaledClock) {
    struct Case {
        double timeScale;
        int aliveUntilFrame;  // the last frame with particles; -1: never gone
    };
    // 60 frames per second, lifetime 1 s.
    const std::vector<Case> cases = {{1, 59}, {2, 29}, {0.5, 119}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Harness h;
        h.engine().setTimeScale(c.timeScale);
        auto* p = Object::create("rain")->addComponent<ParticleEmitter>();
        p->stop();
        p->setLifetime(1);
        p->emit(12);
        EXPECT_EQ(p->particleCount(), 12);
        const int frames = c.aliveUntilFrame < 0 ? 300 : c.aliveUntilFrame;
        h.step(frames);
        EXPECT_EQ(p->particleCount(), 12);
        if (c.aliveUntilFrame < 0) continue;
        h.step();
        EXPECT_EQ(p->particleCount(), 0);
    }
}

TEST(ParticleEmitter, LiveCountFromTheRateDoesNotDependOnTheFrameRate) {
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        SCOPED_TRACE(dt);
        Harness h(dt);
        auto* p = Object::create("spark")->addComponent<ParticleEmitter>();
        p->setRate(40);
        // Not a whole number of frames at every rate, so births must be spread over each frame.
        p->setLifetime(0.45f);
        EXPECT_TRUE(p->isPlaying()) << "plays once enabled";
        h.step(int(3.0 / dt + 0.5));
        EXPECT_NEAR(p->particleCount(), 18, 1);
    }
}

TEST(ParticleEmitter, StopLetsParticlesLiveOutDeactivationClearsAndCapHolds) {
    Harness h(0.1);
    Object* o = Object::create("smoke");
    auto* p = o->addComponent<ParticleEmitter>();
    p->setRate(10);
    p->setLifetime(1);
    h.step(20);
    EXPECT_NEAR(p->particleCount(), 10, 1);
    p->stop();
    h.step(5);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LT(p->particleCount(), 10);
    h.step(5);
    EXPECT_EQ(p->particleCount(), 0);

    p->emit(5);
    o->setActive(false);
    EXPECT_EQ(p->particleCount(), 0) << "deactivating hides the particles";
    EXPECT_FALSE(p->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(p->isPlaying());

    p->setMaxParticles(50);
    p->emit(80);
    EXPECT_EQ(p->particleCount(), 50);
}

namespace {

// Where a particle born at `from` with velocity v under acceleration g is after `age` seconds.
Vec2 flown(Vec2 from, Vec2 v, Vec2 g, double age) {
    const float t = float(age);
    return from + v * t + g * (0.5f * t * t);
}

}  // namespace

TEST(ParticleEmitter, EveryParticleFliesTheSamePathWhateverTheFrameRate) {
    const Vec2 from{10, 20}, v{30, 100};
    const Vec2 g = Vec2{0, -200} * 0.5f;
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        SCOPED_TRACE(dt);
        Harness h(dt);
        auto* p = Object::create("drop")->addComponent<ParticleEmitter>();
        ParticleLook look;
        look.area = {from.x, from.y, 0, 0};
        look.velocityMin = look.velocityMax = v;
        look.gravity = {0, -200};
        p->setLook(look);
        p->setGravityScale(0.5f);
        p->setRate(7);
        p->setLifetime(2);
        p->emit(1);  // the burst flies from the very start
        h.step(int(1.5 / dt + 0.5));
        ASSERT_GT(p->particleCount(), 5);
        const Particle& first = p->particles().front();
        EXPECT_NEAR(first.age, 1.5, 1e-6);
        const Vec2 at = flown(from, v, g, 1.5);
        EXPECT_NEAR(first.position.x, at.x, 0.01);
        EXPECT_NEAR(first.position.y, at.y, 0.01);
        // Those born at the rate were born between frames and have flown since.
        double previousAge = 2;
        for (const Particle& q : p->particles()) {
            EXPECT_LE(q.age, previousAge) << "oldest first";
            previousAge = q.age;
            const Vec2 want = flown(from, v, g, q.age);
            EXPECT_NEAR(q.position.x, want.x, 0.01) << q.age;
            EXPECT_NEAR(q.position.y, want.y, 0.01) << q.age;
            EXPECT_NEAR(q.velocity.y, v.y + g.y * float(q.age), 0.01) << q.age;
        }
    }
}

TEST(ParticleEmitter, BirthsSpreadOverTheAreaAndSizeAndColourFollowTheLife) {
    Harness h(0.1);
    auto* p = Object::create("smoke")->addComponent<ParticleEmitter>();
    p->stop();
    p->setLifetime(2);
    ParticleLook look;
    look.area = {-50, 100, 100, 40};
    look.velocityMin = {-10, 5};
    look.velocityMax = {10, 15};
    look.sizeMin = {2, 10};
    look.sizeMax = {4, 20};
    look.endScale = 3;
    look.startColor = {1, 0.5f, 0, 0.8f};
    look.endColor = {0, 0.5f, 1, 0};
    p->setLook(look);
    p->emit(200);
    Rect seen{1e9f, 1e9f, -1e9f, -1e9f};  // as min x, min y, max x, max y
    for (const Particle& q : p->particles()) {
        EXPECT_TRUE(look.area.contains(q.position));
        EXPECT_GE(q.velocity.x, -10);
        EXPECT_LE(q.velocity.x, 10);
        EXPECT_GE(q.velocity.y, 5);
        EXPECT_LE(q.velocity.y, 15);
        EXPECT_GE(q.startSize.x, 2);
        EXPECT_LE(q.startSize.x, 4);
        EXPECT_NEAR(q.startSize.y, q.startSize.x * 5, 1e-3) << "every particle keeps the shape";
        seen = {std::min(seen.x, q.position.x), std::min(seen.y, q.position.y), std::max(seen.w, q.position.x),
                std::max(seen.h, q.position.y)};
    }
    EXPECT_LT(seen.x, -40);
    EXPECT_GT(seen.w, 40);
    EXPECT_LT(seen.y, 105);
    EXPECT_GT(seen.h, 135);

    const Particle& q = p->particles().front();
    EXPECT_EQ(p->sizeOf(q), q.startSize) << "born at the start size";
    EXPECT_EQ(p->colorOf(q), look.startColor);
    h.step(10);  // half the life
    const Vec2 half = p->sizeOf(q);
    EXPECT_NEAR(half.x, q.startSize.x * 2, 1e-4);
    EXPECT_NEAR(half.y, q.startSize.y * 2, 1e-4);
    const Color mid = p->colorOf(q);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(mid.g, 0.5f, 1e-4);
    EXPECT_NEAR(mid.b, 0.5f, 1e-4);
    EXPECT_NEAR(mid.a, 0.4f, 1e-4);
}

TEST(ParticleEmitter, ParticlesRepeatForTheSameSeedAndLeaveTheEnginesNumbersAlone) {
    // Two runs of a busy emitter and one where it stops at once: the engine's
    // own numbers afterwards must not depend on how many particles were made.
    struct Run {
        std::vector<Vec2> places;
        float nextNumber = 0;
    };
    auto run = [](bool emitting) {
        Harness h;
        auto* p = Object::create("spark")->addComponent<ParticleEmitter>();
        ParticleLook look;
        look.area = {0, 0, 720, 10};
        look.velocityMin = {-100, 100};
        look.velocityMax = {100, 300};
        p->setLook(look);
        p->setRate(100);
        if (!emitting) p->stop();
        h.step(30);
        Run r;
        for (const Particle& q : p->particles()) r.places.push_back(q.position);
        r.nextNumber = h.engine().random().range(0.f, 1.f);
        return r;
    };
    const Run a = run(true), b = run(true), still = run(false);
    ASSERT_GT(a.places.size(), 40u);
    EXPECT_EQ(a.places, b.places);
    EXPECT_EQ(a.nextNumber, still.nextNumber);
}

// ---------------------------------------------------------------------------
// Vector animations

namespace {

std::vector<uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(VectorAnimationPlayer, DurationComesFromTheData) {
    struct Case {
        const char* data;
        double duration;
    };
    const double d = VectorAnimationPlayer::kDefaultDuration;
    const std::vector<Case> cases = {
        {R"({"duration": 2.5})", 2.5},
        {R"({"op": 90, "fr": 30})", 3.0},
        {R"({"ip": 30, "op": 90, "fr": 30})", 2.0},
        {R"({"duration": 0.5, "op": 90, "fr": 30})", 0.5},
        {R"({"duration": -1, "op": 60, "fr": 60})", 1.0},
        {R"({"op": 90, "fr": 0})", d},
        {R"({"op": 10, "ip": 10, "fr": 30})", d},
        {R"({"duration": "2"})", d},
        {R"([1, 2, 3])", d},
        {"FWS\x01\x02 not json", d},
        {"", d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Harness h;
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        a->setLoaders([&](const std::string&) { return std::optional(bytes(c.data)); }, nullptr);
        EXPECT_TRUE(a->load("he1ax"));
        EXPECT_DOUBLE_EQ(a->duration(), c.duration);
    }
}

TEST(VectorAnimationPlayer, CompletesAfterItsDurationOnceOrEveryRoundWhenLooping) {
    struct Case {
        const char* name;
        bool loop;
        double timeScale;
        std::vector<uint64_t> completions;
        bool playingAtEnd;
    };
    // 0.5 s at 60 frames per second, played before frame 1: 30 frames a round.
    const std::vector<Case> cases = {
        {"once", false, 1, {30}, false},
        {"looping", true, 1, {30, 60, 90}, true},
        {"double speed", false, 2, {15}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.engine().setTimeScale(c.timeScale);
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 0.5})")); }, nullptr);
        ASSERT_TRUE(a->load("mission_opn"));
        std::vector<uint64_t> completions;
        a->setOnComplete([&](const std::string& clip) {
            EXPECT_EQ(clip, "start");
            completions.push_back(h.engine().time().frameCount);
        });
        a->play("start", c.loop);
        h.step(100);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(a->isPlaying(), c.playingAtEnd);
    }
}

TEST(VectorAnimationPlayer, MissingDataIsLoggedAndPlayingItStillCompletes) {
    struct Case {
        const char* name;
        bool installLoaders;
    };
    for (const auto& c : {Case{"loader finds nothing", true}, Case{"no loaders installed", false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        LogCapture logs;
        auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
        if (c.installLoaders) a->setLoaders([](const std::string&) { return std::optional<std::vector<uint8_t>>(); }, nullptr);
        EXPECT_FALSE(a->load("Effect/missing_one"));
        EXPECT_TRUE(logs.contains("Effect/missing_one"));
        int completions = 0;
        a->setOnComplete([&](const std::string&) { ++completions; });
        a->play("loop", true);
        h.step(10);
        EXPECT_EQ(completions, 1) << "an empty animation ends at once, once, even when asked to loop";
        EXPECT_FALSE(a->isPlaying());
    }
}

TEST(VectorAnimationPlayer, LoadsListedTexturesAndLogsTheMissingOnes) {
    Harness h;
    LogCapture logs;
    auto* a = Object::create("stand")->addComponent<VectorAnimationPlayer>();
    Lines asked;
    a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 1, "textures": ["body", "face", 7]})")); },
                  [&](const std::string& name) -> TexturePtr {
                      asked.push_back(name);
                      if (name == "face") return nullptr;
                      return std::make_shared<Texture>(2, 2, name);
                  });
    EXPECT_TRUE(a->load("he1ax"));
    EXPECT_EQ(asked, (Lines{"body", "face"}));
    ASSERT_EQ(a->textures().size(), 1u);
    EXPECT_EQ(a->textures()[0]->name, "body");
    EXPECT_TRUE(logs.contains("face"));
}

TEST(VectorAnimationPlayer, CloneKeepsTheAnimationButNotTheCallbacks) {
    Harness h;
    Object* o = Object::create("stand");
    auto* a = o->addComponent<VectorAnimationPlayer>();
    a->setLoaders([](const std::string&) { return std::optional(bytes(R"({"duration": 0.1})")); }, nullptr);
    ASSERT_TRUE(a->load("he1ax"));
    int originalCompletions = 0;
    a->setOnComplete([&](const std::string&) { ++originalCompletions; });
    Object* copy = o->clone();
    auto* b = copy->getComponent<VectorAnimationPlayer>();
    ASSERT_NE(b, nullptr);
    EXPECT_DOUBLE_EQ(b->duration(), 0.1);
    b->play("start", false);
    h.step(20);
    EXPECT_EQ(originalCompletions, 0) << "the copy must not call the original's listener";
    EXPECT_FALSE(b->isPlaying());
}
