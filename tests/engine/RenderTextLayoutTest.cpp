/*
 * Checks text layout, measuring and font lookup below the level of a drawn screen. layoutText is
 * compared with the estimate by giving it the estimate's own advances, so a difference can only
 * come from the line rules. Other tests follow which measurer the engine's TextMeasureService
 * holds as a renderer opens and closes, and how FontLibrary finds its files. The last one checks
 * that measuring and rasterising through one library leave each other's results alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontTextMeasurer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/TextMeasurer.h"
#include "tests/support/Harness.h"
#include "tests/support/LogCapture.h"

using namespace eng;
using testing_support::Harness;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// The estimate's advances: the line breaker must then reproduce the estimate exactly.
float estimateAdvance(char32_t cp, float size, bool) { return cp < 0x80 ? size * 0.5f : size; }

// Asks the service afresh on each call, so it sees a measurer swapped in since the last one. The
// pointer form of dynamic_cast gives null for another type instead of throwing.
bool isEstimate(Engine& e) {
    return dynamic_cast<const EstimatedTextMeasurer*>(&e.service<TextMeasureService>().measurer()) != nullptr;
}

}  // namespace

TEST(RenderTextLayout, BreaksLinesByTheSameRulesAsTheEstimate) {
    struct Case {
        const char* text;
        float wrap;
        float size = 28;
        float lineSpacing = 1;
    };
    // A wrap of 0 means no wrapping. At the default size of 28 an ASCII character advances 14 and
    // others 28, so "hello world" is 11 * 14 = 154 wide and has to break at 100. The wrap of 0.001
    // is narrower than any character, and the last two cases have no visible text at all.
    const Case cases[] = {
        {"hello world", 0},
        {"hello world", 100},
        {"hello   world  ", 100},
        {"  leading spaces", 120},
        {"a\nbb\n\nccc\n", 0},
        {"trailing spaces stay at a paragraph end   \nnext", 0},
        {"averyveryverylongwordthatbreaks", 90},
        {"載入中…請稍候，故事馬上開始。", 100},
        {"混合 mixed 文字 text", 70},
        {"<size=40>大</size>小<b>粗</b><i>斜</i>", 50},
        {"<color=#ZZ>broken</color> tag", 80},
        {"line\r\nfeeds", 0},
        {"spaced lines\nhere", 0, 30, 1.5f},
        {"\t tab", 0},
        {"一", 0.001f},
        {"", 100},
        {"<b></b>", 100},
    };
    const EstimatedTextMeasurer estimate;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.wrap));
        TextStyle style;
        style.fontSize = c.size;
        style.lineSpacing = c.lineSpacing;
        const TextLayout l = layoutText(c.text, style, c.wrap, estimateAdvance);
        const Vec2 want = estimate.measure(c.text, style, c.wrap);
        EXPECT_NEAR(l.size.x, want.x, 1e-3f);
        EXPECT_NEAR(l.size.y, want.y, 1e-3f);
        float y = 0;
        for (const LaidLine& line : l.lines) {
            // Each top must equal the sum of the heights before it, which also covers lines made
            // taller by a size tag or by line spacing.
            EXPECT_NEAR(line.top, y, 1e-3f) << "lines follow each other";
            y += line.height;
            // Leaves out both the unwrapped cases and the 0.001 one. Only a glyph's start is
            // compared with the wrap, not its right edge.
            if (c.wrap > 0.01f) {
                for (const LaidGlyph& g : line.glyphs) EXPECT_LE(g.x, c.wrap) << "a glyph starts past the wrap";
            }
        }
    }
}

TEST(RenderTextLayout, PlacesGlyphsAtTheirPenPositionsWithTheirRunsStyle) {
    TextStyle style;
    const TextLayout l = layoutText("ab <color=#00FF00>c</color>\n<b>中</b>", style, 0, estimateAdvance);
    ASSERT_EQ(l.lines.size(), 2u);
    ASSERT_EQ(l.lines[0].glyphs.size(), 3u) << "spaces are not listed";
    // Each ASCII character advances 28 * 0.5 = 14: a is at 0, b at 14, the space at 28 and c at
    // 42. The space moves the pen without getting an entry, so c has index 2.
    EXPECT_FLOAT_EQ(l.lines[0].glyphs[1].x, 14);
    EXPECT_FLOAT_EQ(l.lines[0].glyphs[2].x, 42) << "after the space";
    EXPECT_FALSE(l.lines[0].glyphs[0].color.has_value());
    ASSERT_TRUE(l.lines[0].glyphs[2].color.has_value());
    EXPECT_EQ(*l.lines[0].glyphs[2].color, Color::rgb8(0, 255, 0));
    ASSERT_EQ(l.lines[1].glyphs.size(), 1u);
    EXPECT_TRUE(l.lines[1].glyphs[0].bold);
    EXPECT_FLOAT_EQ(l.lines[1].top, 28 * kLineHeightFactor);
    // The baseline counts from the line's own top: on this second line it does not include the
    // height of the first.
    EXPECT_FLOAT_EQ(l.lines[1].baseline, 28 * kBaselineFactor);
}

TEST(RenderTextLayout, TheRealMeasureIsInstalledOnlyWhileARendererIsOpen) {
    Harness h;
    Engine& e = h.engine();
    EXPECT_TRUE(isEstimate(e)) << "the estimate until a renderer opens";
    Renderer& r = e.service<Renderer>();
    EXPECT_TRUE(isEstimate(e)) << "making the renderer alone changes nothing";
    ASSERT_TRUE(r.open({}).ok());
    ASSERT_TRUE(r.hasFont());
    const auto* real = dynamic_cast<const FontTextMeasurer*>(&e.service<TextMeasureService>().measurer());
    ASSERT_NE(real, nullptr);
    TextStyle style;
    // The estimate gives every ASCII character half the size, 4 * 14 = 56 here. The letter i is
    // far narrower than that in a proportional font, so the two cannot agree by accident.
    EXPECT_NE(real->measure("iiii", style, 0).x, EstimatedTextMeasurer().measure("iiii", style, 0).x)
        << "real advances, not the estimate's";
    // From here on the service holds the estimate again, so the pointer in real is not used past
    // this call.
    r.close();
    EXPECT_TRUE(isEstimate(e)) << "closing hands the estimate back";
}

TEST(RenderTextLayout, WithoutAFontTheRendererSaysSoAndKeepsTheEstimate) {
    Harness h;
    TempDir empty;
    LogCapture logs;
    Renderer::Options o;
    // Both the direct path and the search folders point into the empty folder; with either left at
    // its default, an installed font could be found. The log capture already exists, so it catches
    // what open() writes.
    o.fonts = {empty.path() / "missing.ttc", {}};
    o.fontSearchDirs = {empty.path()};
    Renderer& r = h.engine().service<Renderer>();
    ASSERT_TRUE(r.open(o).ok()) << "pictures still draw without a font";
    EXPECT_FALSE(r.hasFont());
    EXPECT_TRUE(logs.contains("no CJK font found")) << "a clear line in the log";
    EXPECT_TRUE(isEstimate(h.engine()));
    h.step(2);  // texts are skipped, nothing breaks
}

TEST(RenderTextLayout, TheFontIsFoundInTheSearchFoldersWhenTheUsualPathIsMissing) {
    const FontFiles usual = FontLibrary::defaultFiles();
    ASSERT_TRUE(std::filesystem::exists(usual.regular)) << "these tests need fonts-noto-cjk";
    TempDir dir;
    // Two levels down, so the search has to descend into subfolders to find the files.
    const auto nested = dir.path() / "some" / "fonts";
    std::filesystem::create_directories(nested);
    std::filesystem::create_symlink(usual.regular, nested / "NotoSansCJK-Regular.ttc");
    std::filesystem::create_symlink(usual.bold, nested / "NotoSansCJK-Bold.ttc");
    // A lesser match that must not win.
    std::filesystem::create_symlink(usual.regular, dir.path() / "SomeCJK-Regular.otf");

    // The first file does not exist, which forces the search, and the missing folder "nowhere"
    // must be passed over without ending it. The regular face deeper down has to beat
    // SomeCJK-Regular.otf, which lies directly in dir.
    const auto found = FontLibrary::find({dir.path() / "gone.ttc", {}}, {dir.path() / "nowhere", dir.path()});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->regular, nested / "NotoSansCJK-Regular.ttc");
    EXPECT_EQ(found->bold, nested / "NotoSansCJK-Bold.ttc") << "the bold face beside it";

    const auto lib = FontLibrary::open(*found);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->familyName(), "Noto Sans CJK TC") << "the Traditional Chinese face of the collection";
    EXPECT_FALSE(FontLibrary::find({dir.path() / "gone.ttc", {}}, {dir.path() / "nowhere"}).has_value());
}

namespace {

// A glyph's picture and placement, compared whole.
std::vector<uint8_t> glyphBytes(const FontLibrary& lib, char32_t cp, int size, bool bold, bool italic) {
    // The caller owns the returned surface, so it is freed below once its pixels are copied.
    const GlyphBitmap g = lib.rasterise(cp, size, bold, italic);
    // The casts keep only the low byte, so an origin of -2 is stored as 254. That is enough here,
    // because the bytes are only compared with each other.
    std::vector<uint8_t> out{uint8_t(g.originX), uint8_t(g.baseline)};
    if (!g.surface) return out;
    SDL_Surface* s = g.surface;
    out.push_back(uint8_t(s->w));
    out.push_back(uint8_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        // Copies the visible part of each row, not the whole pitch: padding at a row's end has no
        // defined content and could make equal pictures differ.
        out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

TEST(RenderTextLayout, MeasuringAndDrawingDoNotDisturbEachOther) {
    const FontFiles usual = FontLibrary::defaultFiles();
    ASSERT_TRUE(std::filesystem::exists(usual.regular)) << "these tests need fonts-noto-cjk";
    struct Case {
        const char* name;
        FontFiles files;
    };
    // The second case has no bold file, so bold has to be made from the regular face, which takes
    // another path through the library.
    const Case cases[] = {{"bold file", usual}, {"emboldened regular", {usual.regular, {}}}};
    const char32_t cps[] = {U'中', U'體', U'A', U'g', U'，'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One library only measures, the other only draws: the reference for a third that does both in turn.
        const auto measured = FontLibrary::open(c.files), drawn = FontLibrary::open(c.files), mixed = FontLibrary::open(c.files);
        ASSERT_TRUE(measured && drawn && mixed);
        for (const bool bold : {false, true}) {
            for (const char32_t cp : cps) {
                SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(cp) << (bold ? " bold" : ""));
                const std::vector<uint8_t> picture = glyphBytes(*drawn, cp, 24, bold, false);
                const std::vector<uint8_t> leaning = glyphBytes(*drawn, cp, 40, bold, true);
                // The shared library draws at 40, measures at 30, draws at 24 and measures at 30
                // again. The sizes and the slant differ from step to step, so any setting left
                // behind by one call would show in the next result.
                EXPECT_EQ(glyphBytes(*mixed, cp, 40, bold, true), leaning);
                EXPECT_FLOAT_EQ(mixed->advance(cp, 30, bold), measured->advance(cp, 30, bold));
                EXPECT_EQ(glyphBytes(*mixed, cp, 24, bold, false), picture) << "drawn right after a measurement";
                // The neighbouring code point has not been measured yet, so an advance remembered
                // from the call above cannot answer for it.
                EXPECT_FLOAT_EQ(mixed->advance(cp + 1, 30, bold), measured->advance(cp + 1, 30, bold))
                    << "measured right after drawing";
            }
        }
    }
}
