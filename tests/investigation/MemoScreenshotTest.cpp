// The memo drawn headless at 720 x 1280 over a chapter's stage. With
// MURKLE_SCREENSHOT_DIR set the picture is also written there, for a person
// to look at.

#include <gtest/gtest.h>

#include "engine/assets/AssetPackageWriter.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/Text.h"
#include "tests/investigation/MemoFixture.h"
#include "tests/support/Screenshot.h"

using namespace investigation_test;
using testing_support::brightestIn;
using testing_support::pixelAt;
using testing_support::Rgb;

namespace {

// The object must carry a RectTransform. In the checks below y is the lower edge and y + h the
// upper one.
eng::Rect bounds(const eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

// Three name plates one above the other, each a colour with a light rim.
std::vector<uint8_t> namePlates() {
    // Of the three, the middle colour alone has more red than blue (0.95 against 0.35), which lets
    // one pixel tell the second plate from the others.
    const eng::Color colours[] = {{0.35f, 0.55f, 0.95f, 1}, {0.95f, 0.45f, 0.35f, 1}, {0.40f, 0.85f, 0.50f, 1}};
    eng::Texture t(240, 144, "noteName");
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // Each plate is 48 rows high: y = 50 is row 2 of the second plate and so part of its
            // rim, while y = 60 is row 12 and takes the plate's colour away from the sides.
            const int row = y % 48;
            const bool rim = x < 3 || x >= t.width - 3 || row < 3 || row >= 45;
            t.setPixel(x, y, rim ? eng::Color{1, 1, 1, 1} : colours[y / 48]);
        }
    return eng::encodePng(t);
}

}  // namespace

// The checks use places and brightness rather than a stored picture, so a small change in how
// glyphs are drawn does not fail them. A sum over 600 means the three channels average more than
// 200, which takes light text or a light control in that area.
TEST(MemoScreenshot, TheMemoShowsItsEntriesWithOneOpenAndTheCloseControl) {
    const Json memo = Json::parse(R"([
        {"note_nameImg": "note_lin.png", "note_log": ["咖啡店的常客，總是坐在靠窗的位置。",
            "那晚他說自己[ff6fa8]最後才走[-]，但店員記得他十點就結帳了。",
            "他對[USER_FIRST_NAME]說話時，一直避開我的眼睛。"]},
        {"note_nameImg": "note_zhou.png", "note_log": ["林以辰的大學同學，在附近的事務所上班。",
            "他說自己先走了，可是收據上的時間是[ff6fa8]十一點半[-]。"]},
        {"note_nameImg": "note_chen.png", "note_log": ["店裡的新面孔，自稱是來找朋友的。",
            "口袋裡那封沒寄出的信，收件人是林以辰。"]}
    ])");
    MemoStage s({{"memo01", memo}});
    // The stage has already added a "noteName" atlas with "lin" and "zhou". The memo here asks for
    // the note_ names, so it needs this one, which carries real pixels, and it has to be in place
    // before the memo is made.
    shell_test::PackageBuilder atlas("spriteatlas");
    ASSERT_TRUE(atlas.writer().addSpriteAtlas("noteName", namePlates(),
                                              {{"note_lin", 0, 0, 240, 48}, {"note_zhou", 0, 48, 240, 48},
                                               {"note_chen", 0, 96, 240, 48}}));
    s.lookup->add(atlas);
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());
    s.toTheMemo();
    s.footer().OpenMemo();
    s.step(2);
    ASSERT_TRUE(s.memoShown());
    // Opening the middle entry leaves a closed one above it, so both states can be measured in one
    // frame.
    ASSERT_TRUE(s.tapEntry(1));
    s.settleMemo();
    s.step(2);
    const eng::Texture frame = testing_support::readScreenshot(renderer, "investigation_memo");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);

    note_Controller& view = *s.view();
    const eng::Object& heading = *view.object().findDescendant("heading");
    EXPECT_GT(brightestIn(frame, bounds(heading)).sum(), 600) << "the heading is drawn";
    // The centre lies inside the rim, so the pixel shows the plate's own colour. The blue and the
    // green plate both have less red than blue and would fail.
    const Rgb plate = pixelAt(frame, bounds(s.item(1).Name->object()).center());
    EXPECT_GT(plate.r, plate.b) << "the second man's red plate";
    const eng::Rect notes = bounds(s.item(1).Content->object());
    EXPECT_GT(brightestIn(frame, notes).sum(), 600) << "the open entry's notes";
    EXPECT_GT(notes.h, 60) << "two lines at least";
    // A closed entry keeps its notes laid out beneath its head and hides them by clipping, so
    // their upper edge must not rise above the entry's lower edge. The 81 is the closed height of
    // 80 with one unit to spare.
    const eng::Rect closed = bounds(s.item(0).Content->object());
    const eng::Rect firstEntry = bounds(s.item(0).object());
    EXPECT_LE(firstEntry.h, 81) << "the first entry stays closed";
    EXPECT_LE(closed.y + closed.h, firstEntry.y) << "its notes lie below its clipped bottom";
    const eng::Rect close = bounds(*view.object().findDescendant(note_Controller::kCloseControl));
    EXPECT_GT(brightestIn(frame, close).sum(), 600) << "the close control";
    EXPECT_GE(close.y, 0) << "on the screen";
    const eng::Rect list = bounds(*view.object().findDescendant("noteView"));
    EXPECT_LE(list.y + list.h, bounds(heading).y + 1) << "the list starts below the heading";
    EXPECT_GE(list.y, close.y + close.h) << "and ends above the close control";
}
