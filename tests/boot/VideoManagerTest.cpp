/*
 * Plays films through the video manager on a fake device player and checks which prepare call goes
 * out, how long the loading overlay and the back key are held, and how often the end callback
 * runs. A FilmStage sets up the engine, the templates, the manager and two built-in clips; a test
 * then scripts the player's replies, calls playVideoFromURL and steps frames by hand, since time
 * moves on only through the harness. Ends are collected in a list, so a missing callback and a
 * doubled one both show in its size. Replies have to be scripted before the film is started,
 * because the prepare call is made inside playVideoFromURL itself.
 */
#include "boot/video_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/templates/VideoTemplates.h"
#include "boot/video_controller.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/device/FakeVideoPlayer.h"
#include "engine/ui/Button.h"
#include "shell/AndroidBackManager.h"
#include "shell/loading_manager.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Harness.h"

using eng::device::DeviceCall;
using eng::device::FakeVideoPlayer;
using eng::device::Reply;

namespace {

// Builds a clip that is recognised by its name alone: the fake player records that name as the
// argument of prepareClip, which is what the tests compare. The three bytes only make the clip
// non-empty; they are no playable film.
eng::VideoClipPtr clipNamed(const std::string& name) {
    auto c = std::make_shared<eng::VideoClip>();
    c->name = name;
    c->extension = "mp4";
    c->bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
    return c;
}

// A player that becomes ready but never shows a frame, as a broken platform player might.
class StuckPlayer final : public eng::device::VideoPlayer {
public:
    // The listener is dropped, so this player never reports an event. Whoever waits for it has to
    // give up by its own clock.
    void setListener(Listener) override {}
    void prepare(const std::string&) override {}
    void prepareClip(const eng::VideoClipPtr&) override {}
    // Ready but never playing is the pair that gets past the wait for preparing and leaves only
    // the start timeout to end the film.
    bool isPrepared() const override { return true; }
    void play() override {}
    void stop() override {}
    bool isPlaying() const override { return false; }
    void setSkippable(bool) override {}
    int64_t frameIndex() const override { return 0; }
    eng::TexturePtr picture() const override { return nullptr; }
};

// The harness is the first member, so the engine exists before the manager is fetched and is torn
// down after the list of ends. Callbacks from recordEnd hold the stage's address, so a stage must
// not be copied or moved while a film is pending.
struct FilmStage {
    testing_support::Harness h;
    std::vector<eng::Object*> ends;
    video_manager* manager = nullptr;

    // Both template sets are registered before a film can be started; without the video templates
    // a play would end at once with no player object, as a later test shows.
    FilmStage() {
        auto& templates = h.engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        registerVideoTemplates(templates);
        AndroidBackManager::instance();
        manager = video_manager::GetInstance();
        // The order matters: the first clip answers to one built-in file name and the second to
        // the other, as the table of addresses below expects.
        manager->videoClips = {clipNamed("opening clip"), clipNamed("second clip")};
    }

