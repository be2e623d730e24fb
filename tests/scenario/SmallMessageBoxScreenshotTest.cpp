#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenario/GameMessageMini.h"
#include "scenario/templates/MessageTemplates.h"
#include "server/StepClock.h"
#include "tests/support/Harness.h"
#include "tests/support/Screenshot.h"
#include "tests/support/UiBuilders.h"

using testing_support::Rgb;

namespace {

// The pixels in the rectangle closest to the colour, by channel distance.
int nearestDistance(const eng::Texture& t, eng::Rect r, Rgb want) {
    int best = 1 << 30;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            const Rgb p = testing_support::pixelAt(t, {float(x), float(y)});
            best = std::min(best, std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b));
        }
    return best;
}

}  // namespace

// An inner monologue typed out in the small box over a dark room: a word in
// the story's magenta, the rest in white.
TEST(SmallMessageBoxScreenshot, AMonologueWithAColouredWord) {
    testing_support::Harness h{0.016};
    StepClock::of(h.engine());
    eng::Renderer& renderer = testing_support::openHeadless(h.engine());
    ASSERT_TRUE(renderer.isOpen());
    eng::Object* canvas = testing_support::makeCanvas("mode");
    testing_support::box(canvas, "room", {0, 0, 720, 1280})->getComponent<eng::Image>()->color = {0.12f, 0.1f, 0.16f, 1};
    auto* box = buildMiniMessageBox(*canvas, {640, 220})->getComponent<GameMessageMini>();
    box->initMsg("\\c[#e3007e]他\\c[n]到底在隱瞞什麼……\n明明昨晚還說會來。", {});
    box->ScreenTouched();
    box->CustomUpdate();
    EXPECT_FALSE(box->isBusy());
    h.step(2);

    const eng::Texture frame = testing_support::readScreenshot(renderer, "small_message_box");
    EXPECT_EQ(frame.height, 1280);
    // The box is 640 x 220 in the middle of the screen.
    const eng::Rect text{60, 560, 600, 160};
    EXPECT_LT(nearestDistance(frame, text, {227, 0, 126}), 60) << "the magenta word";
    EXPECT_LT(nearestDistance(frame, text, {247, 245, 250}), 30) << "the white text";
    EXPECT_LT(testing_support::pixelAt(frame, {30, 100}).sum(), 150) << "the room around the box";
}
