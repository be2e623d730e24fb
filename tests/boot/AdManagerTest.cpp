/*
 * Drives the ad manager against two scripted ad networks and a scripted video player, from unit id
 * lookup through loading and showing to the reward or a fallback. Each test builds an AdStage,
 * which supplies client information, music and standing replies for both networks. A test changes
 * those replies first, calls ready() where it needs loaded ads, then makes the ad call and steps
 * frames until the scripted answers arrive. Results are read from the calls the fakes recorded,
 * the manager's own records and the list of actions that ran.
 */
#include "boot/AdManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "boot/DownLoad_manager.h"
#include "boot/templates/AdTemplates.h"
#include "boot/templates/VideoTemplates.h"
#include "engine/audio/Audio.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeAdNetwork.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/video/FilmPlayer.h"
#include "engine/net/HttpClient.h"
#include "server/BuildSettings.h"
#include "server/ServerResCache.h"
#include "server/ServerUtil.h"
#include "shell/AndroidBackManager.h"
#include "shell/AudioManager.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "tests/shell/DialogFixture.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Films.h"
#include "tests/support/Screenshot.h"
#include "tools/standin/StandinServer.h"

using eng::device::DeviceCall;
using eng::device::FakeAdNetwork;
using eng::device::FakeVideoPlayer;
using eng::device::Reply;
using Type = AdManager::ADtype;
using testing_support::Rgb;

namespace {

// Unit ids of the sample client information: kind prefix and key.
std::string unit(const char* kind, const std::string& key) { return std::string(kind) + ":" + key; }

// Each id spells out its own kind and key, so an id read from the wrong field shows up in a
// comparison. The iOS field holds a different text for the same reason: a lookup of ticket_gacha
// that took it would not give "fb:ticket_gacha". Fields left unset stand for rewards without an ad
// of that kind.
std::shared_ptr<ResGetClientInfo> clientInfo() {
    auto info = std::make_shared<ResGetClientInfo>();
    info->ad_fb_android_double_login_bonus = unit("fb", "double_login_bonus");
    info->ad_fb_android_ad_login_bonus = unit("fb", "ad_login_bonus");
    info->ad_fb_android_ticket_gacha = unit("fb", "ticket_gacha");
    info->ad_fb_android_additional_ticket_gacha = unit("fb", "additional_ticket_gacha");
    info->ad_fb_android_appeal_time_bonus = unit("fb", "appeal_time_bonus");
    info->ad_admob_android_double_login_bonus = unit("admob", "double_login_bonus");
    info->ad_admob_android_ad_login_bonus = unit("admob", "ad_login_bonus");
    info->ad_admob_android_ticket_gacha = unit("admob", "ticket_gacha");
    info->ad_admob_android_additional_ticket_gacha = unit("admob", "additional_ticket_gacha");
    info->ad_admob_android_appeal_time_bonus = unit("admob", "appeal_time_bonus");
    info->interstitial_ad_fb_android_ticket_gacha = unit("fb2", "ticket_gacha");
    info->interstitial_ad_fb_android_double_login_bonus = unit("fb2", "double_login_bonus");
    info->interstitial_ad_admob_android_ticket_gacha = unit("admob2", "ticket_gacha");
    info->interstitial_ad_admob_android_double_login_bonus = unit("admob2", "double_login_bonus");
    info->ad_fb_ios_ticket_gacha = "ios-only";
    return info;
}

// The dialogs, the loading overlay, the film player and the two scripted
// networks; playing music that an ad pauses.
struct AdStage : dialog_test::DialogStage {
    std::shared_ptr<shell_test::FakeLookup> store = std::make_shared<shell_test::FakeLookup>();
    // Names of the actions that ran, in order. Tests compare the whole list, so a second reward or
    // an extra fail call is caught as well as a missing one.
    std::vector<std::string> calls;
    AdManager* ads = nullptr;

