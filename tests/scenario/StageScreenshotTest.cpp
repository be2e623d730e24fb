#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "scenario/GameEvent.h"
#include "scenario/GameScreen.h"
#include "scenario/Particles.h"
#include "tests/scenario/StageFixture.h"
#include "tests/support/Screenshot.h"

using stage_test::solid;
using stage_test::StageWorld;

using testing_support::near;
using testing_support::pixelAt;
using testing_support::Rgb;
using testing_support::rgbOf;

namespace {

Rgb halfOf(eng::Color c) { return {int(c.r * 127.5f + 0.5f), int(c.g * 127.5f + 0.5f), int(c.b * 127.5f + 0.5f)}; }

}  // namespace

// A background, two stands and the overlay half way through a fade to black,
// drawn into memory at the reference size; with MURKLE_SCREENSHOT_DIR set the
// picture is also written there, for a person to look at.
TEST(StageScreenshot, TwoStandsOverTheBackgroundDimmedByAHalfFade) {
    StageWorld w;
    eng::Renderer& renderer = testing_support::openHeadless(w.h.engine());
    ASSERT_TRUE(renderer.isOpen());

    const eng::Color sky(0.25f, 0.55f, 0.75f), rose(0.9f, 0.35f, 0.45f), moss(0.35f, 0.7f, 0.3f);
    w.addPackage("bg100", {{"bg_school", solid(90, 160, sky)}});
    // A quarter as wide as tall: at full stage height a stand is 320 wide.
    w.addPackage("lwffiles100", {{"chara_a", solid(60, 240, rose)}, {"chara_b", solid(60, 240, moss)}});
    w.addStand("chara_a.png");
    w.addStand("chara_b.png");

    w.event->ChangeBG("bg_school");
    w.event->SetStand("chara_a.png", 0);
    w.event->SetStand("chara_b.png", 1);
    w.event->AdjustStand();
    w.screen->FadeOutCommon(eng::Color::black(), 4);
    for (int i = 0; i < 2; ++i) {
        w.h.step(1, StepClock::kStep);
        w.screen->CustomUpdate();
    }
    ASSERT_NEAR(w.screen->screenImage->color.a, 0.5f, 1e-6);
    w.h.step(1, StepClock::kStep);  // draws what the updates above left

    auto frame = renderer.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 720);
    EXPECT_EQ(frame->height, 1280);
    testing_support::keepScreenshot(*frame, "stage_two_stands_half_fade");

    // The left stand spans x 20 to 340, the right one 380 to 700, the whole height.
    EXPECT_TRUE(near(pixelAt(*frame, {180, 640}), halfOf(rose))) << "left stand";
    EXPECT_TRUE(near(pixelAt(*frame, {540, 640}), halfOf(moss))) << "right stand";
    EXPECT_TRUE(near(pixelAt(*frame, {180, 1270}), halfOf(rose))) << "stands reach the top";
    for (float x : {8.f, 360.f, 712.f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(near(pixelAt(*frame, {x, 640}), halfOf(sky))) << "background between and beside the stands";
    }
}

// A banner below the header and an item held by the item-get player.
TEST(StageScreenshot, ABannerAndAnItemOverTheBackground) {
    StageWorld w;
    eng::Renderer& renderer = testing_support::openHeadless(w.h.engine());
    ASSERT_TRUE(renderer.isOpen());

    const eng::Color sky(0.25f, 0.55f, 0.75f), gold(0.95f, 0.8f, 0.2f);
    w.addPackage("bg100", {{"bg_school", solid(90, 160, sky)}});
    w.addPackage("advsprite100", {{"item_key", solid(120, 80, gold)}});
    w.addNote("獲得證據通知");
    w.event->ChangeBG("bg_school");
    int ended = 0;
    w.event->StartItemGet("item_key.png", [&ended] { ++ended; });
    w.event->StartNote(0, "EVIDENCE");
    w.h.step(45);  // the item has settled, the banner has slid in
    ASSERT_EQ(ended, 0);

    auto frame = renderer.readFrame();
    ASSERT_TRUE(frame);
    testing_support::keepScreenshot(*frame, "stage_banner_and_item");

    EXPECT_TRUE(near(pixelAt(*frame, {360, 720}), rgbOf(gold))) << "the item in the middle, above the centre";
    EXPECT_TRUE(near(pixelAt(*frame, {360, 300}), rgbOf(sky)))
        << "the background around it";
    // The banner's text is the brightest thing on its bar.
    int brightest = 0;
    for (int y = 1040; y < 1120; ++y)
        for (int x = 60; x < 660; ++x) {
            const Rgb p = pixelAt(*frame, {float(x), float(y)});
            brightest = std::max(brightest, p.sum());
        }
    EXPECT_GT(brightest, 600) << "the banner's text is drawn";
}

// Rain over a night background: the rain layer as the stage's template builds
// it, started by a rain command and left falling for a second and a half.
TEST(StageScreenshot, RainFallsOverTheWholeBackground) {
    StageWorld w;
    eng::Renderer& renderer = testing_support::openHeadless(w.h.engine());
    ASSERT_TRUE(renderer.isOpen());

    const eng::Color night(0.1f, 0.13f, 0.22f);
    w.addPackage("bg100", {{"bg_street", solid(90, 160, night)}});
    // A drop: white, its tail fading towards the top.
    eng::Texture drop(4, 32);
    for (int y = 0; y < drop.height; ++y)
        for (int x = 0; x < drop.width; ++x)
            drop.setPixel(x, y, eng::Color::white().withAlpha(float(y + 1) / float(drop.height)));
    w.addPackage("advsprite100", {{"rain_drop01", drop}});
    eng::Object* rain = buildParticleLayer(*w.root, ParticleKind::Rain);
    w.event->ChangeBG("bg_street");
    StartParticleEffect(*rain->getComponent<ParticleRain>(), {"ef_001.png", "BACK", "MUCH", "MIDDLE"});
    w.h.step(90);

    auto frame = renderer.readFrame();
    ASSERT_TRUE(frame);
    testing_support::keepScreenshot(*frame, "stage_rain");

    // Streak pixels are brighter than the background, in every band of the
    // screen from top to bottom and on both halves.
    const Rgb bg = rgbOf(night);
    constexpr int kBands = 4;
    int lit[kBands][2] = {};
    int background = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            const Rgb p = pixelAt(*frame, {float(x), float(y)});
            if (near(p, bg)) {
                ++background;
            } else if (p.sum() > bg.sum() + 60) {
                ++lit[y * kBands / 1280][x < 360 ? 0 : 1];
            }
        }
    for (int band = 0; band < kBands; ++band) {
        SCOPED_TRACE(band);
        EXPECT_GT(lit[band][0], 50);
        EXPECT_GT(lit[band][1], 50);
    }
    EXPECT_GT(background, 720 * 1280 * 9 / 10) << "thin streaks, the background shows between them";
}
