/*
 * Drives the shared fade image through fade_controller's static calls and checks its colour, its
 * hold on touches and the frame on which its callback runs. A Stage supplies an engine, a tappable
 * page and, unless told otherwise, the fade template; the static calls then act on the image of
 * fade_controller::instance(). One callback slot is shared by the fades, so several tests turn on
 * which callback the slot holds when a fade ends. Tests advance the engine through the Harness,
 * which makes the expected frame counts exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/fade_controller.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UiBuilders.h"

using eng::Color;
using eng::Object;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

// A home scene: a page with a button and the fade image above it. The frame
// length is exact in binary, so one second is exactly kFramesPerSecond frames.
struct Stage {
    static constexpr int kFramesPerSecond = 64;
    Harness h{1.0 / kFramesPerSecond};
    Object* fadeRoot = nullptr;
    testing_support::TappablePage page;
    int callbacks = 0;
    Object* calledWith = nullptr;

    // Without the fade image the template is neither registered nor built and fadeRoot stays null.
    // The page is built either way, so taps can be tested in both setups.
    explicit Stage(bool withFadeImage = true) {
        page.build();
        if (!withFadeImage) return;
        auto& templates = h.engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        fadeRoot = templates.instantiate(kFadeTemplate);
    }

    // The callback captures this, so it must not run after the Stage is gone. It keeps the object
    // it receives so that a test can compare it with the controller's own object.
    fade_controller::Callback counter() {
        return [this](Object* o) {
            ++callbacks;
            calledWith = o;
        };
    }
    // Looks the controller up on each call, so a newer fade image changes what the helpers below
    // read. The instance is dereferenced unchecked, so a fade image has to exist.
    eng::Image& image() const { return *fade_controller::instance()->image(); }
    // Rounds because a float such as 245/255 times 255 can land just under 245, where a plain cast
    // would give 244.
    int alpha255() const { return int(std::lround(image().color.a * 255)); }
    bool catches() const { return image().raycastTarget; }
    bool tapReachesPage() { return page.tapReaches(h, 2); }
};

// Step 63 is the last full black frame, step 64 shows 245, step 89 would be -5 and shows 0, and
// step 90 ends the fade. Touches stay caught on step 89 although the image is already invisible,
// and the callback waits for step 90.
TEST(Fade, PageFadeInHoldsBlackForASecondThenClearsOverTwentySevenFrames) {
    Stage s;
    fade_controller::Start_FadeInCommon(s.counter());
    EXPECT_EQ(s.alpha255(), 255);
    EXPECT_TRUE(s.catches());
    EXPECT_EQ(s.image().color.r, 0.f) << "the fade is black";

    s.h.step(Stage::kFramesPerSecond - 1);
    EXPECT_EQ(s.alpha255(), 255) << "still the second of black";
    // The frame that ends the wait is the first of 27: 245/255 down to 5/255,
    // one below zero shown clear, then the end.
    for (int frame = 1; frame <= 26; ++frame) {
        SCOPED_TRACE("fade frame " + std::to_string(frame));
        s.h.step();
        EXPECT_EQ(s.alpha255(), std::max(0, 255 - 10 * frame));
        EXPECT_TRUE(s.catches());
        EXPECT_EQ(s.callbacks, 0);
    }
    s.h.step();
    EXPECT_EQ(s.alpha255(), 0);
    EXPECT_EQ(s.image().color, Color::clear()) << "the fade must end exactly clear";
    EXPECT_FALSE(s.catches());
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.calledWith, &fade_controller::instance()->object());
    s.h.step(30);
    EXPECT_EQ(s.callbacks, 1) << "the callback runs once";
}

// The wait scales with the frame rate while the fade itself does not: 16 frames per second end
// after 16 + 26 = 42 frames, 64 after 64 + 26 = 90.
TEST(Fade, TheFadeCountsFramesNotSeconds) {
    for (const int fps : {16, 32, 64}) {
        SCOPED_TRACE(std::to_string(fps) + " frames per second");
        Harness h(1.0 / fps);
        registerLoadingTemplates(h.engine().service<eng::Templates>());
        h.engine().service<eng::Templates>().instantiate(kFadeTemplate);
        int called = 0;
        fade_controller::Start_FadeInCommon([&](Object*) { ++called; });
        int frames = 0;
        // The cap makes a callback that never comes fail the comparison below instead of looping
        // forever.
        while (!called && frames < 1000) {
            h.step();
            ++frames;
        }
        EXPECT_EQ(frames, fps + 26);
    }
}

TEST(Fade, TapsAreCaughtUntilTheFadeEnds) {
    Stage s;
    EXPECT_TRUE(s.tapReachesPage());
    fade_controller::Start_FadeInCommon(s.counter());
    EXPECT_FALSE(s.tapReachesPage()) << "during the black";
    // Ten frames past the wait lie well inside the 27 fading frames, so the image is partly clear
    // but must still catch taps.
    s.h.step(Stage::kFramesPerSecond + 10);
    EXPECT_FALSE(s.tapReachesPage()) << "while fading";
    ASSERT_TRUE(s.h.stepUntil([&] { return s.callbacks > 0; }));
    EXPECT_TRUE(s.tapReachesPage());
}

// The colour is checked straight after the call, so blocking has to take effect without a frame
// passing. After closing only alpha is compared, which leaves the other channels open.
TEST(Fade, BlockScreenCoversAndCatchesTouchesUntilClosed) {
    struct Case {
        const char* name;
        bool black;
        Color expected;
    };
    for (const Case c : {Case{"black", true, Color::black()}, Case{"white", false, Color::white()}}) {
        SCOPED_TRACE(c.name);
        Stage s;
        fade_controller::blockScreen(c.black);
        EXPECT_EQ(s.image().color, c.expected);
        EXPECT_FALSE(s.tapReachesPage());
        fade_controller::closeBlock();
        EXPECT_EQ(s.image().color.a, 0.f);
        EXPECT_FALSE(s.catches());
        EXPECT_TRUE(s.tapReachesPage());
    }
}

TEST(Fade, WithoutAFadeImageTheOperationsDoNothing) {
    Stage s(/*withFadeImage=*/false);
    LogCapture quiet;
    bool ran = false;
    fade_controller::Start_FadeInCommon(s.counter());
    fade_controller::blockScreen(true);
    fade_controller::Start_FadePart1(-10, [&] { ran = true; });
    fade_controller::Start_FadePart2(-10, [&] { ran = true; });
    fade_controller::AfterDone();
    fade_controller::closeBlock();
    // The common fade needs 90 frames here, so 200 would also reveal a callback that was merely
    // late.
    s.h.step(200);
    EXPECT_EQ(s.callbacks, 0);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(s.tapReachesPage());
}

