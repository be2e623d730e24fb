#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/scenario/TutorialFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/UiBuilders.h"

using testing_support::near;
using testing_support::pixelAt;
using testing_support::Rgb;
using tutorial_test::TutorialWorld;

namespace {

// An arrow pointing to the upper left: its tip in the top-left corner, a
// head along the two edges there and a shaft down to the lower right.
eng::Texture upperLeftArrow(int size) {
    eng::Texture t(size, size);
    const float s = float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = float(x) / s, fy = float(y) / s;
            const bool head = fx + fy < 0.55f && fx < 0.5f && fy < 0.5f && std::fabs(fx - fy) < 0.5f;
            const bool shaft = std::fabs(fx - fy) < 0.12f && fx + fy < 1.8f;
            if (head || shaft) t.setPixel(x, y, eng::Color{1, 0.97f, 0.9f, 1});
        }
    ++t.revision;
    return t;
}

}  // namespace

// The page's button shows through the touch mask's hole only, with the hand
// pointing into it from the lower right.
TEST(TutorialScreenshot, TheHandPointsIntoTheHoleOfTheTouchMask) {
    TutorialWorld w;
    eng::Renderer& renderer = testing_support::openHeadless(w.engine());
    ASSERT_TRUE(renderer.isOpen());
    {
        shell_test::PackageBuilder b("advsprite100");
        EXPECT_TRUE(b.writer().addTexture("object_tutorial_arrow_upper_left", upperLeftArrow(120)));
        EXPECT_TRUE(b.writer().addTexture("bg_tutorial_mask_hole",
                                          tutorial_test::maskWithHole(72, 128, {30, 58, 12, 12})));
        w.lookup->add(b);
    }

    const eng::Color pink{0.9f, 0.4f, 0.6f, 1}, page{0.3f, 0.5f, 0.8f, 1};
    eng::Object* canvas = testing_support::makeCanvas("page", -10);
    testing_support::box(canvas, "background", {0, 0, 720, 1280})->getComponent<eng::Image>()->color = page;
    eng::Object* button = testing_support::box(canvas, "target", {310, 590, 100, 100});
    button->getComponent<eng::Image>()->color = pink;

    TutorialManager& t = w.overlay();
    t.ShowTouchMask("bg_tutorial_mask_hole", 100);
    // The hole's lower-right corner is 60 right of and 60 below the middle.
    t.ShowHandCommon(7, 40, -20, false);
    w.step(2);

    const eng::Texture frame = testing_support::readScreenshot(renderer, "tutorial_hand_over_hole");
    EXPECT_EQ(frame.width, 720);
    EXPECT_EQ(frame.height, 1280);
    EXPECT_TRUE(near(pixelAt(frame, {330, 660}), testing_support::rgbOf(pink), 12)) << "the button shows in the hole";
    const Rgb outside = pixelAt(frame, {150, 1000});
    EXPECT_LT(outside.sum(), testing_support::rgbOf(page).sum() / 2) << "the mask darkens the rest";
    // The picture's pivot, a quarter across its top edge, is at (400, 620), so
    // its tip is at (370, 620) inside the hole and its shaft runs down to the right.
    EXPECT_GT(pixelAt(frame, {376, 614}).sum(), 600) << "the tip";
    EXPECT_GT(pixelAt(frame, {430, 558}).sum(), 600) << "the shaft";
}
