/*
 * Checks how Letterbox fits the 720 by 1280 reference screen into outputs of other shapes and maps
 * points and rectangles between the two. Reference y runs up from the bottom and output y down
 * from the top, so the mappings flip y.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Letterbox.h"

using namespace eng;

TEST(RenderLetterbox, MapsWindowPixelsBackToReferencePixels) {
    struct Case {
        int w, h;
        float scale;
        PixelRect content;
    };
    // The scale is the smaller of w / 720 and h / 1280. For 1920 by 1080 it is 1080 / 1280 =
    // 0.84375; the width 720 * 0.84375 = 607.5 becomes 608, and (1920 - 608) / 2 = 656 is left on
    // each side.
    const Case cases[] = {
        {720, 1280, 1, {0, 0, 720, 1280}},
        {360, 640, 0.5f, {0, 0, 360, 640}},
        {1080, 1920, 1.5f, {0, 0, 1080, 1920}},
        {1440, 1280, 1, {360, 0, 720, 1280}},      // wide: bars left and right
        {720, 1600, 1, {0, 160, 720, 1280}},       // tall: bars above and below
        {1920, 1080, 0.84375f, {656, 0, 608, 1080}},  // a landscape desktop
        {451, 800, 0.625f, {0, 0, 450, 800}},      // an odd spare pixel goes right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Letterbox l = Letterbox::fit(c.w, c.h);
        EXPECT_FLOAT_EQ(l.scale, c.scale);
        EXPECT_EQ(l.content, c.content);
        const float x0 = float(c.content.x), y0 = float(c.content.y);
        // Uses the unrounded scale, not content.w: the landscape case ends at 656 + 607.5 =
        // 1263.5, its content rectangle at 1264.
        const float x1 = x0 + 720 * c.scale, y1 = y0 + 1280 * c.scale;
        struct Point {
            const char* name;
            Vec2 window;
            Vec2 reference;
        };
        const Point points[] = {
            {"top-left corner", {x0, y0}, {0, 1280}},
            {"bottom-right corner", {x1, y1}, {720, 0}},
            {"bottom-left corner", {x0, y1}, {0, 0}},
            {"centre", {(x0 + x1) / 2, (y0 + y1) / 2}, {360, 640}},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(p.name);
            const Vec2 r = l.toReference(p.window);
            EXPECT_NEAR(r.x, p.reference.x, 1e-2f);
            EXPECT_NEAR(r.y, p.reference.y, 1e-2f);
            const Vec2 back = l.toOutput(r);
            EXPECT_NEAR(back.x, p.window.x, 1e-2f);
            EXPECT_NEAR(back.y, p.window.y, 1e-2f);
        }
    }
}

TEST(RenderLetterbox, PointsInTheBarsLieOutsideTheReferenceScreen) {
    const Letterbox wide = Letterbox::fit(1440, 1280);
    // Nothing is clamped: the content starts at 360, so window x 100 becomes -260 and 1400 becomes
    // 1040.
    EXPECT_LT(wide.toReference({100, 640}).x, 0);
    EXPECT_GT(wide.toReference({1400, 640}).x, 720);
    const Letterbox tall = Letterbox::fit(720, 1600);
    EXPECT_GT(tall.toReference({360, 50}).y, 1280);
    EXPECT_LT(tall.toReference({360, 1550}).y, 0);
}

TEST(RenderLetterbox, AnEmptyOutputShowsNothing) {
    const Letterbox l = Letterbox::fit(0, 600);
    EXPECT_TRUE(l.content.empty());
    // With no width there is no scale to divide by, so the zero point comes back instead of
    // infinity or NaN.
    EXPECT_EQ(l.toReference({10, 10}), (Vec2{}));
}

TEST(RenderLetterbox, ReferenceRectanglesBecomeWholeOutputPixels) {
    const Letterbox l = Letterbox::fit(360, 640);
    // The rectangle's top edge is at 200 + 100 = 300 from the bottom, so its output y is (1280 -
    // 300) * 0.5 = 490.
    EXPECT_EQ(l.toOutputPixels({100, 200, 200, 100}), (PixelRect{50, 490, 100, 50}));
    EXPECT_EQ(l.toOutputPixels({0, 0, 720, 1280}), l.content);
    EXPECT_EQ((PixelRect{0, 0, 10, 10}.intersect({5, 5, 10, 10})), (PixelRect{5, 5, 5, 5}));
    EXPECT_TRUE((PixelRect{0, 0, 10, 10}.intersect({20, 0, 10, 10})).empty());
}
