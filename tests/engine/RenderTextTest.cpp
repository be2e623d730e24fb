/*
 * Draws texts without a window, reads the finished frame back and judges it by where its bright
 * pixels lie. Headless opens the renderer and builds the canvas, text() adds an element, and
 * frame() steps the engine once and returns the picture. inkOf then turns that picture into an
 * Ink: a pixel count and bounds in reference coordinates, comparable with the rectangles the tests
 * laid out. Positions are checked with tolerances, since a glyph's ink does not fill its cell
 * exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;

namespace {

// A size of 0 by 0 leaves the choice to the renderer; the rich text test reads such frames as 720
// by 1280, one output pixel for each reference pixel.
struct Headless {
    Harness h;
    Renderer& renderer;
    Object* canvas = nullptr;

    explicit Headless(int width = 0, int height = 0) : renderer(h.engine().service<Renderer>()) {
        Renderer::Options o;
        o.width = width;
        o.height = height;
        const auto opened = renderer.open(o);
        EXPECT_TRUE(opened.ok()) << opened.error();
        EXPECT_TRUE(renderer.hasFont()) << "these tests need fonts-noto-cjk";
        canvas = testing_support::makeCanvas();
    }
    Texture frame() {
        // The step comes first because it draws: changes made to a text since the last frame show
        // only after it.
        h.step();
        auto f = renderer.readFrame();
        EXPECT_TRUE(f.has_value());
        // An empty texture after a failed read lets the test go on to fail on its own checks
        // instead of reading an empty optional.
        return f ? *f : Texture{};
    }
    // A text element with its bottom-left corner at (x, y).
    Text* text(Rect r, const std::string& content, float size = 28) {
        Text* t = testing_support::element(canvas, "text", r)->addComponent<Text>();
        t->text = content;
        t->fontSize = size;
        return t;
    }
};

// What was drawn: pixels brighter than the black background, in reference
// pixels (a pixel at x covers x..x+1), optionally only those a test picks.
struct Ink {
    int count = 0;
    // The bounds start inside out, so the first pixel replaces all four. With no ink the centre
    // would come out as 0, so check any() before trusting a position.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    double sumX = 0;

    bool any() const { return count > 0; }
    float width() const { return any() ? maxX - minX : 0; }
    float height() const { return any() ? maxY - minY : 0; }
    float centreX() const { return (minX + maxX) / 2; }
    float centreY() const { return (minY + maxY) / 2; }
    bool within(const Rect& r) const {
        // No ink counts as within, so a test also has to check that something was drawn.
        return !any() || (minX >= r.x && maxX <= r.x + r.w && minY >= r.y && maxY <= r.y + r.h);
    }
};

using PixelTest = std::function<bool(Color)>;

// The sum runs from 0 to 3, so this leaves out only the faintest edge pixels.
bool lit(Color c) { return c.r + c.g + c.b > 0.25f; }

Ink inkOf(const Texture& f, const Letterbox& l, const PixelTest& pick = lit, Rect area = {-1e6f, -1e6f, 2e6f, 2e6f}) {
    Ink ink;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Color c = f.pixel(x, y);
            if (!pick(c)) continue;
            // Texture rows count down and reference y counts up, so the pixel's lower edge is row
            // y + 1. At scale 0.5 the pixel (50, 290) covers x 100 to 102 and y 698 to 700.
            const Vec2 lo = l.toReference({float(x), float(y + 1)});
            const Vec2 hi = l.toReference({float(x + 1), float(y)});
            // A pixel must lie wholly inside the area. One that straddles its edge is not counted.
            if (lo.x < area.x || hi.x > area.x + area.w || lo.y < area.y || hi.y > area.y + area.h) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, lo.x);
            ink.minY = std::min(ink.minY, lo.y);
            ink.maxX = std::max(ink.maxX, hi.x);
            ink.maxY = std::max(ink.maxY, hi.y);
            ink.sumX += (lo.x + hi.x) / 2;
        }
    }
    return ink;
}

}  // namespace

TEST(RenderText, ChineseTextDrawsInsideItsRectangleAndNowhereElse) {
    struct Case {
        const char* name;
        int outputWidth, outputHeight;
        Rect rect;
        Alignment alignment;
        int minInk;
    };
    // At size 28 seven characters fit across 200, so the fifteen need three lines: 3 * 33.6 =
    // 100.8 fits into 130, while 70 holds only two. Half scale has a quarter of the pixels, hence
    // 200 instead of 800. The rectangle's edges are even numbers, so they fall on whole pixels
    // there too.
    const Case cases[] = {
        {"three wrapped lines", 0, 0, {100, 600, 200, 130}, Alignment::UpperLeft, 800},
        {"cut to the two lines that fit", 0, 0, {100, 600, 200, 70}, Alignment::UpperLeft, 500},
        {"centred", 0, 0, {100, 600, 200, 130}, Alignment::MiddleCenter, 800},
        {"at half scale", 360, 640, {100, 600, 200, 130}, Alignment::LowerRight, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless hl(c.outputWidth, c.outputHeight);
        Text* t = hl.text(c.rect, "載入中…請稍候，故事馬上開始。");
        t->alignment = c.alignment;
        const Texture f = hl.frame();
        // Measured twice, with and without the area: equal counts mean that no pixel lies outside
        // the rectangle or across its edge.
        const Ink inside = inkOf(f, hl.renderer.letterbox(), lit, c.rect);
        const Ink all = inkOf(f, hl.renderer.letterbox());
        EXPECT_GT(inside.count, c.minInk);
        EXPECT_EQ(all.count, inside.count) << "ink outside the rectangle, bounds " << all.minX << "," << all.minY << " - "
                                           << all.maxX << "," << all.maxY;
    }
}

TEST(RenderText, TruncationShowsOnlyTheLinesThatFit) {
    Headless hl;
    // 28 px lines are 33.6 high: two fit into 70, the third does not.
    Text* t = hl.text({100, 600, 84, 70}, "一二三四五六七八九");
    const Ink ink = inkOf(hl.frame(), hl.renderer.letterbox());
    // Two lines reach down to 670 - 67.2 = 602.8, and one pixel is allowed for soft edges. The
    // width of 84 holds three characters, so the nine make three lines, the third of which would
    // lie at about 569 to 603.
    EXPECT_GT(ink.minY, 600 + 70 - 2 * 33.6f - 1) << "no third line";
    t->verticalOverflow = VerticalOverflow::Overflow;
    const Ink overflowing = inkOf(hl.frame(), hl.renderer.letterbox());
    EXPECT_LT(overflowing.minY, ink.minY - 20) << "the third line shows when overflow is allowed";
}

TEST(RenderText, AlignmentPlacesTheTextInItsRectangle) {
    const Rect r{200, 400, 300, 300};
    struct Case {
        Alignment a;
        int column, row;  // 0..2 from the left and from the top
    };
    const Case cases[] = {
        {Alignment::UpperLeft, 0, 0},   {Alignment::UpperCenter, 1, 0},  {Alignment::UpperRight, 2, 0},
        {Alignment::MiddleLeft, 0, 1},  {Alignment::MiddleCenter, 1, 1}, {Alignment::MiddleRight, 2, 1},
        {Alignment::LowerLeft, 0, 2},   {Alignment::LowerCenter, 1, 2},  {Alignment::LowerRight, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.a));
        Headless hl;
        hl.text(r, "中")->alignment = c.a;
        const Ink ink = inkOf(hl.frame(), hl.renderer.letterbox());
        ASSERT_TRUE(ink.any());
        // The character's cell is 28 wide and 33.6 high, and its centre moves through what the
        // rectangle leaves free. MiddleCenter gives x = 200 + 14 + 272 / 2 = 350 and y = 700 -
        // 16.8 - 266.4 / 2 = 550.
        const float expectX = r.x + 14 + float(c.column) * (r.w - 28) / 2;
        const float expectY = r.y + r.h - 16.8f - float(c.row) * (r.h - 33.6f) / 2;
        EXPECT_NEAR(ink.centreX(), expectX, 3);
        EXPECT_NEAR(ink.centreY(), expectY, 4);
    }
}

TEST(RenderText, RichTextTagsStyleWhatTheyEnclose) {
    const Rect r{40, 600, 640, 120};
    // Each picture comes from its own engine, which is gone when the frame is returned. That is
    // why the letterbox below is computed separately instead of being asked of the renderer.
    auto draw = [&](const std::string& s, bool richText = true) {
        Headless hl;
        Text* t = hl.text(r, s);
        t->richText = richText;
        return hl.frame();
    };
    const Letterbox l = Letterbox::fit(720, 1280);

    {
        SCOPED_TRACE("colour");
        const Texture f = draw("<color=#FF0000>紅紅紅</color>白白白");
        // Blended edge pixels pass neither test, so the soft rim of a red glyph is not taken for
        // white or the other way round.
        auto red = [](Color c) { return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f; };
        auto white = [](Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
        const Ink reds = inkOf(f, l, red), whites = inkOf(f, l, white);
        ASSERT_TRUE(reds.any());
        ASSERT_TRUE(whites.any());
        EXPECT_LT(reds.maxX, whites.minX) << "red first, then the element's own white";
        EXPECT_NEAR(reds.minX, r.x, 4);
    }
    {
        SCOPED_TRACE("size");
        const Ink big = inkOf(draw("<size=56>中</size>"), l), base = inkOf(draw("中"), l);
        // Size 56 is twice the default 28; asking for 1.8 leaves room for rounding to whole
        // pixels.
        EXPECT_GT(big.height(), base.height() * 1.8f);
        EXPECT_GT(big.width(), base.width() * 1.8f);
    }
    {
        SCOPED_TRACE("bold");
        const Ink bold = inkOf(draw("<b>中文字體</b>"), l), plain = inkOf(draw("中文字體"), l);
        EXPECT_GT(bold.count, plain.count * 1.15);
    }
    {
        SCOPED_TRACE("italic");
        // Upright strokes lean right when italic: the top half's ink lies right of the bottom half's.
        auto lean = [&](const Texture& f) {
            const Ink all = inkOf(f, l);
            const float mid = all.centreY();
            const Ink top = inkOf(f, l, lit, {0, mid, 720, 100});
            const Ink bottom = inkOf(f, l, lit, {0, mid - 100, 720, 100});
            // The difference between the average x of the two halves. A half without ink gives 0 /
            // 0, which is NaN and fails both expectations below.
            return float(top.sumX / top.count - bottom.sumX / bottom.count);
        };
        EXPECT_GT(lean(draw("<i>IIII</i>")), 2.f);
        EXPECT_NEAR(lean(draw("IIII")), 0.f, 0.5f);
    }
    {
        SCOPED_TRACE("malformed tags are text");
        // Too few colour digits, an unknown closing name, a size that is no number and a closing
        // tag with nothing open.
        const std::string s = "<color=#12>甲</colour><size=x>乙</b>";
        const Texture asMarkup = draw(s), asText = draw(s, false);
        EXPECT_EQ(asMarkup.pixels, asText.pixels) << "drawn exactly as the same string without markup";
        EXPECT_GT(inkOf(asMarkup, l).width(), inkOf(draw("甲乙"), l).width() * 3) << "the tags' characters show";
    }
}

TEST(RenderText, LayoutMeasuresWithTheFontItDrawsWith) {
    Headless hl;
    const TextMeasurer& m = hl.h.engine().service<TextMeasureService>().measurer();
    ASSERT_NE(dynamic_cast<const FontTextMeasurer*>(&m), nullptr) << "the real measure is installed";

    // A text sized to its content shows all of it and fills its box.
    Text* t = hl.text({100, 800, 10, 10}, "Murkle 載入中 Wj");
    auto* fit = t->object().addComponent<ContentSizeFitter>();
    // The box starts at 10 by 10, so it can match the measure only if the fitter resized it within
    // the one frame that is then read.
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const Texture f = hl.frame();
    const Rect box = t->object().getComponent<RectTransform>()->worldBounds();
    const Ink ink = inkOf(f, hl.renderer.letterbox());
    EXPECT_NEAR(box.w, m.measure(t->text, t->style(), 0).x, 0.01f);
    EXPECT_TRUE(ink.within(box)) << "ink " << ink.minX << "," << ink.minY << " - " << ink.maxX << "," << ink.maxY
                                 << " in " << box.x << "," << box.y << " - " << box.x + box.w << "," << box.y + box.h;
    EXPECT_GT(ink.width(), box.w * 0.9f) << "the measure is not much wider than what is drawn";

    // A wrapped paragraph sized to its height draws its last line.
    Text* para = hl.text({100, 300, 150, 10}, "從前有一座山，山裡有一座廟，廟裡有個<color=#FF0000>尾</color>");
    para->object().addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const Texture g = hl.frame();
    const Rect pbox = para->object().getComponent<RectTransform>()->worldBounds();
    // Five characters fit across 150, so the nineteen need at least four lines, 4 * 33.6 = 134.4
    // high.
    EXPECT_GT(pbox.h, 4 * 33);
    // The first text is still on the canvas; picking red singles out the paragraph's last
    // character.
    const Ink last = inkOf(g, hl.renderer.letterbox(), [](Color c) { return c.r > 0.8f && c.g < 0.3f; });
    ASSERT_TRUE(last.any()) << "the last character is drawn";
    EXPECT_TRUE(last.within(pbox));
    EXPECT_LT(last.minY, pbox.y + 33.6f) << "on the bottom line";
}

TEST(RenderText, ASteadyScreenDrawsEachGlyphOnce) {
    Headless hl;
    Text* t = hl.text({100, 600, 500, 100}, "載入中…載入中");
    hl.h.step();
    const uint64_t first = hl.renderer.stats().glyphsRasterised;
    // Seven characters are shown, but 載, 入 and 中 occur twice and are rasterised once.
    EXPECT_EQ(first, 4u) << "four different characters";
    hl.h.step(30);
    EXPECT_EQ(hl.renderer.stats().glyphsRasterised, first);
    t->text = "載入完成";
    hl.h.step(3);
    // The counter keeps adding up over frames: 載 and 入 are already there, so only 完 and 成 are new.
    EXPECT_EQ(hl.renderer.stats().glyphsRasterised, first + 2) << "only the new characters";
}

TEST(RenderText, TurnedTextTurnsItsGlyphs) {
    Headless hl;
    Text* t = hl.text({0, 0, 400, 40}, "一一一一一一一一一一");
    auto* rt = t->object().getComponent<RectTransform>();
    // The turn goes around the pivot, so it is moved to the middle and then placed at the centre
    // of the reference screen. With the pivot in a corner the text would swing away from that
    // point.
    rt->pivot = {0.5f, 0.5f};
    rt->setAnchoredPosition({360, 640});
    t->alignment = Alignment::MiddleCenter;
    t->object().setLocalEulerAngles({0, 0, 90});
    const Ink ink = inkOf(hl.frame(), hl.renderer.letterbox());
    ASSERT_TRUE(ink.any());
    // Ten characters of 28 make a row of 280, which now runs vertically. Had only their positions
    // turned, each stroke would still lie flat and be wider than 20.
    EXPECT_GT(ink.height(), 200);
    EXPECT_LT(ink.width(), 20) << "the horizontal strokes now stand upright";
}