    // The cast is to a reference, so it throws std::bad_cast when another player has been
    // installed. After a StuckPlayer is set, neither this nor prepares() may be called.
    FakeVideoPlayer& video() {
        return dynamic_cast<FakeVideoPlayer&>(h.engine().service<eng::device::Devices>().videoPlayer());
    }
    video_manager::Callback recordEnd() {
        return [this](eng::Object* o) { ends.push_back(o); };
    }
    // Null until the first film that needs a player; the helpers below pass that null on instead
    // of following it.
    eng::Object* playerObject() const { return manager->video_Controller.get(); }
    video_controller* controller() const {
        eng::Object* o = playerObject();
        return o ? o->getComponent<video_controller>() : nullptr;
    }
    eng::Button* skipButton() const { return controller() ? controller()->block_btn.get() : nullptr; }
    bool playerShown() const { return playerObject() && playerObject()->activeInHierarchy(); }
    // A loading manager that does not exist counts as an overlay that is down.
    bool overlayUp() const { return loading_manager::instance() && loading_manager::instance()->isLoading; }
    // Gathers both ways of preparing, by path and by clip, in the order they were called, so a
    // test sees which one was chosen and that the other was not used as well.
    std::vector<DeviceCall> prepares() const {
        // The cast is needed because video() is not const; the script is only read here.
        auto& script = const_cast<FilmStage*>(this)->video().script();
        std::vector<DeviceCall> out;
        for (const DeviceCall& c : script.calls())
            if (c.name == "prepare" || c.name == "prepareClip") out.push_back(c);
        return out;
    }
};

// Folder and extension are ignored, and what remains must equal a built-in name exactly. A capital
// first letter or an added "_2" is enough to miss, and then the full address goes to prepare
// unchanged.
TEST(VideoManager, TheFileNameAloneChoosesABuiltInClip) {
    struct Case {
        const char* address;
        DeviceCall prepared;
    };
    const std::vector<Case> cases = {
        {"/app/streaming/video/murkle_season1_op.mp4", {"prepareClip", {"opening clip"}}},
        {"murkle_season1_op", {"prepareClip", {"opening clip"}}},
        {"other/folder/murkle_season1_op.mov", {"prepareClip", {"opening clip"}}},
        {"/app/streaming/video/murkle_bad.mp4", {"prepareClip", {"second clip"}}},
        {"/data/video_1/Murkle_season1_op.mp4", {"prepare", {"/data/video_1/Murkle_season1_op.mp4"}}},
        {"/data/video_1/murkle_season1_op_2.mp4", {"prepare", {"/data/video_1/murkle_season1_op_2.mp4"}}},
        {"/data/video_ads/pevo_ads.mp4", {"prepare", {"/data/video_ads/pevo_ads.mp4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new stage for each case keeps the earlier prepares out of the count.
        FilmStage s;
        s.manager->playVideoFromURL(c.address, s.recordEnd(), true);
        // No frame is stepped before this, so the prepare has to be issued during
        // playVideoFromURL.
        const std::vector<DeviceCall> calls = s.prepares();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.prepared);
    }
}

TEST(VideoManager, AFilmPlaysBehindTheOverlayAndCallsBackOnceAtItsEnd) {
    FilmStage s;
    // The reply is held back so that the first step still finds the film being prepared, with the
    // overlay up and the button dead.
    s.video().script().queue("prepare", Reply::answer(3));
    s.video().setPlayLength("/data/video_1/ep.mp4", 1.0);
    s.manager->playVideoFromURL("/data/video_1/ep.mp4", s.recordEnd(), true);
    s.h.step();
    ASSERT_TRUE(s.playerShown());
    EXPECT_TRUE(s.overlayUp());
    EXPECT_FALSE(AndroidBackManager::instance()->canControl) << "the overlay holds the back key";
    // Stops the test here if there is no button, because the next check follows the pointer.
    ASSERT_TRUE(s.skipButton());
    EXPECT_FALSE(s.skipButton()->click()) << "not pressable while the film is prepared";
    ASSERT_TRUE(s.h.stepUntil([&] { return s.video().isPlaying(); }, 10));
    // One more frame after playing begins lets the overlay go down and hand back the back key.
    s.h.step();
    EXPECT_FALSE(s.overlayUp());
    EXPECT_TRUE(AndroidBackManager::instance()->canControl);
    EXPECT_TRUE(s.ends.empty());
    // A length of 1.0 is about 60 frames at the 60 frames a second that the timeout cases below
    // count with, so 120 leaves ample room.
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.ends.empty(); }, 120));
    EXPECT_EQ(s.ends, std::vector<eng::Object*>{&s.manager->object()}) << "the manager's own object";
    EXPECT_FALSE(s.playerShown());
    // Another 120 frames with nothing playing would bring out a second callback.
    s.h.step(120);
    EXPECT_EQ(s.ends.size(), 1u);
}

TEST(VideoManager, OnlyASkippableFilmEndsAtAPressOfTheFullScreenButton) {
    for (bool skippable : {true, false}) {
        SCOPED_TRACE(skippable ? "skippable" : "not skippable");
        FilmStage s;
        s.video().script().setStanding("prepare", Reply::answer(1));
        s.video().setPlayLength("/f.mp4", 5.0);
        s.manager->playVideoFromURL("/f.mp4", s.recordEnd(), skippable);
        ASSERT_TRUE(s.h.stepUntil([&] { return s.video().isPlaying(); }, 10));
        s.h.step();
        // The button is pressable for both kinds of film. Whether a press ends the film is decided
        // when it is handled, not by disabling the button.
        ASSERT_TRUE(s.skipButton()->interactable);
        s.skipButton()->click();
        s.h.step();
        EXPECT_EQ(s.ends.size(), skippable ? 1u : 0u);
        EXPECT_EQ(s.playerShown(), !skippable);
        // The second press must change nothing: the skipped film has already ended, and the other
        // still refuses. The 400 frames outlast the 300 of a 5 second film, so the one that was
        // not skipped reaches its natural end and both counts come to 1.
        s.skipButton()->click();
        s.h.step(400);
        EXPECT_EQ(s.ends.size(), 1u) << "a film ends once, skipped or at its end";
    }
}

TEST(VideoManager, ASecondFilmReplacesTheFirstsCallback) {
    FilmStage s;
    s.video().script().setStanding("prepare", Reply::answer(1));
    std::vector<std::string> order;
    s.manager->playVideoFromURL("/a.mp4", [&](eng::Object*) { order.push_back("a"); }, true);
    // A few frames let the first film get under way, so that the second interrupts it rather than
    // merely coming first.
    s.h.step(5);
    s.manager->playVideoFromURL("/b.mp4", [&](eng::Object*) { order.push_back("b"); }, true);
    ASSERT_TRUE(s.h.stepUntil([&] { return !order.empty(); }, 200));
    // Gives a late callback of the replaced film time to appear.
    s.h.step(100);
    EXPECT_EQ(order, std::vector<std::string>{"b"});
    // Two films were started and one ended, yet the overlay must be fully down.
    EXPECT_FALSE(s.overlayUp());
}

