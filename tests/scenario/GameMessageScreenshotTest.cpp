/*
 * Draws the message window into memory and reads pixels back, to check that it stands above the
 * footer, darkens the background and really shows its text. MessageScreen adds a renderer, a lit
 * background and a footer bar to the engine and window it inherits. Each test types a line to its
 * end, takes the picture, then compares single pixels on the panel and the brightest pixel inside
 * a text's bounds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "tests/scenario/GameMessageFixture.h"
#include "tests/support/Screenshot.h"

using namespace message_test;

using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;

namespace {

// The message window over a story background with a footer below it, drawn
// into memory; with MURKLE_SCREENSHOT_DIR set the picture is also written
// there, for a person to look at.
struct MessageScreen : MessageStage {
    // The base class is built first, so the engine and the window already exist when this
    // initializer opens the renderer.
    eng::Renderer& renderer = testing_support::openHeadless(h.engine());

    MessageScreen() {
        // Behind the window: a lit background; in front of nothing: the footer's place.
        eng::Object* background = eng::Object::create("background", canvas);
        background->addComponent<eng::RectTransform>()->stretchToFill();
        background->addComponent<eng::Image>()->color = {0.55f, 0.62f, 0.72f, 1};
        // The window was created earlier by the base constructor, so without this move the
        // background would be drawn over it.
        background->setAsFirstSibling();
        eng::shapes::makeFooterBar(*canvas);
    }

    eng::Texture shot(const std::string& name) {
        h.step(2);
        return testing_support::readScreenshot(renderer, name);
    }
    static eng::Rect bounds(const eng::Component& c) { return c.getComponent<eng::RectTransform>()->worldBounds(); }
};

}  // namespace

TEST(GameMessageScreenshot, ASpeakersLineSitsAtTheBottomAboveTheFooterAndReads) {
    MessageScreen s;
    ASSERT_TRUE(s.renderer.hasFont()) << "the screenshot needs a CJK font";
    ADVDatabase::CharaName() = {"", "水野", "王", "林以辰"};
    s.window->StartTalk(
        "[3]……今天的雨，好像下得特別久呢。\\.\n[USER_FIRST_NAME]，要不要一起撐傘回去？我\\c[#ff9ec8]不介意\\c[n]繞一點路。",
        0, std::nullopt);
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.window->isBusy(); }, 600));
    const eng::Texture frame = s.shot("message_window");

    EXPECT_EQ(s.window->windowName->text, "林以辰");
    const eng::Rect panel = s.bounds(*s.window->windowBG);
    EXPECT_EQ(panel.y, kMessageWindowBottom);
    EXPECT_GE(panel.y, eng::shapes::kFooterHeight) << "clear of the footer";
    const Rgb background = pixelAt(frame, {360, 900});
    const Rgb onPanel = pixelAt(frame, {8, panel.y + 40});
    // The background's channels add up to about 482 of 765 (0.55 + 0.62 + 0.72, times 255), so the
    // panel has to stay below about 282 here.
    EXPECT_LT(onPanel.sum(), background.sum() - 200) << "the dark panel covers the background";

    const eng::Text& name = *s.window->windowName;
    const eng::Text& message = *s.window->windowMsg;
    EXPECT_LE(name.preferredWidth(), s.bounds(name).w);
    EXPECT_LE(message.preferredHeight(), s.bounds(message).h) << "the whole line fits its box";
    EXPECT_GT(brightestIn(frame, s.bounds(name)).sum(), 600) << "the name is drawn";
    EXPECT_GT(brightestIn(frame, s.bounds(message)).sum(), 690) << "the message is drawn";
}

TEST(GameMessageScreenshot, NarrationShowsTheBarePanelWithoutANamePlate) {
    MessageScreen s;
    ASSERT_TRUE(s.renderer.hasFont()) << "the screenshot needs a CJK font";
    s.window->StartTalk("[31]雨停了。街燈一盞一盞亮起來，\\|路上只剩下我們兩個人。", 0, std::nullopt);
    // The 25 characters take one step each and the long pause holds for sixty, about 85 steps in
    // all, so 600 frames leave ample room.
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.window->isBusy(); }, 600));
    const eng::Texture frame = s.shot("message_window_narration");

    EXPECT_EQ(s.window->windowName->text, "");
    const eng::Rect panel = s.bounds(*s.window->windowBG);
    const Rgb onPanel = pixelAt(frame, {8, panel.y + panel.h / 2});
    // A tenth of the background's 482 shines through, about 48, which is well under the limit of
    // 120.
    EXPECT_LT(onPanel.sum(), 3 * 40) << "black at 0.9 over the background";
    EXPECT_GT(brightestIn(frame, s.bounds(*s.window->windowMsg)).sum(), 690);
}