    // Templates, sounds, client information and network replies are all in place before the
    // manager is first asked for. A test that needs other replies overrides them after this and
    // before ready().
    AdStage() {
        eng::Templates& templates = engine().service<eng::Templates>();
        registerVideoTemplates(templates);
        registerAdTemplates(templates);
        store->add(shell_test::PackageBuilder("bgm").audio("bgm01", 30));
        FileManager::SetAssetLookup(store);
        AudioManager::PlayBGM("bgm01");
        ServerResCache::ClientInfo() = clientInfo();
        // The numbers count frames until the answer: one for the start, two for a load, three for
        // an ad that is shown and closed. Start and load together take three frames, which the
        // four steps in ready() cover.
        for (FakeAdNetwork* n : {&primary(), &secondary()}) {
            n->script().setStanding("initialize", Reply::answer(1));
            n->script().setStanding("load", Reply::answer(2));
            n->script().setStanding("show", Reply::answer(3));
        }
        ads = AdManager::instance();
        step();
    }

    // The cast to a reference throws std::bad_cast if the installed device is not the fake, so a
    // wrong set-up stops the test at once.
    FakeAdNetwork& primary() {
        return dynamic_cast<FakeAdNetwork&>(engine().service<eng::device::Devices>().primaryAdNetwork());
    }
    FakeAdNetwork& secondary() {
        return dynamic_cast<FakeAdNetwork&>(engine().service<eng::device::Devices>().secondaryAdNetwork());
    }
    FakeVideoPlayer& video() {
        return dynamic_cast<FakeVideoPlayer&>(engine().service<eng::device::Devices>().videoPlayer());
    }
    // Reload once and let both networks start and load every rewarded ad.
    void ready() {
        // The assertion below leaves this helper alone and not the calling test, as gtest's fatal
        // checks return from the function they stand in.
        ads->Reload();
        step(4);
        ASSERT_TRUE(AdManager::mobileAdsInit());
    }
    // Gives the manager's live record, so a test can write to it as well as read it. The records
    // exist after a Reload(), and at() throws for a key that has none.
    AdManager::AdObject& record(const std::string& key) { return ads->adObjs->at(key); }

    // A missing overlay object counts as no overlay, so this can be asked before the first one is
    // made.
    bool overlayUp() { return loading_manager::instance() && loading_manager::instance()->isLoading; }
    bool backLocked() { return !AndroidBackManager::instance()->canControl; }
    // Looks at the last of the playing music ids. With no music playing the answer is false, so a
    // false result means "not paused" and does not prove that music is heard.
    bool musicPaused() {
        auto ids = engine().service<eng::AudioSystem>().playingIds(eng::AudioChannel::Music);
        return !ids.empty() && engine().service<eng::AudioSystem>().isPaused(ids.back());
    }
    // An action that records its name and what the player could see when it ran.
    AdManager::Action action(std::string name) {
        // The name is copied into the callback, but the stage is held by pointer, so the action
        // must run while its stage is alive. The three checks run inside the callback because the
        // state after the call would not show whether the clean-up came before or after it.
        return [this, name] {
            calls.push_back(name);
            EXPECT_FALSE(overlayUp()) << name << " runs after the overlay ended";
            EXPECT_FALSE(backLocked()) << name << " runs with the back key free";
            EXPECT_FALSE(musicPaused()) << name << " runs with the music going";
        };
    }
    // Unit ids in the order they were shown; the fake records the id as the first argument of
    // "show".
    static std::vector<std::string> shown(FakeAdNetwork& n) {
        std::vector<std::string> out;
        for (const DeviceCall& c : n.script().callsTo("show")) out.push_back(c.args.at(0));
        return out;
    }
    // Counts requests for one unit since the calls were last cleared. Adding the comparison works
    // because true counts as 1.
    static int loadsOf(FakeAdNetwork& n, const std::string& unitId) {
        int count = 0;
        for (const DeviceCall& c : n.script().callsTo("load")) count += c.args.at(0) == unitId;
        return count;
    }
};

}  // namespace

