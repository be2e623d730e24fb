/*
 * Runs the application's first scene up to its handover to the title scene, with fake devices and
 * an empty title that only counts its loads. FirstScene registers templates, stores preferences
 * and then loads the scene, in that order, so the scene finds them when it starts. The tests step
 * frames until the title is active and then look at channel volumes, recorded device calls,
 * surviving services and the log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "boot/pevoSDK_interface.h"
#include "boot/preinit.h"
#include "boot/templates/StartScenes.h"
#include "boot/templates/VideoTemplates.h"
#include "boot/video_manager.h"
#include "boot/webView_manager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeKeepAwake.h"
#include "engine/device/FakePublisherSdk.h"
#include "engine/device/FakePushService.h"
#include "server/fake_player.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using eng::AudioChannel;
using eng::device::DeviceCall;

namespace {

// A fresh engine with the first scene and an empty title scene to arrive in.
struct FirstScene {
    testing_support::Harness h;
    // Called with the preferences before the first scene loads.
    explicit FirstScene(const std::function<void(eng::Prefs&)>& stored = {},
                        eng::Engine::SceneBuilder first = buildFirstScene) {
        eng::Templates& templates = engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        registerDialogTemplates(templates);
        registerVideoTemplates(templates);
        if (stored) stored(engine().service<eng::Prefs>());
        engine().registerScene(kFirstSceneName, std::move(first));
        // The builder refers to this object, so a FirstScene has to stay where it was created
        // while its engine runs.
        engine().registerScene(kTitleSceneName, [this](eng::Engine&) { ++titleLoads; });
        engine().loadScene(kFirstSceneName);
    }
    eng::Engine& engine() { return h.engine(); }
    eng::device::Devices& devices() { return engine().service<eng::device::Devices>(); }
    float volume(AudioChannel c) { return engine().service<eng::AudioSystem>().channelVolume(c); }
    bool inTitle() { return engine().activeSceneName() == kTitleSceneName; }
    int titleLoads = 0;
};

}  // namespace

TEST(FirstScene, StoredSoundSettingsAreAppliedAndTheTicketChoiceReset) {
    struct Case {
        const char* name;
        std::optional<int> bgm, se, autoTicket, bgmOn;
        float music, sound;
    };
    // The level is stored in tenths, so 4 gives 0.4, and a missing one gives full volume. Sounds
    // are on for a stored 1 or no value, so 2 is silent. A music switch stored as 0 overrides
    // level 7.
    const Case cases[] = {
        {"a fresh installation", {}, {}, {}, {}, 1.0f, 1.0f},
        {"music and sounds off", 0, 0, 1, {}, 0.0f, 0.0f},
        {"sounds stored as 2", 4, 2, 0, {}, 0.4f, 0.0f},
        {"sounds on", 7, 1, 1, 1, 0.7f, 1.0f},
        // The music switch and the level agree: a switched-off music stays silent.
        {"the music switched off at level 7", 7, 1, 0, 0, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirstScene s([&](eng::Prefs& p) {
            // Absent values are not written, so the scene's own defaults are tested and not a
            // stored zero.
            if (c.bgm) p.setInt("bgm_new", *c.bgm);
            if (c.se) p.setInt("se_on", *c.se);
            if (c.autoTicket) p.setInt("autoTicket_on", *c.autoTicket);
            if (c.bgmOn) p.setInt("bgm_on", *c.bgmOn);
        });
        ASSERT_TRUE(s.h.stepUntil([&] { return s.inTitle(); }, 120));
        EXPECT_EQ(s.titleLoads, 1);
        EXPECT_FLOAT_EQ(s.volume(AudioChannel::Music), c.music);
        EXPECT_FLOAT_EQ(s.volume(AudioChannel::Interface), c.sound);
        EXPECT_FLOAT_EQ(s.volume(AudioChannel::Sound), c.sound);
        const eng::Prefs& prefs = s.engine().service<eng::Prefs>();
        // The fallback of -1 tells a key that was written as 0 from one that does not exist.
        EXPECT_EQ(prefs.getInt("autoTicket_on", -1), 0);
    }
}

TEST(FirstScene, PreparesTheProcessInItsFirstFrameAndHandsOverToTheTitle) {
    testing_support::LogCapture log;
    FirstScene s;
    s.h.step(2);  // the scene is built at the end of the first frame and starts in the next
    auto& sdk = static_cast<eng::device::FakePublisherSdk&>(s.devices().publisherSdk());
    // The comparison is with the full list, so a second initialisation or another call to the SDK
    // in these frames would fail it.
    EXPECT_THAT(sdk.script().calls(), testing::ElementsAre(DeviceCall{"SDK_InitSDK", {}})) << "before any wait";
    auto& awake = static_cast<eng::device::FakeKeepAwake&>(s.devices().keepAwake());
    EXPECT_THAT(awake.script().calls(), testing::ElementsAre(DeviceCall{"setNeverSleep", {"true"}}));
    EXPECT_FALSE(eng::log::enabled()) << "log output goes off";
    EXPECT_TRUE(pevoSDK_interface::instance());
    EXPECT_TRUE(loading_manager::GetInstance()->isLoading) << "the overlay covers the wait";

    ASSERT_TRUE(s.h.stepUntil([&] { return s.inTitle(); }, 120));
    // Two frames past the scene change, so services that had not been carried over would have had
    // time to disappear.
    s.h.step(2);
    // The five services and the bridge came along into the title scene.
    EXPECT_TRUE(loading_manager::isInit());
    EXPECT_TRUE(popUP_manager::isInit());
    EXPECT_TRUE(popUP_manager::instance()->name_popUp.get()) << "the name dialog is placed with the service";
    EXPECT_TRUE(video_manager::isInit());
    EXPECT_TRUE(webView_manager::isInit());
    EXPECT_TRUE(fake_player::instanse());
    EXPECT_TRUE(pevoSDK_interface::instance());
    EXPECT_FALSE(loading_manager::GetInstance()->isLoading);
    EXPECT_EQ(s.titleLoads, 1);
}

TEST(FirstScene, KeepsTheLastPushTokenAndNeverLogsIt) {
    FirstScene s;
    s.h.step(2);
    // Has to come after the two frames above, in which the scene switches logging off; a capture
    // begun earlier would be silenced and the search for the secret would prove nothing.
    testing_support::LogCapture log;  // logging back on, to see what would be written
    auto& push = static_cast<eng::device::FakePushService&>(s.devices().pushService());
    EXPECT_EQ(preinit::FCMToken(), "") << "empty until one arrives";
    push.deliverToken("token-one-secret");
    s.h.step(2);
    EXPECT_EQ(preinit::FCMToken(), "token-one-secret");
    ASSERT_TRUE(s.h.stepUntil([&] { return s.inTitle(); }, 120));
    // The title scene is active by now, so the receiver has to outlive the first scene.
    push.deliverToken("token-two-secret");
    s.h.step(2);
    EXPECT_EQ(preinit::FCMToken(), "token-two-secret") << "also after the scene change";
    // Shows that the arrival was logged at all, which gives the next check its meaning: both
    // tokens contain the word it looks for.
    EXPECT_TRUE(log.contains("Received Registration Token"));
    EXPECT_FALSE(log.contains("secret"));
}

TEST(FirstScene, AServiceMissingFromTheSceneKeepsTheStartWaitingBehindTheOverlay) {
    FirstScene s({}, [](eng::Engine& e) {
        // The full scene is built first and one service taken out afterwards, so the film player
        // is its only difference from the normal start.
        buildFirstScene(e);
        // As if the scene were built without its film player.
        if (video_manager* v = video_manager::instance()) v->object().destroy();
        e.setManager<video_manager>(nullptr);
    });
    // As many frames as the other tests allow for reaching the title, so still being outside it
    // means the start is waiting.
    s.h.step(120);
    EXPECT_FALSE(s.inTitle());
    EXPECT_TRUE(loading_manager::GetInstance()->isLoading);
}
