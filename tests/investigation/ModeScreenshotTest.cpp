// The investigation modes drawn headless at 720 x 1280 over a chapter's
// stage. With MURKLE_SCREENSHOT_DIR set the pictures are also written there,
// for a person to look at.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "investigation/WindowMurkleSelect.h"
#include "tests/investigation/ModeChapterFixture.h"
#include "tests/support/Screenshot.h"

using namespace investigation_test;
using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;

namespace {

eng::Rect bounds(const eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

}  // namespace

TEST(ModeScreenshot, TheChoiceWindowShowsItsTitleAndTheDrumOverTheStage) {
    ModeChapterStage s(chapterWith(Json::parse(R"([
            {"SetModeDataNames": {"selectDataName": "q01.selection"}, "BG": "bg_room", "StartTalk": "[1]想清楚。", "GameMode": "Select"},
            {"Label": "a", "EndEvent": 1}, {"Label": "b", "EndEvent": 1}, {"Label": "c", "EndEvent": 1}
        ])")),
                       {{"q01", Json::parse(R"({"title": "那晚最後離開咖啡店的是誰？", "stand": "a.png", "BG": "bg_room",
                            "items": [["林以辰", "a.png", "", "a", "0"], ["周子軒", "b.png", "", "b", "10"],
                                      ["陳昊", "c.png", "", "c", "20"]]})")}});
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.start();
    ASSERT_TRUE(s.playUntilMode("Select"));
    auto* window = static_cast<WindowMurkleSelect*>(s.in->selectModeObj.get());
    ASSERT_TRUE(s.play({}, [&] { return !window->isBusy(); }));
    s.step(3);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "investigation_choice_window");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    EXPECT_GT(brightestIn(frame, bounds(window->title->object())).sum(), 600) << "the title is drawn";
    EXPECT_GT(brightestIn(frame, bounds(window->choicesText[0]->object())).sum(), 600) << "the centred answer";
    const Rgb faded = brightestIn(frame, bounds(window->choicesText[1]->object()));
    EXPECT_LT(faded.sum(), brightestIn(frame, bounds(window->choicesText[0]->object())).sum())
        << "the next answer is fainter";
    EXPECT_GT(brightestIn(frame, bounds(*window->selfFooter)).sum(), 450) << "the window's own footer";
}