// The step after destroy() lets the removal take effect before instance() is read. The later
// blockScreen must then find no image instead of a stale pointer.
TEST(Fade, AGoneFadeImageIsNoLongerTheInstance) {
    Stage s;
    s.fadeRoot->destroy();
    s.h.step();
    EXPECT_EQ(fade_controller::instance(), nullptr);
    LogCapture quiet;
    fade_controller::blockScreen(true);
    EXPECT_TRUE(s.tapReachesPage());
}

// Step 69 is the sixth fading frame, alpha 195, with 21 frames left. Both runs of 100 frames are
// longer than that, so a fade that went on while hidden or resumed when shown would reach its
// callback.
TEST(Fade, HidingTheFadeImageEndsItsFadeWhereItStands) {
    Stage s;
    fade_controller::Start_FadeInCommon(s.counter());
    s.h.step(Stage::kFramesPerSecond + 5);
    s.fadeRoot->setActive(false);
    s.h.step(100);
    EXPECT_EQ(s.callbacks, 0);
    s.fadeRoot->setActive(true);
    EXPECT_EQ(s.image().color.a, 0.f) << "a shown fade image starts clear";
    EXPECT_FALSE(s.catches());
    s.h.step(100);
    EXPECT_EQ(s.alpha255(), 0) << "the ended fade must not resume";
    EXPECT_EQ(s.callbacks, 0);
}

// Showing a second image moves instance() to it. The first image must keep alpha 0, which proves
// that blockScreen colours just the current one.
TEST(Fade, TheMostRecentlyShownImageIsTheOneThatFades) {
    Stage s;
    Object* second = s.h.engine().service<eng::Templates>().instantiate(kFadeTemplate);
    fade_controller* newer = fade_controller::instance();
    EXPECT_EQ(&newer->object(), second->findChild("fade"));
    fade_controller::blockScreen(true);
    EXPECT_EQ(newer->image()->color, Color::black());
    EXPECT_EQ(s.fadeRoot->findChild("fade")->getComponent<eng::Image>()->color.a, 0.f);
}

