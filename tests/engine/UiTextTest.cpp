/*
 * Covers the path a text takes from its markup to a size on screen. Rich text is parsed into runs
 * that share one style, colours and UTF-8 are decoded along the way, and a measurer turns the
 * result into a width and height. Most checks call those functions directly without an engine. The
 * last test installs its own measurer in the engine's service and follows its numbers through a
 * layout pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/util/Utf8.h"
#include "tests/support/Harness.h"

using namespace eng;
using testing_support::Harness;

TEST(UiText, EstimateCountsHalfWidthAsciiFullWidthOthersAndNoTags) {
    struct Case {
        const char* name;
        std::string text;
        // Zero means no limit. At 60, "hello world" breaks after "hello", and the space at the
        // break does not count, so the width is 50.
        float wrap;
        // Scales each line's height, the last one included: 2 * 24 * 1.5 = 72.
        float lineSpacing;
        // Widest line by total height. A 50 limit fits two 20-wide characters per line, so five of
        // them need three lines: 40 by 72. A line is as tall as its largest character, so one at
        // size 40 makes it 48.
        Vec2 size;
    };
    // Font size 20: ASCII 10 wide, others 20, lines 24 high.
    const Case cases[] = {
        {"ascii", "abc", 0, 1, {30, 24}},
        {"chinese", "中文", 0, 1, {40, 24}},
        {"mixed", "第1章", 0, 1, {50, 24}},
        {"tags take no room", "<b>ab</b><color=#ff0000>c</color>", 0, 1, {30, 24}},
        {"an unknown tag is text", "<x>", 0, 1, {30, 24}},
        {"a size tag sizes its characters and its line", "a<size=40>b</size>", 0, 1, {30, 48}},
        {"line feeds", "a\nbcd", 0, 1, {30, 48}},
        {"line spacing", "a\nb", 0, 1.5f, {10, 72}},
        {"empty", "", 0, 1, {0, 0}},
        {"words wrap whole", "hello world", 60, 1, {50, 48}},
        {"chinese wraps between any two characters", "一二三四五", 50, 1, {40, 72}},
        {"a word longer than the line breaks inside", "abcdefgh", 30, 1, {30, 72}},
        {"no wrap without a width", "hello world", 0, 1, {110, 24}},
    };
    EstimatedTextMeasurer m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.fontSize = 20;
        style.lineSpacing = c.lineSpacing;
        const Vec2 got = m.measure(c.text, style, c.wrap);
        EXPECT_FLOAT_EQ(got.x, c.size.x);
        EXPECT_FLOAT_EQ(got.y, c.size.y);
    }
}

TEST(UiText, RichTextRunsFollowNestedTagsAndLeaveBrokenTagsAsText) {
    const auto runs = parseRichText("a<color=#00FF0080>b<size=40><b>c</b></size></color></i>d<color=nope>", 20, false, false);
    // Stops the test here on a wrong count, since the lines below index the runs directly.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    // An empty colour means that no tag set one, which leaves the choice to whoever draws the run.
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(runs[1].text, "b");
    ASSERT_TRUE(runs[1].color);
    EXPECT_FLOAT_EQ(runs[1].color->g, 1);
    // Hex 80 is 128 out of 255.
    EXPECT_NEAR(runs[1].color->a, 128 / 255.f, 1e-6f);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_TRUE(runs[2].bold);
    EXPECT_FLOAT_EQ(runs[2].size, 40);
    // Rejected tags join the plain text around them and do not start a new run.
    EXPECT_EQ(runs[3].text, "</i>d<color=nope>") << "an unmatched closing tag and a bad colour stay as written";
    EXPECT_FLOAT_EQ(runs[3].size, 20);
    EXPECT_EQ(stripRichText("<i>斜</i><color=red>紅</color>"), "斜紅");
    EXPECT_EQ(parseRichText("<b>x</b>", 20, false, false, false)[0].text, "<b>x</b>") << "rich text off";
}

TEST(UiText, EscapedTextShowsItsTagsAsWrittenInsideMarkup) {
    struct Case {
        const char* typed;
    };
    // Each input could upset the markup around it if taken as tags: by closing it early, opening a
    // tag of its own, ending the escape itself, or leaving a bracket open at the end.
    const Case cases[] = {{"<b>王</b>"}, {"</color></size>林"}, {"<size=200>"}, {"<noparse>x</noparse>"}, {"a<"}, {"<<b>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string shown = "<size=35><color=#DE0C80>" + escapeRichText(c.typed) + "</color></size>!";
        const auto runs = parseRichText(shown, 20, false, false);
        // One run for the typed text and one for the "!" shows that escaping does not split the
        // text.
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, c.typed);
        EXPECT_FLOAT_EQ(runs[0].size, 35);
        EXPECT_FALSE(runs[0].bold);
        EXPECT_EQ(runs[1].text, "!") << "the surrounding markup still closes";
        EXPECT_FLOAT_EQ(runs[1].size, 20);
        // Escaping followed by stripping gives back exactly what was typed.
        EXPECT_EQ(stripRichText(escapeRichText(c.typed)), c.typed);
    }
    EXPECT_EQ(escapeRichText("林小美"), "林小美");
    EXPECT_EQ(parseRichText("<noparse>x", 20, false, false)[0].text, "<noparse>x") << "an unclosed noparse is text";
}

TEST(UiText, ColoursReadHexWithOptionalAlphaAndNames) {
    EXPECT_EQ(parseColor("#FF000080"), Color::rgb8(255, 0, 0, 128));
    EXPECT_EQ(parseColor("#0000ff"), Color::rgb8(0, 0, 255));
    EXPECT_EQ(parseColor("Yellow"), Color::rgb8(255, 255, 0));
    // Five digits, digits outside hex and unknown names give an empty result, not a fallback
    // colour.
    EXPECT_FALSE(parseColor("#12345"));
    EXPECT_FALSE(parseColor("#GG0000"));
    EXPECT_FALSE(parseColor("n"));
}

TEST(UiText, Utf8DecodingDropsMalformedBytes) {
    // Seven bytes, 3 + 3 + 1, but three characters.
    EXPECT_EQ(utf8::length("你好a"), 3u);
    // A lone continuation byte, a cut three-byte character, an overlong slash.
    EXPECT_EQ(utf8::encode(utf8::decode("a\x80" "b\xE4\xBD" "c\xC0\xAF")), "abc");
}

namespace {

// A measurer that makes every character 7 wide and lines 10 high.
struct FixedMeasurer final : TextMeasurer {
    Vec2 measure(std::string_view text, const TextStyle&, float) const override {
        // Tags are stripped first, so "<b>abc</b>" is 3 * 7 = 21 wide. Style and wrap width are
        // ignored.
        return {7.f * float(utf8::length(stripRichText(text))), 10};
    }
};

}  // namespace

TEST(UiText, AnInstalledMeasurerDecidesTheLayout) {
    Harness h;
    Object* canvas = Object::create("canvas");
    canvas->addComponent<Canvas>();
    Object* label = Object::create("label", canvas);
    label->addComponent<RectTransform>();
    label->addComponent<Text>()->text = "<b>abc</b>";
    label->addComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    h.engine().service<TextMeasureService>().setMeasurer(std::make_shared<FixedMeasurer>());
    rebuildLayout(*canvas);
    EXPECT_FLOAT_EQ(label->getComponent<RectTransform>()->size().x, 21);
    // Null puts the built-in estimate back. The text itself has not changed, so a size remembered
    // from the other measurer must not be reused: 3 * 14 = 42.
    h.engine().service<TextMeasureService>().setMeasurer(nullptr);
    rebuildLayout(*canvas);
    EXPECT_FLOAT_EQ(label->getComponent<RectTransform>()->size().x, 42) << "back to the estimate at size 28";
}