// The next film is started from inside the end of the first. If the manager cleared its stored
// callback after running it rather than before, "b" would be wiped and the list would stay at one
// entry.
TEST(VideoManager, ACallbackMayStartTheNextFilm) {
    FilmStage s;
    s.video().script().setStanding("prepare", Reply::answer(1));
    std::vector<std::string> order;
    s.manager->playVideoFromURL("/a.mp4", [&](eng::Object*) {
        order.push_back("a");
        video_manager::GetInstance()->playVideoFromURL("/b.mp4", [&](eng::Object*) { order.push_back("b"); }, false);
    }, false);
    ASSERT_TRUE(s.h.stepUntil([&] { return order.size() == 2; }, 400));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(s.playerShown());
}

TEST(VideoManager, AnEmptyAddressOrAMissingPlayerTemplateCallsBackAtOnce) {
    {
        FilmStage s;
        s.manager->playVideoFromURL("", s.recordEnd(), true);
        // Checked without a step: the callback runs before playVideoFromURL returns, so a caller
        // waiting for the end is not left hanging.
        EXPECT_EQ(s.ends.size(), 1u);
        EXPECT_FALSE(s.playerObject()) << "no player object is made for nothing";
    }
    {
        // A bare harness with the loading templates only, so the player object cannot be made from
        // its template.
        testing_support::Harness h;
        registerLoadingTemplates(h.engine().service<eng::Templates>());
        int ends = 0;
        video_manager::GetInstance()->playVideoFromURL("/a.mp4", [&](eng::Object*) { ++ends; }, true);
        EXPECT_EQ(ends, 1);
    }
}

// Whatever keeps a film from playing, it ends as a skipped one: once, with the
// overlay off and the player hidden, so the title or a chapter goes on.
TEST(VideoManager, AFilmThatCannotPlayEndsAsASkippedOne) {
    struct Case {
        const char* name;
        // Runs after the stage is built and before the film is started. The lambdas capture
        // nothing, which is what lets them be stored as plain function pointers.
        void (*arrange)(FilmStage&);
        int frames;
    };
    // The two timeout cases turn seconds into frames at 60 a second and add 5, so the end is
    // expected just after the limit.
    const std::vector<Case> cases = {
        {"the player cannot prepare it", [](FilmStage& s) { s.video().script().queue("prepareClip", Reply::fail(2, "bad data")); }, 10},
        {"it never becomes ready",
         [](FilmStage& s) { s.video().script().queue("prepareClip", Reply::never()); },
         int(video_controller::kPrepareTimeout * 60) + 5},
        {"the built-in clip is missing", [](FilmStage& s) { s.manager->videoClips = {nullptr, nullptr}; }, 3},
        {"it is ready but never starts",
         [](FilmStage& s) { s.h.engine().service<eng::device::Devices>().setVideoPlayer(std::make_unique<StuckPlayer>()); },
         int(video_controller::kStartTimeout * 60) + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilmStage s;
        c.arrange(s);
        // This file name selects the first built-in clip, so the film goes through prepareClip,
        // the call that the cases script or rob of its clip.
        s.manager->playVideoFromURL("/x/murkle_season1_op.mp4", s.recordEnd(), true);
        s.h.step(c.frames - 5);
        s.h.step(5);
        EXPECT_EQ(s.ends.size(), 1u);
        EXPECT_FALSE(s.overlayUp());
        EXPECT_FALSE(s.playerShown());
        EXPECT_TRUE(AndroidBackManager::instance()->canControl);
        s.h.step(60);
        EXPECT_EQ(s.ends.size(), 1u);
    }
}

TEST(VideoManager, TheManagerAndItsPlayerOutliveTheScene) {
    FilmStage s;
    s.h.engine().registerScene("Other", [](eng::Engine&) {});
    s.video().script().setStanding("prepare", Reply::answer(1));
    s.manager->playVideoFromURL("/a.mp4", s.recordEnd(), true);
    s.h.step(3);
    // Kept as a raw address to prove later that the same object survived, not that an equal one
    // was made anew.
    eng::Object* player = s.playerObject();
    s.h.engine().loadScene("Other");
    s.h.step(2);
    EXPECT_EQ(video_manager::instance(), s.manager);
    EXPECT_EQ(s.playerObject(), player);
    // Surviving is not enough: the film begun in the old scene must still reach its callback.
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.ends.empty(); }, 200));
}

}  // namespace