TEST(AdManager, TheUnitIdComesFromTheAndroidFieldOfItsKindAndKey) {
    AdStage s;
    struct Case {
        Type type;
        std::string key;
        // nullopt means that no id is expected at all, which differs from an id with empty text.
        std::optional<std::string> unitId;
    };
    const std::vector<Case> cases = {
        {Type::fb, "ticket_gacha", unit("fb", "ticket_gacha")},
        {Type::admob, "appeal_time_bonus", unit("admob", "appeal_time_bonus")},
        {Type::fb2, "double_login_bonus", unit("fb2", "double_login_bonus")},
        {Type::admob2, "ticket_gacha", unit("admob2", "ticket_gacha")},
        {Type::fb2, "appeal_time_bonus", std::nullopt},  // an empty field
        {Type::fb, "free_coins", std::nullopt},          // not a reward key
        {Type::fb, "", std::nullopt},
        {Type::fb, "TICKET_GACHA", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        SCOPED_TRACE(c.key);
        EXPECT_EQ(AdManager::GetUnitID(c.type, c.key), c.unitId);
    }
    // With the shared pointer empty, the same key that gave an id in the first row must now give
    // none, and without a crash.
    ServerResCache::ClientInfo().reset();
    EXPECT_FALSE(AdManager::GetUnitID(Type::fb, "ticket_gacha")) << "no client information";
}

TEST(AdManager, APrimaryRewardedAdGrantsTheRewardTheFrameAfterItCloses) {
    AdStage s;
    s.ready();
    // Both networks hold a loaded ad, so the empty list of secondary shows further down proves a
    // preference and not a lack of choice.
    ASSERT_TRUE(s.record("ticket_gacha").fbIsSuccess);
    ASSERT_TRUE(s.record("ticket_gacha").admobIsSuccess);
    // Drops the loads made by ready(), so the load count below starts from zero and the expected 1
    // is the new request after the close.
    s.secondary().script().clearCalls();
    s.primary().script().clearCalls();

    s.ads->CallAd("ticket_gacha", s.action("reward"), s.action("fail"));
    // No frame has run since the call, so the overlay, the back key lock, the music pause and the
    // show request all have to happen inside CallAd() itself.
    EXPECT_TRUE(s.overlayUp());
    EXPECT_TRUE(s.backLocked());
    EXPECT_TRUE(s.musicPaused());
    EXPECT_EQ(AdStage::shown(s.primary()), std::vector<std::string>{unit("fb", "ticket_gacha")});
    s.step(2);
    EXPECT_TRUE(s.calls.empty()) << "the ad is still on screen";
    s.step();  // the close arrives at the start of this frame; the frame's update rewards
    EXPECT_EQ(s.calls, std::vector<std::string>{"reward"});
    EXPECT_EQ(AdStage::loadsOf(s.primary(), unit("fb", "ticket_gacha")), 1) << "requested anew at once";
    EXPECT_TRUE(AdStage::shown(s.secondary()).empty());
    // Ten more frames give a repeated reward time to appear; the count has to stay at one.
    s.step(10);
    EXPECT_EQ(s.calls.size(), 1u);
}

TEST(AdManager, TheSecondaryRewardedAdRewardsOnlyAnAdWatchedToItsReward) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        AdStage s;
        // Failing this one unit on the primary network sends the call to the secondary. It has to
        // be scripted before ready(), which makes the load request.
        s.primary().setLoadReply(unit("fb", "ticket_gacha"), Reply::fail(1, "no fill"));
        // Without an answer of its own the ad stays open, so closeEarly() below is what ends it.
        if (!watched) s.secondary().script().setStanding("show", Reply::never());
        s.ready();
        ASSERT_FALSE(s.record("ticket_gacha").fbIsSuccess);
        EXPECT_EQ(s.record("ticket_gacha").fbFailedCount, 1);

        s.ads->CallAd("ticket_gacha", s.action("reward"), s.action("fail"));
        ASSERT_EQ(AdStage::shown(s.secondary()), std::vector<std::string>{unit("admob", "ticket_gacha")});
        if (!watched) s.secondary().closeEarly(unit("admob", "ticket_gacha"), 2);
        s.step(5);
        // An ad closed early is neither a success nor a failure: both actions stay silent, yet the
        // overlay, back key and music still have to be restored.
        EXPECT_EQ(s.calls, watched ? std::vector<std::string>{"reward"} : std::vector<std::string>{})
            << "no reward and no fail call without the reward";
        EXPECT_FALSE(s.overlayUp());
        EXPECT_FALSE(s.backLocked());
        EXPECT_FALSE(s.musicPaused());
        // The calls were not cleared here, so 2 is the load from ready() plus the one after the
        // close.
        EXPECT_EQ(AdStage::loadsOf(s.secondary(), unit("admob", "ticket_gacha")), 2) << "requested anew at once";
    }
}

