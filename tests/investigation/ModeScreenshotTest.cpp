// The investigation modes drawn headless at 720 x 1280 over a chapter's
// stage. With MURKLE_SCREENSHOT_DIR set the pictures are also written there,
// for a person to look at.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include <cmath>

#include "engine/ui/Image.h"
#include "investigation/ModeCharaSelect.h"
#include "investigation/ModeMurkleEvidence.h"
#include "investigation/WindowMurkleSelect.h"
#include "tests/investigation/ModeChapterFixture.h"
#include "tests/support/Screenshot.h"

using namespace investigation_test;
using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;

namespace {

// The object must have a RectTransform. Its world bounds serve directly as pixel areas of the
// picture, which is as large as the 720 x 1280 stage.
eng::Rect bounds(const eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

// A figure, head and shoulders, in one colour on a clear sheet.
eng::Texture figure(const std::string& name, eng::Color colour, int w = 180, int h = 320) {
    eng::Texture t(w, h, name);
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            // For the default 180 x 320 sheet the head is a circle of radius 27 around (90, 96).
            // The body starts below row 128, 24.3 to each side, and widens by 0.3 a row to about
            // 82 at the bottom, so it stays on the sheet. The middle of the sheet lies in the
            // body, which lets the tests sample a figure at its centre.
            const float dx = float(x) - float(w) / 2, dyHead = float(y) - float(h) * 0.3f;
            const float r = float(w) * 0.15f;
            const bool head = dx * dx + dyHead * dyHead < r * r;
            const bool body = float(y) > float(h) * 0.4f && std::abs(dx) < r * 0.9f + (float(y) - float(h) * 0.4f) * 0.3f;
            t.setPixel(x, y, head || body ? colour : eng::Color::clear());
        }
    }
    return t;
}

// A plain tile with a light rim, as a button icon or a name plate.
eng::Texture tile(const std::string& name, eng::Color colour, int w = 64, int h = 64) {
    // The rim is three pixels wide, so a 64 x 64 tile keeps 58 x 58 of its colour and a sample at
    // its centre never meets the white.
    eng::Texture t(w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, x < 3 || y < 3 || x >= w - 3 || y >= h - 3 ? eng::Color{1, 1, 1, 1} : colour);
    return t;
}

}  // namespace

TEST(ModeScreenshot, TheChoiceWindowShowsItsTitleAndTheDrumOverTheStage) {
    // The fourth entry of each item names the label it jumps to, so the chapter needs blocks for
    // a, b and c.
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
    // The mode is already set while the window is still busy; a picture taken then could show it
    // half open.
    ASSERT_TRUE(s.play({}, [&] { return !window->isBusy(); }));
    s.step(3);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "investigation_choice_window");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    // The sum adds red, green and blue, 765 for white. Over 600 means that the brightest pixel
    // averages more than 200 a channel, as light text does.
    EXPECT_GT(brightestIn(frame, bounds(window->title->object())).sum(), 600) << "the title is drawn";
    EXPECT_GT(brightestIn(frame, bounds(window->choicesText[0]->object())).sum(), 600) << "the centred answer";
    const Rgb faded = brightestIn(frame, bounds(window->choicesText[1]->object()));
    // Compared with the centred answer rather than with a fixed number, so the test does not
    // depend on the exact fading.
    EXPECT_LT(faded.sum(), brightestIn(frame, bounds(window->choicesText[0]->object())).sum())
        << "the next answer is fainter";
    EXPECT_GT(brightestIn(frame, bounds(*window->selfFooter)).sum(), 450) << "the window's own footer";
}

