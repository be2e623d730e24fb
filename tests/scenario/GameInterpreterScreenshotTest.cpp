// The story page mid-chapter, drawn headless at 720 x 1280. With
// MURKLE_SCREENSHOT_DIR set the picture is also written there, for a person
// to look at.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/Screenshot.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;
using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;

namespace {

eng::Rect bounds(eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

// An evening street: a sky going from dusk blue to orange over dark houses.
eng::Texture streetPicture() {
    eng::Texture t(90, 160, "bg_street");
    for (int y = 0; y < t.height; ++y) {
        const float k = float(y) / float(t.height - 1);
        for (int x = 0; x < t.width; ++x) {
            const bool house = y > 100 && ((x / 15) % 2 == 0 ? y > 95 + (x % 15) : y > 110);
            const eng::Color sky{0.20f + 0.7f * k, 0.22f + 0.25f * k, 0.45f - 0.2f * k, 1};
            t.setPixel(x, y, house ? eng::Color{0.08f, 0.07f, 0.12f, 1} : sky);
        }
    }
    return t;
}

// A stand picture: a figure, head and shoulders, in one colour in the
// middle of a clear full-screen sheet, as the stand pictures are drawn.
eng::Texture figure(const char* name, eng::Color colour) {
    eng::Texture t(180, 320, name);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const float dx = float(x) - 90, dyHead = float(y) - 95;
            const bool head = dx * dx + dyHead * dyHead < 26 * 26;
            const bool body = y > 128 && std::abs(dx) < 22 + (float(y) - 128) * 0.3f;
            t.setPixel(x, y, head || body ? colour : eng::Color::clear());
        }
    }
    return t;
}

}  // namespace

TEST(GameInterpreterScreenshot, TheStoryPageShowsStageStandsMessageHeaderAndFooter) {
    StoryStage s({{"10001001",
                   chapter(Json::array({{{"BG", "bg_street"},
                                         {"Stand", "a.png"},
                                         {"Stand2", "b.png"},
                                         {"StartTalk", "[1]你昨天晚上十點在哪裡？\n別再說謊了。"}}}))}});
    shell_test::PackageBuilder background("bg100");
    ASSERT_TRUE(background.writer().addTexture("bg_street", streetPicture()));
    s.lookup->add(background);
    shell_test::PackageBuilder stands("lwffiles100");
    ASSERT_TRUE(stands.writer().addTexture("a", figure("a", {0.93f, 0.62f, 0.70f, 1})));
    ASSERT_TRUE(stands.writer().addTexture("b", figure("b", {0.55f, 0.70f, 0.93f, 1})));
    s.lookup->add(stands);

    eng::Renderer& renderer = testing_support::openHeadless(s.engine());

    s.start(10001001);
    ASSERT_TRUE(s.typeOut());
    s.step(3);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "story_page_mid_chapter");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    // The sky shows between the two stands.
    const Rgb sky = pixelAt(frame, {360, 900});
    EXPECT_GT(sky.sum(), 200) << "the background picture, not black";
    // The two stands left and right of the centre.
    const Rgb left = pixelAt(frame, {360 - 180, 640 + 200});
    const Rgb right = pixelAt(frame, {360 + 180, 640 + 200});
    EXPECT_GT(left.r, left.b) << "the pink figure on the left";
    EXPECT_GT(right.b, right.r) << "the blue figure on the right";
    // The speaker's name and the message are drawn in the window.
    GameMessage& message = s.message();
    EXPECT_EQ(message.windowName->text, "水野");
    EXPECT_GT(brightestIn(frame, bounds(message.windowMsg->object())).sum(), 600);
    EXPECT_GT(brightestIn(frame, bounds(message.windowName->object())).sum(), 450);
    // The story footer along the bottom, with its labels.
    eng::Rect footer = bounds(s.in->footerController->object());
    EXPECT_FLOAT_EQ(footer.y, 0.f);
    EXPECT_GT(brightestIn(frame, bounds(*s.find("footer_option"))).sum(), 500);
}

TEST(GameInterpreterScreenshot, TheChoiceListTheOptionPanelAndTheBacklogReadOnTheStory) {
    StoryStage s({{"10001001",
                   chapter(Json::array({{{"BG", "bg_street"}, {"StartTalk", "[1]你相信他嗎？"}},
                                        {{"BG", "bg_street"},
                                         {"Stand", "a.png"},
                                         {"ShowChoice",
                                          {{{"text", "相信他"}, {"score", 0}, {"jumpLabel", "a"}},
                                           {{"text", "不相信他"}, {"score", 1}, {"jumpLabel", "b"}},
                                           {{"text", "再想想"}, {"score", 2}, {"jumpLabel", "c"}}}}},
                                        {{"Label", "a"}, {"EndEvent", 1}},
                                        {{"Label", "b"}, {"EndEvent", 1}},
                                        {{"Label", "c"}, {"EndEvent", 1}}}))}});
    shell_test::PackageBuilder background("bg100");
    ASSERT_TRUE(background.writer().addTexture("bg_street", streetPicture()));
    s.lookup->add(background);
    shell_test::PackageBuilder stands("lwffiles100");
    ASSERT_TRUE(stands.writer().addTexture("a", figure("a", {0.93f, 0.62f, 0.70f, 1})));
    s.lookup->add(stands);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());

    s.start(10001001);
    ASSERT_TRUE(s.typeOut());
    s.in->ChangeAutoMode(1);
    s.step();
    // The backlog over the first message.
    s.in->OpenLog();
    s.step(20);
    const eng::Texture log = testing_support::readScreenshot(renderer, "story_page_backlog");
    EXPECT_GT(brightestIn(log, bounds(s.backlog().logMsgText->object())).sum(), 600);
    EXPECT_EQ(s.backlog().counterText->text, "1 / 1");
    s.in->CloseLog();

    // The choice, with the option panel open and the auto indicator on.
    ASSERT_TRUE(s.h.stepUntil([&] { return s.in->gameMode == "ADVChoice"; }, 120));
    s.in->ChangeAutoMode(1);
    s.in->footerController->footerBtn(footer_Game_controller::kOption);
    s.stepSeconds(1.5);
    const eng::Texture choice = testing_support::readScreenshot(renderer, "story_page_choice");
    ADVChoiceManager* list = ADVChoiceManager::existing();
    ASSERT_EQ(list->choicesList.size(), 3u);
    for (const auto& answer : list->choicesList) {
        SCOPED_TRACE(answer->data.text);
        EXPECT_GT(brightestIn(choice, bounds(answer->textContent->object())).sum(), 600) << "the answer is drawn";
    }
    EXPECT_TRUE(s.shown(s.in->msgAutoObj.get()));
    EXPECT_TRUE(s.shown(s.find("option_skip")));
    EXPECT_GT(brightestIn(choice, bounds(*s.find("option_log"))).sum(), 500);
}