TEST(AdManager, WithoutAnyAdTheFailActionRunsOrTheHouseFilmPlaysAndGrantsTheReward) {
    // A local server receives the report that the house film was watched. It is started once and
    // serves both passes of the loop.
    standin::StandinServer::Options options;
    testing_support::TempDir serverData;
    options.dataDir = serverData.path();
    std::string error;
    auto settings = standin::Settings::fromFile(build_settings::settings_file_path(), error);
    ASSERT_TRUE(settings) << error;
    standin::StandinServer server(*settings, options);
    const auto port = server.start(0);
    ASSERT_TRUE(port);

    for (bool withFail : {true, false}) {
        SCOPED_TRACE(withFail ? "with a fail action" : "without one");
        AdStage s;
        const std::string gateway = "http://127.0.0.1:" + std::to_string(*port) + "/";
        ServerUtil::SetGatewayOverride(gateway, gateway, "");
        // The standing reply fails the loads on both networks; the reply set for a single unit
        // just below takes precedence over it.
        for (FakeAdNetwork* n : {&s.primary(), &s.secondary()}) n->script().setStanding("load", Reply::fail(1, "no fill"));
        // The secondary interstitial never answers: it costs its whole wait.
        s.secondary().setLoadReply(unit("admob2", "double_login_bonus"), Reply::never());
        s.video().script().setStanding("prepare", Reply::answer(1));
        s.ready();

        s.ads->CallAd("double_login_bonus", s.action("reward"), withFail ? s.action("fail") : nullptr);
        // One simulated second is enough for both interstitials to have been requested, while the
        // silent second one keeps the call waiting under the overlay.
        s.h.step(60, 1.0 / 60);
        EXPECT_EQ(AdStage::loadsOf(s.primary(), unit("fb2", "double_login_bonus")), 1);
        EXPECT_EQ(AdStage::loadsOf(s.secondary(), unit("admob2", "double_login_bonus")), 1)
            << "the second network is tried as soon as the first has failed";
        EXPECT_TRUE(s.overlayUp());
        // Now 60 + 240 = 300 frames have run, or 5.0 s, and no action may have run yet. The next
        // 70 frames bring the total to about 6.2 s, past the end of the wait.
        s.h.step(240, 1.0 / 60);
        EXPECT_TRUE(s.calls.empty()) << "the wait lasts 5 s";
        s.h.step(70, 1.0 / 60);
        EXPECT_TRUE(AdStage::shown(s.primary()).empty());
        EXPECT_TRUE(AdStage::shown(s.secondary()).empty());
        // A fail action takes the place of the house film: it runs and the player is not even
        // asked to prepare. Without one, the film is prepared once from the download folder.
        if (withFail) {
            EXPECT_EQ(s.calls, std::vector<std::string>{"fail"});
            EXPECT_TRUE(s.video().script().callsTo("prepare").empty());
            continue;
        }
        const auto prepares = s.video().script().callsTo("prepare");
        ASSERT_EQ(prepares.size(), 1u);
        EXPECT_EQ(prepares[0].args.at(0), DownLoad_manager::GetInstance()->rootDirectory + AdManager::kHouseFilm);
        EXPECT_TRUE(s.musicPaused()) << "the film plays over paused music";
        ASSERT_TRUE(s.h.stepUntil([&] { return !s.calls.empty(); }, 200));
        EXPECT_EQ(s.calls, std::vector<std::string>{"reward"}) << "granted without waiting for the server";
        // Searches the requests the server has received so far for the report of this key. The
        // is_object() test comes before the lookup by name, which needs an object.
        auto reported = [&] {
            for (const auto& r : server.requests())
                if (r.operation == "WatchPevoAD" && r.params.is_object() && r.params.value("adKey", "") == "double_login_bonus")
                    return true;
            return false;
        };
        // The report travels over a real local connection while frames are simulated, so each try
        // first gives the HTTP client time to work.
        EXPECT_TRUE(s.h.stepUntil([&] {
            s.engine().service<eng::HttpClient>().waitForActivity(5);
            return reported();
        }, 500));
    }
    server.stop();
}

