// The film manager over the real film player: the built-in films, a damaged
// film, and a picture of the opening film on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/templates/VideoTemplates.h"
#include "boot/video_manager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Templates.h"
#include "engine/device/Devices.h"
#include "engine/video/FilmPlayer.h"
#include "shell/AndroidBackManager.h"
#include "shell/FileManager.h"
#include "shell/loading_manager.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Films.h"
#include "tests/support/Harness.h"
#include "tests/support/Screenshot.h"

using testing_support::Rgb;

namespace {

// Sets up an engine whose video device is the real film player and counts how often the end
// callback runs, so a film that ends twice is noticed.
struct RealFilmStage {
    testing_support::Harness h;
    // Owned by the engine's devices after the constructor; this pointer is for looking at the
    // player's state.
    eng::video::FilmPlayer* player = nullptr;
    int ends = 0;

    RealFilmStage() {
        auto& templates = h.engine().service<eng::Templates>();
        // The templates are registered before the first film, since the manager and the overlay
        // are made when they are first needed.
        registerLoadingTemplates(templates);
        registerVideoTemplates(templates);
        AndroidBackManager::instance();
        auto made = std::make_unique<eng::video::FilmPlayer>(h.engine());
        player = made.get();
        h.engine().service<eng::device::Devices>().setVideoPlayer(std::move(made));
    }
    void play(const std::string& address, bool canSkip) {
        video_manager::GetInstance()->playVideoFromURL(address, [this](eng::Object*) { ++ends; }, canSkip);
    }
    std::string openingAddress() const { return (FileManager::ResourcesRoot() / "video" / "murkle_season1_op.mp4").string(); }
    bool overlayUp() const { return loading_manager::instance() && loading_manager::instance()->isLoading; }
};

TEST(VideoFilm, TheBuiltInOpeningFilmPlaysWithItsSoundToItsEnd) {
    RealFilmStage s;
    s.play(s.openingAddress(), true);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.player->isPlaying(); }, 5));
    const auto info = s.player->info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 360);
    EXPECT_NEAR(info->framesPerSecond, 24, 0.01);
    EXPECT_EQ(s.h.engine().service<eng::AudioSystem>().playingIds(eng::AudioChannel::Music).size(), 1u);
    // 120 steps are two seconds of engine time, and 2 × 24 gives frame 48; the tolerance leaves
    // room for the start.
    s.h.step(120);
    EXPECT_EQ(s.ends, 0);
    EXPECT_NEAR(double(s.player->frameIndex()), 48, 2) << "two seconds of a film of 24 frames a second";
    ASSERT_TRUE(s.h.stepUntil([&] { return s.ends > 0; }, 150));
    EXPECT_EQ(s.ends, 1);
    EXPECT_FALSE(s.overlayUp());
    // The film's sound must leave the music channel together with the picture.
    EXPECT_TRUE(s.h.engine().service<eng::AudioSystem>().playingIds(eng::AudioChannel::Music).empty());
}

// A film that cannot be read must still call the end callback once, take the overlay down and give
// the back key back. Otherwise the game would wait for a film that does not come.
TEST(VideoFilm, ACorruptFilmEndsAsASkippedOne) {
    const std::vector<uint8_t> good = testing_support::makeTestFilm({64, 112, 24, 12, 0});
    std::vector<uint8_t> noise(3000);
    // A fixed pattern that wraps at 256, so each run sees the same bytes: 7, 138, 13 and so on.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 131 + 7);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"noise named .mp4", noise},
        {"a film cut in half", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
        {"an empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so neither the count nor the overlay carries over.
        RealFilmStage s;
        const auto path = s.h.engine().dataDir() / "video_1" / "broken.mp4";
        testing_support::writeBytes(path, c.bytes);
        s.play(path.string(), true);
        s.h.step(3);
        EXPECT_EQ(s.ends, 1);
        EXPECT_FALSE(s.overlayUp());
        EXPECT_TRUE(AndroidBackManager::instance()->canControl);
        // Half a second more shows that the end is not reported again later.
        s.h.step(30);
        EXPECT_EQ(s.ends, 1);
    }
}

TEST(VideoFilm, APictureOfTheOpeningFilmFillsTheScreen) {
    RealFilmStage s;
    // The renderer has to be opened before the film starts, so the frames have somewhere to be
    // drawn.
    eng::Renderer& renderer = testing_support::openHeadless(s.h.engine());
    s.play(s.openingAddress(), true);
    s.h.step(90);  // 1.5 s into the film
    // Were the film already over, the picture below would show something else.
    ASSERT_EQ(s.ends, 0);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "film_opening");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    // The film's 9:16 picture covers the whole screen: no black bars, a
    // coloured ground, the bright disc on its way across and the bar below.
    const Rgb top = testing_support::pixelAt(frame, {360, 1270});
    // Close to the left edge at half height, where a film fitted too narrow would leave a black
    // bar.
    const Rgb middle = testing_support::pixelAt(frame, {20, 640});
    EXPECT_GT(top.sum(), 60);
    EXPECT_GT(middle.sum(), 60);
    // Searches a band over the full width, because the disc moves and its exact place at this
    // moment is not fixed.
    EXPECT_GT(testing_support::brightestIn(frame, {0, 600, 720, 300}).sum(), 650) << "the disc";
    EXPECT_FALSE(s.overlayUp()) << "the overlay is off once the film plays";
}

}  // namespace
