/*
 * Draws the page header and footer without a window and checks the picture against the layout. A
 * test sets up the tables and the user, makes the bars, chooses the page and then takes one
 * picture with shot(). Where to look in the picture comes from the bounds of the live objects, so
 * the checks follow the layout and need no reference image. Texts are compared as strings, and
 * drawing is judged by colour sums with margins.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshot.h"

using namespace page_test;
using testing_support::near;
using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;
using testing_support::rgbOf;

namespace {

// The header and the footer on a page, drawn into memory; with
// MURKLE_SCREENSHOT_DIR set the picture is also written there, for a person
// to look at.
struct BarsScreen : PageStage {
    // Initialised after the PageStage base, which it needs: engine() must exist before a renderer
    // can be opened on it.
    eng::Renderer& renderer = testing_support::openHeadless(engine());

    // Runs sixteen frames before reading the picture, so layout and short transitions have time to
    // settle. Whatever should be visible must be set up before the call, since the returned
    // texture is a fixed copy of that moment.
    eng::Texture shot(const std::string& name) {
        step(16);
        return testing_support::readScreenshot(renderer, name);
    }
    // The object must have a RectTransform, as the result is used unchecked. The y axis points up:
    // the header's y + h is the top of the screen and the footer's y is 0.
    static eng::Rect bounds(eng::Object* o) { return o->getComponent<eng::RectTransform>()->worldBounds(); }
};

}  // namespace

TEST(PageScreenshot, HeaderAndFooterShowThePlayerAndTheFiveButtons) {
    BarsScreen s;
    s.loadSeasonOneTables();
    PageStage::setCurrentEpisode(2);
    ResGetUserData& user = PageStage::setUser(2, 1);
    user.lastName = "林";
    user.firstName = "小美";
    user.chargeCoin_Android = 1250;
    user.commonTicket = 3;
    user.freeTicket = 3;
    // 3000 seconds are 50 minutes. Together with the 3:10 read at the end they make four hours.
    // The time is taken from the stage's own clock, so the text does not depend on when the test
    // runs.
    user.freeTicketLastUpdateTime = s.h.wallClock().now().plusSeconds(-3000);
    auto bars = s.bars();
    PageManager::SetPage(Page::MyPage, bars.header);
    // Opens the time pop-up; it has to come before the picture and before the pop-up's bounds and
    // text are checked below.
    ASSERT_TRUE(s.tap("header_ticket"));
    const eng::Texture frame = s.shot("page_header_footer");

    const Rgb bar = rgbOf(eng::shapes::kBarColor);
    const eng::Rect header = s.bounds(&bars.header->object());
    EXPECT_EQ(header.y + header.h, eng::kReferenceHeight) << "across the top";
    EXPECT_EQ(header.h, kPageHeaderHeight);
    // Samples 4 units above the header's lower edge, a place free of text and buttons, to get the
    // plain bar.
    EXPECT_TRUE(near(pixelAt(frame, {header.x + 360, header.y + 4}), bar)) << "the bar's own colour between rows";
    const eng::Rect footer = s.bounds(&bars.footer->object());
    EXPECT_EQ(footer.y, 0.f) << "across the bottom";

    EXPECT_EQ(PageStage::title(*bars.header), "2nd Murkle");
    // Looks for the brightest pixel in the text's box. Letters are lighter than the bar, so an
    // undrawn text would leave the bar's own sum and miss the margin.
    EXPECT_GT(brightestIn(frame, s.bounds(&bars.header->nowStory->object())).sum(), bar.sum() + 200)
        << "the title line is drawn";
    EXPECT_GT(brightestIn(frame, s.bounds(&bars.header->name_->object())).sum(), bar.sum() + 300)
        << "the player's name is drawn";

    // The gauge: three pips on, two off.
    eng::Object* gauge = bars.header->tickets.get();
    // Samples the middle of each pip: indices 0 to 2 must have the "on" colour, the rest the "off"
    // colour.
    for (size_t i = 0; i < gauge->childCount(); ++i) {
        SCOPED_TRACE(i);
        const eng::Rect pip = s.bounds(gauge->child(i));
        const Rgb seen = pixelAt(frame, {pip.x + pip.w / 2, pip.y + pip.h / 2});
        EXPECT_TRUE(near(seen, rgbOf(i < 3 ? bars.header->gaugeOnColor : bars.header->gaugeOffColor)));
    }

    // The five footer buttons lie side by side, each with its label drawn.
    float lastRight = 0;
    // Must stay in order from left to right. lastRight starts at 0, so the first button may not
    // begin outside the screen, and each later one must start at or beyond the right edge of the
    // one before it.
    for (const char* name : {"footer_home", "footer_storyMap", "footer_appealTime", "footer_zukan", "footer_help"}) {
        SCOPED_TRACE(name);
        eng::Object* button = s.find(name);
        ASSERT_NE(button, nullptr);
        const eng::Rect r = s.bounds(button);
        EXPECT_GE(r.x, lastRight);
        EXPECT_GT(r.w, 120.f);
        lastRight = r.x + r.w;
        EXPECT_GT(brightestIn(frame, s.bounds(button->findChild("label"))).sum(), 500);
    }
    EXPECT_LE(lastRight, eng::kReferenceWidth);

    // The time pop-up hangs below the header, clear of the bar.
    const eng::Rect pop = s.bounds(bars.header->timePOPUP_obj->child(0));
    // The top edge of the pop-up may reach the header's lower edge; the 1 leaves room for
    // rounding.
    EXPECT_LT(pop.y + pop.h, header.y + 1);
    EXPECT_EQ(bars.header->time->text, "3:10");
}

TEST(PageScreenshot, StoryPageTitleFitsAndTheMiniGameButtonDimsWithoutCharmPoints) {
    BarsScreen s;
    s.loadSeasonOneTables();
    PageStage::setUser(2, 1).lastName = "王";
    // Installs an empty answer, which stands for a player without charm points and makes the quiz
    // button take its disabled look.
    ServerResCache::MotedoData() = std::make_shared<ResGetMotedoData>();
    // The story title is looked up for the chapter this source answers, so the source is set
    // before the bars are made and the page is chosen.
    header_controller::SetRunningChapterSource(
        [] { return std::optional<header_controller::RunningChapter>({100, 1, false}); });
    auto bars = s.bars();
    PageManager::SetPage(Page::AdventureGame, bars.header);
    const eng::Texture frame = s.shot("page_story_title");

    eng::Text* title = bars.header->nowStory.get();
    EXPECT_EQ(title->text, "第一話 說謊的人");
    // Compares the width the text would like with the width of its box; a wider text would have to
    // wrap or be cut.
    EXPECT_LE(title->preferredWidth(), s.bounds(&title->object()).w) << "one line in its box";
    const eng::Rect quiz = s.bounds(s.find("footer_appealTime")->findChild("icon"));
    const eng::Rect home = s.bounds(s.find("footer_home")->findChild("icon"));
    const Rgb dimmed = pixelAt(frame, {quiz.x + quiz.w / 2, quiz.y + quiz.h / 2});
    const Rgb lit = pixelAt(frame, {home.x + home.w / 2, home.y + home.h / 2});
    // With channels up to 255 this colour sums to about 505, so the dimmed icon must stay below
    // about 445, while the home icon, sampled at the same relative spot, must pass 500.
    EXPECT_LT(dimmed.sum(), rgbOf(eng::Color{0.98f, 0.78f, 0.22f, 1}).sum() - 60) << "the disabled look";
    EXPECT_GT(lit.sum(), 500);
}