// Of 40 calls an even choice gives 20 on average; the range 12 to 28 allows 8 either way. The
// other two keys have the range 0 to 0, so a single call that starts with the secondary network
// fails them.
TEST(AdManager, OnlyTheShuffledKeyTriesTheSecondaryNetworkFirstInAboutHalfTheCalls) {
    struct Case {
        const char* key;
        int lowest;
        int highest;
    };
    for (const Case c : {Case{"additional_ticket_gacha", 12, 28}, Case{"ticket_gacha", 0, 0}, Case{"ad_login_bonus", 0, 0}}) {
        SCOPED_TRACE(c.key);
        AdStage s;
        // A fixed seed makes the draws the same in each run, so the range check cannot fail by
        // chance from one run to the next.
        s.engine().random().seed(20261229);
        s.ready();
        int secondaryFirst = 0;
        for (int i = 0; i < 40; ++i) {
            // The show request is made inside CallAd(), so comparing the count just before and
            // just after tells which network was tried first, without stepping a frame.
            const size_t before = AdStage::shown(s.secondary()).size();
            s.ads->CallAd(c.key, s.action("reward"), s.action("fail"));
            secondaryFirst += AdStage::shown(s.secondary()).size() > before;
            // Closing takes three frames and the new load two, so six leave both networks ready
            // for the next round.
            s.step(6);  // closed, rewarded and loaded again
        }
        EXPECT_GE(secondaryFirst, c.lowest);
        EXPECT_LE(secondaryFirst, c.highest);
        EXPECT_EQ(s.calls.size(), 40u);
    }
}