TEST(ModeScreenshot, TheCulpritSelectionShowsTheHeroineTheButtonsAndThePickedMan) {
    Json items = Json::array();
    for (int i = 0; i < 3; ++i)
        items.push_back({"man" + std::to_string(i), "plate" + std::to_string(i), "icon" + std::to_string(i), "0"});
    // The names in the items are those of the textures added below; man1, plate1 and icon1
    // together make up the second man.
    ModeChapterStage s(chapterWith(Json::parse(R"([
            {"SetModeDataNames": {"selectCharaDataName": "who.selection_chara"}, "BG": "bg_room", "StartTalk": "[1]是誰？", "GameMode": "CharaSelect"}
        ])")),
                       {{"who", {{"heroineName", "heroine"}, {"upName", ""}, {"lowName", ""}, {"items", items}}}});
    shell_test::PackageBuilder pictures("advsprite100");
    // One channel leads in each colour, blue, red and green in turn, so a sampled pixel tells
    // which man is drawn.
    const eng::Color colours[] = {{0.35f, 0.55f, 0.95f, 1}, {0.95f, 0.45f, 0.35f, 1}, {0.40f, 0.85f, 0.50f, 1}};
    ASSERT_TRUE(pictures.writer().addTexture("heroine", figure("heroine", {0.95f, 0.65f, 0.75f, 1})));
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_TRUE(pictures.writer().addTexture("man" + n, figure("man" + n, colours[i])));
        ASSERT_TRUE(pictures.writer().addTexture("icon" + n, tile("icon" + n, colours[i])));
        ASSERT_TRUE(pictures.writer().addTexture("plate" + n, tile("plate" + n, {0.15f, 0.1f, 0.2f, 1}, 200, 50)));
    }
    // The pictures join the lookup before the chapter starts, so they are there when the mode asks
    // for them.
    s.lookup->add(pictures);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.start();
    ASSERT_TRUE(s.playUntilMode("CharaSelect"));
    auto* mode = static_cast<ModeCharaSelect*>(s.in->charaSelectModeObj.get());
    // The mode takes input only once canCtrl is set, some time after it has opened.
    ASSERT_TRUE(s.play({}, [&] { return mode->canCtrl; }));
    // Buttons count from 0, so this picks the second man, the red one.
    ASSERT_TRUE(s.press("chara_btn1"));
    // Leaves time for the picked man to appear before the picture is taken.
    s.step(40);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "investigation_culprit_selection");
    ASSERT_EQ(frame.width, 720);

    const Rgb heroine = pixelAt(frame, bounds(mode->heroineImg->object()).center());
    EXPECT_GT(heroine.r, heroine.b) << "the pink heroine on the left";
    const Rgb man = pixelAt(frame, bounds(mode->heroImg->object()).center());
    // Only the second man passes: his red is 0.95 to a green of 0.45, while the first has 0.35 to
    // 0.55 and the third 0.40 to 0.85.
    EXPECT_GT(man.r, man.g) << "the second man, red, on the right";
    const Rgb cursorOver = pixelAt(frame, bounds(*mode->cursor).center());
    EXPECT_GT(cursorOver.sum(), 200) << "the frame over the picked button";
    EXPECT_TRUE(mode->ConfirmBtn->activeInHierarchy());
}

TEST(ModeScreenshot, TheEvidenceBoxShowsItsGridTheCursorAndTheLargeView) {
    Json items = Json::array();
    const char* names[] = {"信", "鑰匙", "收據"};
    for (int i = 0; i < 3; ++i) {
        // One picture serves the list, the large view and the zoom, so the colour seen in any of
        // them tells the item.
        const std::string pic = "evi" + std::to_string(i);
        items.push_back({{"name", names[i]}, {"desc", ""}, {"hint", ""}, {"canSelect", 1}, {"getName", ""},
                         {"barName", ""}, {"boxListName", pic}, {"boxViewName", pic}, {"boxZoomName", pic},
                         {"jumpLabel", "a"}, {"penaltyScore", 0}});
    }
    ModeChapterStage s(chapterWith(Json::parse(R"([
            {"SetModeDataNames": {"eviDataName": "ev01.evidence"}, "BG": "bg_room", "StartTalk": "[1]證據？", "GameMode": "Evidence"},
            {"Label": "a", "EndEvent": 1}
        ])")),
                       {{"ev01", {{"title", "找出矛盾的證據"}, {"items", items}}}});
    shell_test::PackageBuilder pictures("advsprite100");
    // The second colour is gold, red 0.85 to blue 0.30. The third has more blue than red and would
    // fail the check on the large view.
    const eng::Color colours[] = {{0.95f, 0.90f, 0.75f, 1}, {0.85f, 0.75f, 0.30f, 1}, {0.70f, 0.85f, 0.95f, 1}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pictures.writer().addTexture("evi" + std::to_string(i), tile("evi" + std::to_string(i), colours[i], 96, 64)));
    s.lookup->add(pictures);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.start();
    ASSERT_TRUE(s.playUntilMode("Evidence"));
    auto* box = static_cast<ModeMurkleEvidence*>(s.in->eviMode.get());
    // The cell is given as text and counts from 0, so "1" is the second item, the key.
    box->MouseClick("1");
    s.step(3);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "investigation_evidence_box");
    ASSERT_EQ(frame.width, 720);

    EXPECT_GT(brightestIn(frame, bounds(box->title->object())).sum(), 600) << "the title";
    EXPECT_GT(brightestIn(frame, bounds(box->bigBoxName->object())).sum(), 600) << "the caption";
    const Rgb view = pixelAt(frame, bounds(box->bigBoxImage->object()).center());
    EXPECT_GT(view.r, view.b) << "the key's gold in the large view";
    // Samples two pixels in from the cursor's left edge at half its height, where the frame is
    // drawn, since its centre would show the cell instead.
    const Rgb rim = pixelAt(frame, {bounds(*box->cursor).x + 2, bounds(*box->cursor).center().y});
    EXPECT_GT(rim.r, 180) << "the cursor rims the second cell";
}
