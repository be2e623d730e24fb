#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "scenario/ADVDatabase.h"
#include "tests/scenario/GameMessageFixture.h"
#include "tests/support/Screenshot.h"

using namespace message_test;

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int sum() const { return r + g + b; }
};

// The message window over a story background with a footer below it, drawn
// into memory; with MURKLE_SCREENSHOT_DIR set the picture is also written
// there, for a person to look at.
struct MessageScreen : MessageStage {
    eng::Renderer& renderer = testing_support::openHeadless(h.engine());
    std::filesystem::path outDir;

    MessageScreen() {
        if (const char* dir = std::getenv("MURKLE_SCREENSHOT_DIR")) outDir = dir;
        // Behind the window: a lit background; in front of nothing: the footer's place.
        eng::Object* background = eng::Object::create("background", canvas);
        background->addComponent<eng::RectTransform>()->stretchToFill();
        background->addComponent<eng::Image>()->color = {0.55f, 0.62f, 0.72f, 1};
        background->setAsFirstSibling();
        eng::shapes::makeFooterBar(*canvas);
    }

    eng::Texture shot(const std::string& name) {
        h.step(2);
        auto frame = renderer.readFrame();
        EXPECT_TRUE(frame);
        if (!frame) return eng::Texture(1, 1);
        if (!outDir.empty()) eng::writePngFile(*frame, outDir / (name + ".png"));
        return *frame;
    }
    static Rgb pixel(const eng::Texture& t, eng::Vec2 p) {
        const int x = int(p.x), y = t.height - 1 - int(p.y);
        const uint8_t* px = &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
        return {px[0], px[1], px[2]};
    }
    static eng::Rect bounds(const eng::Component& c) { return c.getComponent<eng::RectTransform>()->worldBounds(); }
    // The brightest pixel inside the rectangle: text shows up there.
    static Rgb brightest(const eng::Texture& t, eng::Rect r) {
        Rgb best;
        for (int y = int(r.y) + 1; y < int(r.y + r.h) - 1; ++y)
            for (int x = int(r.x) + 1; x < int(r.x + r.w) - 1; ++x)
                if (Rgb p = pixel(t, {float(x), float(y)}); p.sum() > best.sum()) best = p;
        return best;
    }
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
    const Rgb background = s.pixel(frame, {360, 900});
    const Rgb onPanel = s.pixel(frame, {8, panel.y + 40});
    EXPECT_LT(onPanel.sum(), background.sum() - 200) << "the dark panel covers the background";

    const eng::Text& name = *s.window->windowName;
    const eng::Text& message = *s.window->windowMsg;
    EXPECT_LE(name.preferredWidth(), s.bounds(name).w);
    EXPECT_LE(message.preferredHeight(), s.bounds(message).h) << "the whole line fits its box";
    EXPECT_GT(s.brightest(frame, s.bounds(name)).sum(), 600) << "the name is drawn";
    EXPECT_GT(s.brightest(frame, s.bounds(message)).sum(), 690) << "the message is drawn";
}

TEST(GameMessageScreenshot, NarrationShowsTheBarePanelWithoutANamePlate) {
    MessageScreen s;
    ASSERT_TRUE(s.renderer.hasFont()) << "the screenshot needs a CJK font";
    s.window->StartTalk("[31]雨停了。街燈一盞一盞亮起來，\\|路上只剩下我們兩個人。", 0, std::nullopt);
    ASSERT_TRUE(s.h.stepUntil([&] { return !s.window->isBusy(); }, 600));
    const eng::Texture frame = s.shot("message_window_narration");

    EXPECT_EQ(s.window->windowName->text, "");
    const eng::Rect panel = s.bounds(*s.window->windowBG);
    const Rgb onPanel = s.pixel(frame, {8, panel.y + panel.h / 2});
    EXPECT_LT(onPanel.sum(), 3 * 40) << "black at 0.9 over the background";
    EXPECT_GT(s.brightest(frame, s.bounds(*s.window->windowMsg)).sum(), 690);
}