// Starting a fade does not stop the one already running. The first ends at step 90 and the second
// at step 100, and both find the second callback in the slot, hence a count of 2.
TEST(Fade, AFadeStartedLaterTakesOverTheSharedCallback) {
    Stage s;
    int first = 0, second = 0;
    fade_controller::Start_FadeInCommon([&](Object*) { ++first; });
    s.h.step(10);
    fade_controller::Start_FadeInCommon([&](Object*) { ++second; });
    s.h.step(Stage::kFramesPerSecond * 3);
    EXPECT_EQ(first, 0) << "the replaced callback must not run";
    EXPECT_EQ(second, 2) << "each ending fade runs the callback held when it ends";
    EXPECT_EQ(s.image().color, Color::clear());
}

// The callback replaces the shared slot while it is itself running. The first fade ends at step
// 90, which leaves 14 of the 104 steps for the chained one, and that needs far fewer at 51 a
// frame. A count of 1 for the outer callback shows that the chained fade did not run it again.
TEST(Fade, ACallbackMayStartTheNextFade) {
    Stage s;
    int chained = 0;
    fade_controller::Start_FadeInCommon([&](Object*) {
        ++s.callbacks;
        fade_controller::start_fade(-51, 0, [&](Object*) { ++chained; });
    });
    s.h.step(Stage::kFramesPerSecond + 40);
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(s.image().color, Color::clear());
}

// With a speed of 0 alpha would never reach an end, and the image would go on catching touches.
// Both entry points are called, and the second also gets a null action.
TEST(Fade, AZeroSpeedIsRefusedRatherThanHoldingTheScreenForever) {
    Stage s;
    LogCapture logs;
    fade_controller::start_fade(0, 0, s.counter());
    fade_controller::Start_FadePart2(0, nullptr);
    EXPECT_TRUE(logs.contains("speed of 0"));
    EXPECT_FALSE(s.catches());
    EXPECT_TRUE(s.tapReachesPage());
}

// The signs run opposite ways: a negative speed ends black in Start_FadePart1 and clear in
// Start_FadePart2. The first half still catches touches when its action runs, so the page stays
// covered until the second half, which releases them even when it ends black.
TEST(Fade, TheTwoHalvesOfATwoStepFade) {
    struct Case {
        const char* name;
        std::function<void(std::function<void()>)> start;
        int framesToAction;
        Color end;
        bool catchesAtEnd;
    };
    const std::vector<Case> cases = {
        {"first half towards black", [](auto act) { fade_controller::Start_FadePart1(-1, act); }, 1, Color::black(), true},
        {"first half towards clear", [](auto act) { fade_controller::Start_FadePart1(1, act); }, 1, Color::clear(), true},
        // Six steps of 51, the first at once, then the end a frame later.
        {"second half to black", [](auto act) { fade_controller::Start_FadePart2(51, act); }, 6, Color::black(), false},
        {"second half to clear", [](auto act) { fade_controller::Start_FadePart2(-51, act); }, 6, Color::clear(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        int ran = 0;
        c.start([&] { ++ran; });
        // Checking before each step pins the action to the exact frame: with 6 frames it must not
        // have run after the fifth.
        for (int i = 0; i < c.framesToAction; ++i) {
            EXPECT_EQ(ran, 0);
            s.h.step();
        }
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(s.image().color, c.end);
        EXPECT_EQ(s.catches(), c.catchesAtEnd);
    }
}

TEST(Fade, AfterDoneRunsTheSharedCallbackWithTheImage) {
    Stage s;
    fade_controller::after_done() = s.counter();
    fade_controller::AfterDone();
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.calledWith, &fade_controller::instance()->object());
}

// The first engine goes away with a callback still set. That callback points into a destroyed
// Stage, so the next engine must not inherit it.
TEST(Fade, EachEngineStartsWithoutACallback) {
    {
        Stage s;
        fade_controller::after_done() = s.counter();
    }
    Stage fresh;
    EXPECT_FALSE(fade_controller::after_done());
}

TEST(Fade, TheFadeImageCoversTheWholeScreenAbovePages) {
    Stage s;
    const eng::Rect r = fade_controller::instance()->object().getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_EQ(r, (eng::Rect{0, 0, eng::kReferenceWidth, eng::kReferenceHeight}));
    EXPECT_GT(s.fadeRoot->getComponent<eng::Canvas>()->sortingOrder, 0);
    EXPECT_LT(kFadeCanvasOrder, kLoadingCanvasOrder) << "the loading overlay covers the fade";
}

}  // namespace
