/*
 * Drives screen fades, the screen flash and the background flash frame by frame and checks the
 * colour, the alpha and the busy state after each update. Each test builds its own ScreenWorld,
 * starts an effect, then steps the engine and runs the component's update by hand. Fades and the
 * screen flash advance by whole steps of the engine's StepClock, which carries leftover time from
 * frame to frame, while the background flash advances once per update. Both kinds have to land
 * exactly on their end values, because isBusy is what tells a waiting caller to go on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenario/GameBackground.h"
#include "scenario/GameScreen.h"
#include "server/StepClock.h"
#include "tests/scenario/StageFixture.h"

using stage_test::StageWorld;

namespace {

constexpr double kStep = StepClock::kStep;

// The overlay and the flashes driven the way the interpreter drives them:
// one frame of the engine, then the components' own update.
struct ScreenWorld : StageWorld {
    // Reads the live image on every call, so it must not be used once a test has destroyed
    // screenImage.
    eng::Color overlayColor() const { return screen->screenImage->color; }
    float flashAlpha() const { return screen->flashImage->color.a; }
    float bgFlashAlpha() const { return bgFlasher->flash->color.a; }

    // dt is in seconds, and the default amounts to one clock step. Only the screen is updated
    // here, so a test of bgFlasher has to call that component's CustomUpdate itself.
    void frame(double dt = kStep) {
        h.step(1, dt);
        screen->CustomUpdate();
    }
};

}  // namespace

// Covers the different ways to start a fade. With 4 steps from alpha 1 to 0 each step takes off
// 0.25; from 0.2 to 0.6 in 2 steps the middle value is 0.4.
TEST(GameScreen, FadesMoveTheAlphaInEqualStepsAndLandExactlyOnTheirEnd) {
    const eng::Color white = eng::Color::white(), black = eng::Color::black();
    struct Case {
        const char* name;
        std::function<void(GameScreen&)> start;
        eng::Color startColor;
        // The length also sets how many frames a case runs. The last entry is not compared,
        // because the final colour is checked against end without a tolerance.
        std::vector<float> alphas;  // after each step
        eng::Color end;
    };
    const Case cases[] = {
        {"four steps from opaque to nothing",
         [](GameScreen& s) { s.FadeIn(eng::Color::black(), eng::Color::clear(), 4); }, black,
         {0.75f, 0.5f, 0.25f, 0}, eng::Color::clear()},
        {"a fade in from black over twelve steps", [](GameScreen& s) { s.FadeInCommon(eng::Color::black(), 12); },
         black, {11 / 12.f, 10 / 12.f, 9 / 12.f, 8 / 12.f, 7 / 12.f, 6 / 12.f, 5 / 12.f, 4 / 12.f, 3 / 12.f, 2 / 12.f,
                 1 / 12.f, 0},
         eng::Color::clear()},
        {"a fade out to white in one step", [](GameScreen& s) { s.FadeOutCommon(eng::Color::white(), 1); },
         white.withAlpha(0), {1}, white},
        {"a fade out by name to black", [](GameScreen& s) { s.FadeOutByName("Black", 4); }, black.withAlpha(0),
         {0.25f, 0.5f, 0.75f, 1}, black},
        {"a fade in by name from white", [](GameScreen& s) { s.FadeInByName("White", 2); }, white, {0.5f, 0},
         eng::Color::clear()},
        {"a fade out between two colours keeps the start's hue until the end",
         [](GameScreen& s) { s.FadeOut(eng::Color(1, 0, 0, 0.2f), eng::Color(0, 0, 1, 0.6f), 2); },
         eng::Color(1, 0, 0, 0.2f), {0.4f, 0.6f}, eng::Color(0, 0, 1, 0.6f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps clock leftovers and fade state from reaching the next
        // one.
        ScreenWorld w;
        c.start(*w.screen);
        EXPECT_EQ(w.overlayColor(), c.startColor) << "the start colour shows at once";
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(w.screen->isBusy()) << "busy until its last step";
            w.frame();
            if (i + 1 < c.alphas.size()) {
                EXPECT_NEAR(w.overlayColor().a, c.alphas[i], 1e-5);
                // Setting both alphas to 1 leaves only the hue in the comparison. A fade between
                // two hues therefore switches to the end's hue on its last step and does not blend
                // on the way.
                EXPECT_EQ(w.overlayColor().withAlpha(1), c.startColor.withAlpha(1)) << "only the alpha moves";
            }
        }
        EXPECT_EQ(w.overlayColor(), c.end) << "the last step lands exactly";
        EXPECT_FALSE(w.screen->isFading());
        EXPECT_FALSE(w.screen->isBusy());
        // One more frame with no fade running shows that the finished overlay is not written
        // again.
        w.frame();
        EXPECT_EQ(w.overlayColor(), c.end) << "and stays";
    }
}

TEST(GameScreen, StepsComeFromTheStepClockSoASlowFrameCatchesUp) {
    ScreenWorld w;
    w.screen->FadeInCommon(eng::Color::black(), 8);
    w.frame(0.040);
    EXPECT_EQ(w.screen->nowFadeTime, 6) << "a frame of 40 ms is two steps";
    EXPECT_NEAR(w.overlayColor().a, 0.75f, 1e-5);

    // Two steps do not use up the 40 ms exactly, so the leftover is dropped here. Otherwise it
    // would count towards the next frame, and 10 ms could already complete a step.
    StepClock::of(w.h.engine()).setLeftDeltatime(0);
    w.frame(0.010);
    EXPECT_EQ(w.screen->nowFadeTime, 6) << "10 ms is no whole step";
    w.frame(0.010);
    EXPECT_EQ(w.screen->nowFadeTime, 5) << "the carried remainder added up to a step";
    EXPECT_NEAR(w.overlayColor().a, 5 / 8.f, 1e-5);

    // One second holds far more than the 5 steps left, so the count has to stop at zero and not
    // run below it.
    w.frame(1.0);
    EXPECT_FALSE(w.screen->isBusy()) << "a long frame runs the rest and stops at the end";
    EXPECT_EQ(w.overlayColor(), eng::Color::clear());
}

TEST(GameScreen, SetColorDuringAFadeInHoldsTheNewColourUntilTheLastStepClearsIt) {
    ScreenWorld w;
    w.screen->FadeInCommon(eng::Color::white(), 4);
    w.frame();
    EXPECT_NEAR(w.overlayColor().a, 0.75f, 1e-5);

    // SetColor replaces both the shown colour and the target but leaves the step count alone.
    // Overlay and target are then both opaque, so the steps in between change nothing, and the
    // clear end of a fade in shows only on the last one.
    w.screen->SetColor(eng::Color::black());
    EXPECT_EQ(w.overlayColor(), eng::Color::black()) << "the overlay turns black at once";
    EXPECT_EQ(w.screen->targetColor, eng::Color::black());
    EXPECT_TRUE(w.screen->isFading()) << "the fade is not stopped";
    // The fade now moves towards the new target's alpha, which is opaque.
    w.frame();
    w.frame();
    EXPECT_EQ(w.overlayColor(), eng::Color::black());
    w.frame();
    EXPECT_EQ(w.overlayColor(), eng::Color::clear()) << "a fade in still ends transparent";
    EXPECT_FALSE(w.screen->isBusy());
}

// Each step moves the alpha by the remaining distance divided by the remaining steps. After
// RemoveBlack the alpha is 0 with 3 steps left and a target of 1, so the next step gives 0 + 1/3,
// not the 0.5 of an undisturbed fade.
TEST(GameScreen, RemoveBlackClearsTheOverlayButLeavesTheTargetAndTheFade) {
    ScreenWorld w;
    w.screen->FadeOutCommon(eng::Color::white(), 4);
    w.frame();
    w.screen->RemoveBlack();
    EXPECT_EQ(w.overlayColor(), eng::Color::clear());
    EXPECT_EQ(w.screen->targetColor, eng::Color::white());
    EXPECT_EQ(w.screen->nowFadeTime, 3);
    w.frame();
    EXPECT_NEAR(w.overlayColor().a, 1 / 3.f, 1e-5) << "the fade goes on from nothing";
    // The two steps left run in one frame. RemoveBlack also took the white hue away, and landing
    // on the target brings it back.
    w.frame(2 * kStep);
    EXPECT_EQ(w.overlayColor(), eng::Color::white());
}

TEST(GameScreen, GetColorKnowsOnlyWhiteWrittenExactly) {
    struct Case {
        const char* name;
        eng::Color expected;
    };
    const Case cases[] = {
        {"White", eng::Color::white()}, {"white", eng::Color::black()}, {"WHITE", eng::Color::black()},
        {"Black", eng::Color::black()}, {"Red", eng::Color::black()},   {"", eng::Color::black()},
    };
    // The match is case sensitive, and names it does not know fall back to black without an error,
    // so a misspelt colour still gives a working fade.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameScreen::GetColor(c.name), c.expected);
    }
    ScreenWorld w;
    w.screen->FadeInByName("white", 2);
    EXPECT_EQ(w.overlayColor(), eng::Color::black()) << "a name in lower case fades from black";
}

TEST(GameScreen, FlashFadesInEqualStepsOnTheStepClock) {
    ScreenWorld w;
    w.screen->StartFlash(4);
    EXPECT_EQ(w.flashAlpha(), 1.f);
    EXPECT_TRUE(w.screen->isFlashing());
    EXPECT_TRUE(w.screen->isBusy());
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        w.frame();
        seen.push_back(w.flashAlpha());
    }
    const std::vector<float> expected{0.75f, 0.5f, 0.25f, 0};
    // The values on the way allow for rounding, while the end is compared with exactly 0, so no
    // faint flash is left over.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;
    EXPECT_EQ(w.flashAlpha(), 0.f);
    EXPECT_FALSE(w.screen->isBusy());
}

TEST(GameScreen, AOneStepFlashShowsUntilAFrameWithAWholeStep) {
    ScreenWorld w;
    w.screen->StartFlash(1);
    w.frame(0.010);
    EXPECT_EQ(w.flashAlpha(), 1.f) << "a frame without a whole step leaves it";
    EXPECT_TRUE(w.screen->isBusy());
    // The two 10 ms frames together make one whole step, which is all this flash needs to end.
    w.frame(0.010);
    EXPECT_EQ(w.flashAlpha(), 0.f);
    EXPECT_FALSE(w.screen->isBusy());
}

TEST(GameScreen, FadeAndFlashRunSideBySideInOneFrame) {
    ScreenWorld w;
    w.screen->FadeOutCommon(eng::Color::black(), 2);
    w.screen->StartFlash(3);
    // Both effects get the full two steps of this frame; the steps are not shared out between
    // them. The fade of 2 is done, the flash of 3 still has one to go, and isBusy stays true until
    // both have ended.
    w.frame(2 * kStep);
    EXPECT_EQ(w.overlayColor(), eng::Color::black());
    EXPECT_NEAR(w.flashAlpha(), 1 / 3.f, 1e-6);
    EXPECT_TRUE(w.screen->isBusy()) << "still flashing";
    w.frame();
    EXPECT_FALSE(w.screen->isBusy());
}

// A fade or flash of no steps would otherwise report itself done while its
// start colour (opaque black, full white) stays on screen for good.
TEST(GameScreen, AFadeOrFlashOfNoStepsLandsOnItsEndAtOnce) {
    // Every case states both results, so a fade must leave the flash at 0 and a flash must leave
    // the overlay clear.
    struct Case {
        const char* name;
        std::function<void(GameScreen&)> start;
        eng::Color overlay;
        float flash;
    };
    const Case cases[] = {
        {"fade in of zero steps", [](GameScreen& s) { s.FadeInCommon(eng::Color::black(), 0); }, eng::Color::clear(), 0},
        {"fade out of zero steps", [](GameScreen& s) { s.FadeOutCommon(eng::Color::white(), 0); }, eng::Color::white(),
         0},
        {"fade in of negative steps", [](GameScreen& s) { s.FadeIn(eng::Color::white(), eng::Color::clear(), -3); },
         eng::Color::clear(), 0},
        {"flash of zero steps", [](GameScreen& s) { s.StartFlash(0); }, eng::Color::clear(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWorld w;
        c.start(*w.screen);
        EXPECT_FALSE(w.screen->isBusy());
        EXPECT_EQ(w.overlayColor(), c.overlay);
        EXPECT_EQ(w.flashAlpha(), c.flash);
        // The end is already in place before any frame has run, and this frame must not move it.
        w.frame();
        EXPECT_EQ(w.overlayColor(), c.overlay);
    }
}

TEST(GameScreen, AFadeWhoseOverlayIsGoneStillEnds) {
    ScreenWorld w;
    w.screen->FadeInCommon(eng::Color::black(), 3);
    // The step count has to run down without an image to draw on. From here on only isBusy is
    // checked, as overlayColor would read the destroyed image.
    w.screen->screenImage->destroy();
    w.frame();
    w.frame(2 * kStep);
    EXPECT_FALSE(w.screen->isBusy()) << "whoever waits for the overlay goes on";
}

TEST(GameBackground, FlashFadesOneStepPerFrameWhateverTheFrameLength) {
    ScreenWorld w;
    w.bgFlasher->StartFlash(4);
    EXPECT_EQ(w.bgFlashAlpha(), 1.f);
    EXPECT_TRUE(w.bgFlasher->isBusy());
    // Lengths from 1 ms to half a second each take off the same 0.25, so this flash ignores the
    // StepClock that the screen's flash follows.
    const double frames[] = {0.004, 0.5, kStep, 0.001};
    const float expected[] = {0.75f, 0.5f, 0.25f, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        w.h.step(1, frames[i]);
        w.bgFlasher->CustomUpdate();
        EXPECT_NEAR(w.bgFlashAlpha(), expected[i], 1e-6);
    }
    EXPECT_FALSE(w.bgFlasher->isBusy());
    // An update after the end must not push the alpha below 0.
    w.bgFlasher->CustomUpdate();
    EXPECT_EQ(w.bgFlashAlpha(), 0.f);

    w.bgFlasher->StartFlash(0);
    EXPECT_EQ(w.bgFlashAlpha(), 0.f) << "a flash of no frames does not show";
    EXPECT_FALSE(w.bgFlasher->isBusy());
}