// Each row starts from a loaded record and overwrites its state, then lets time pass and reloads.
// A request is expected after more than the cool-down, with fewer than 60 failures, and with no
// load running or finished: 61 s with 59 failures asks again, 61 s with 60 does not.
TEST(AdManager, AReloadRequestsOnlyTheRewardedKindsThatAreDue) {
    struct Case {
        const char* name;
        double afterSeconds;
        int failures;
        bool loading;
        bool loaded;
        bool requested;
    };
    const std::vector<Case> cases = {
        {"past the cool-down after a failure", 61, 1, false, false, true},
        {"within the cool-down", 59, 1, false, false, false},
        {"at 59 failures", 61, 59, false, false, true},
        {"at 60 failures", 61, 60, false, false, false},
        {"still loading", 61, 1, true, false, false},
        {"loaded", 61, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdStage s;
        s.ready();
        AdManager::AdObject& o = s.record("appeal_time_bonus");
        o.fbFailedCount = c.failures;
        o.fbIsLoading = c.loading;
        o.fbIsSuccess = c.loaded;
        // Marking the secondary ad as loaded keeps it out of the reload, so its count stays at the
        // single load made by ready().
        o.admobIsSuccess = true;
        s.primary().script().clearCalls();
        // One long frame moves the clock on, so no other frame can change the record before the
        // reload.
        s.h.step(1, c.afterSeconds);
        s.ads->Reload();
        EXPECT_EQ(AdStage::loadsOf(s.primary(), unit("fb", "appeal_time_bonus")), c.requested ? 1 : 0);
        EXPECT_EQ(AdStage::loadsOf(s.secondary(), unit("admob", "appeal_time_bonus")), 1) << "loaded at the start only";
    }
}

TEST(AdManager, AReloadBeforeTheNetworksHaveStartedStartsThemAgainWithFreshRecords) {
    AdStage s;
    s.secondary().script().setStanding("initialize", Reply::never());
    s.ads->Reload();
    ASSERT_TRUE(s.ads->adObjs);
    // The 5 is a marker: it would survive if the second Reload() kept the old records. The record
    // is looked up again afterwards, since a reference into the old set would no longer be usable.
    s.ads->adObjs->at("ticket_gacha").fbFailedCount = 5;
    s.ads->Reload();
    EXPECT_EQ(s.ads->adObjs->at("ticket_gacha").fbFailedCount, 0);
    // One start request per Reload(). No frame runs between the two, so the networks have not
    // started and no ad may be requested yet.
    EXPECT_EQ(s.secondary().script().callsTo("initialize").size(), 2u);
    EXPECT_FALSE(AdManager::mobileAdsInit());
    EXPECT_TRUE(s.primary().script().callsTo("load").empty());
}

// Whatever the cause, the fail action must run once and leave the screen usable. In the last row
// the secondary network also has a loaded ad, so the expected "fail" shows that an ad that cannot
// be shown is not replaced by the other network's.
TEST(AdManager, ACallThatCannotShowAnAdEndsThroughTheFailPath) {
    struct Case {
        const char* name;
        bool reloaded;
        const char* key;
        bool showFails;
    };
    const std::vector<Case> cases = {
        {"before the first reload", false, "ticket_gacha", false},
        {"with an unknown key", true, "free_coins", false},
        {"when the network cannot show its loaded ad", true, "ticket_gacha", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdStage s;
        if (c.showFails) s.primary().script().setStanding("show", Reply::fail(1, "internal error"));
        if (c.reloaded) s.ready();
        s.ads->CallAd(c.key, s.action("reward"), s.action("fail"));
        s.step(3);
        EXPECT_EQ(s.calls, std::vector<std::string>{"fail"});
        EXPECT_FALSE(s.overlayUp());
        EXPECT_FALSE(s.backLocked());
        EXPECT_FALSE(s.musicPaused());
    }
}

TEST(AdManager, APictureOfTheHouseFilmPlayingOverTheScreen) {
    AdStage s;
    // A real film player replaces the fake one, so actual frames are drawn. The device list takes
    // ownership, and the plain pointer kept here is just for asking whether it plays; video()
    // cannot be used in this test.
    auto made = std::make_unique<eng::video::FilmPlayer>(s.engine());
    eng::video::FilmPlayer* player = made.get();
    s.engine().service<eng::device::Devices>().setVideoPlayer(std::move(made));
    const std::string film = DownLoad_manager::GetInstance()->rootDirectory + AdManager::kHouseFilm;
    // The film is written to the path that the manager builds from the download folder, and has to
    // be there before the call.
    testing_support::writeBytes(film, testing_support::makeTestFilm({180, 320, 24, 96, 0}));
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    for (FakeAdNetwork* n : {&s.primary(), &s.secondary()}) n->script().setStanding("load", Reply::fail(1, "no fill"));
    s.ready();

    s.ads->CallAd("double_login_bonus", s.action("reward"), nullptr);
    // The limit of 800 frames is about 13 s of simulated time, enough for the failed requests to
    // be dealt with and the film to open.
    ASSERT_TRUE(s.h.stepUntil([&] { return player->isPlaying(); }, 800, 1.0 / 60));
    s.h.step(30, 1.0 / 60);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "ad_house_film");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    // Turns the colour of a pixel back into the number of the film frame it belongs to. The 96
    // must match the value given to makeTestFilm().
    auto filmFrameAt = [&](eng::Vec2 p) {
        const Rgb seen = testing_support::pixelAt(frame, p);
        return testing_support::filmFrameOf(eng::Color::rgb8(uint8_t(seen.r), uint8_t(seen.g), uint8_t(seen.b)), 96);
    };
    // Half a second into playback the middle must show frame 8 or later, which proves that the
    // film moves. Near the corner any recognised film frame will do, as that check is about
    // coverage.
    EXPECT_GE(filmFrameAt({360, 640}), 8) << "a picture of the film fills the middle of the screen";
    EXPECT_GE(filmFrameAt({10, 1270}), 0) << "to its edges";
    // The reward belongs to the end of the film, so none may be granted while it still plays.
    EXPECT_TRUE(s.calls.empty());
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.calls.empty(); }, 400, 1.0 / 60));
    EXPECT_EQ(s.calls, std::vector<std::string>{"reward"});
}
