// The room search drawn headless at 720 x 1280. With MURKLE_SCREENSHOT_DIR
// set each picture is also written there, for a person to look at.

#include "tests/investigation/SearchRoomFixture.h"
#include "tests/support/Screenshot.h"

namespace room_test {
namespace {

using story_test::Json;
using testing_support::near;
using testing_support::pixelAt;
using testing_support::rgbOf;
using testing_support::Rgb;

// Draws the room headless and compares single pixels of the result with the colours of the parts,
// items and views. A test brings the stage to a state, calls shot() to advance one frame and read
// the picture, then samples it at fixed points or at the middle of an object's bounds. Screen
// points and world bounds are used interchangeably, which holds because the picture is 720 x 1280
// like the screen.
struct SearchRoomScreenshot : ::testing::Test {
    RoomStage s{{{"10001001", roomChapter()}, {"room", study()}}};
    // Has to stay declared after the stage: members are initialised in order of declaration, and
    // this one needs the stage's engine.
    eng::Renderer& renderer = testing_support::openHeadless(s.engine());

    // The step makes the drawn picture show the current state, so each shot moves a running
    // animation on by one frame.
    eng::Texture shot(const std::string& name) {
        s.step();
        eng::Texture frame = testing_support::readScreenshot(renderer, name);
        EXPECT_EQ(frame.width, 720);
        EXPECT_EQ(frame.height, 1280);
        return frame;
    }
    eng::Rect bounds(const Object* o) { return o->getComponent<eng::RectTransform>()->worldBounds(); }
    Vec2 middleOf(const Object* o) { return RoomStage::centreOf(o); }
};

TEST_F(SearchRoomScreenshot, TheStartBannerThenThePartWithItsArrowsAndItemBar) {
    s.start(10001001);
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(s.control("startUI")); }));
    const eng::Texture banner = shot("search_room_start_banner");
    EXPECT_TRUE(near(pixelAt(banner, {40, 400}), rgbOf(kDeskColor), 6)) << "the desk fills the screen";
    // In a check for difference the wide tolerance is the strict one: the colour must be clearly
    // off the desk's, not just slightly shaded.
    EXPECT_FALSE(near(pixelAt(banner, middleOf(s.control("startUI")->findChild("banner"))), rgbOf(kDeskColor), 30))
        << "the banner across it";

    ASSERT_TRUE(s.pumpUntil([&] { return s.room().canControl; }));
    s.tap(s.obj("drawer"));
    ASSERT_TRUE(s.closeTalk());
    ASSERT_TRUE(s.waitItemGet());
    s.step(30);
    const eng::Texture part = shot("search_room_part");
    EXPECT_FALSE(near(pixelAt(part, middleOf(s.control("arrowRight")->findChild("mark"))), rgbOf(kDeskColor), 30))
        << "the right arrow";
    EXPECT_FALSE(near(pixelAt(part, middleOf(s.control("arrowDown")->findChild("mark"))), rgbOf(kDeskColor), 30))
        << "the down arrow";
    // The hidden arrow still has its bounds, so its place can be sampled and must show bare desk.
    EXPECT_TRUE(near(pixelAt(part, middleOf(s.control("arrowLeft"))), rgbOf(kDeskColor), 6)) << "no way left";
    // The bar's first slot shows the key's icon, the second the empty slot.
    const Object* content = s.control("contentItem");
    // One slot for each of the two items the room can give, filled or not; the checks on both
    // children depend on this.
    ASSERT_EQ(content->childCount(), 2u);
    EXPECT_TRUE(near(pixelAt(part, middleOf(content->child(0))), {242, 204, 51}, 8)) << "the key's icon";
    EXPECT_LT(pixelAt(part, middleOf(content->child(1))).sum(), 300) << "the dim empty slot";
    EXPECT_TRUE(near(pixelAt(part, middleOf(s.obj("lamp"))), {242, 242, 179}, 6)) << "the lamp on the desk";
}

TEST_F(SearchRoomScreenshot, ATalkWithAStandInTheMessageWindow) {
    ASSERT_TRUE(s.openRoom());
    s.tap(s.obj("drawer"));
    // Waits until the text is typed out, so that both the picture and the string compared below
    // are complete.
    ASSERT_TRUE(s.pumpUntil([&] { return s.talking() && !s.room().gameMessage->isBusy(); }));
    const eng::Texture frame = shot("search_room_talk");
    EXPECT_EQ(s.talkText(), "抽屜裡有一把鑰匙。");
    // The stand stands in the middle of the screen, above the window.
    EXPECT_TRUE(near(pixelAt(frame, {360, 700}), {59, 89, 153}, 8)) << "the stand";
    const eng::Rect window = bounds(&s.room().gameMessage->object());
    // Samples the middle of the window, wherever its layout puts it.
    EXPECT_FALSE(near(pixelAt(frame, {window.x + window.w / 2, window.y + window.h / 2}), rgbOf(kDeskColor), 20))
        << "the window over the room";
}

TEST_F(SearchRoomScreenshot, TheHelpViewAndThePictureView) {
    ASSERT_TRUE(s.openRoom());
    s.tap("btnHelp");
    const eng::Texture help = shot("search_room_help");
    EXPECT_TRUE(near(pixelAt(help, {360, 640}), {242, 235, 217}, 6)) << "the first help page";
    s.tap("helpUI");
    // The study has two help pages: the first tap turns the page and the second closes the view.
    s.tap("helpUI");
    // An open help view would take the tap meant for the lamp, so the test stops here if it is
    // still up.
    ASSERT_FALSE(s.shown(s.control("helpUI")));

    s.tap(s.obj("lamp"));
    const eng::Texture picture = shot("search_room_picture");
    EXPECT_TRUE(near(pixelAt(picture, {360, 680}), {204, 77, 128}, 6)) << "the photo";
    // The point lies in the margin left of the photo. Only the sum of the channels is compared,
    // since the shade darkens the desk by an amount the test leaves open.
    EXPECT_LT(pixelAt(picture, {20, 640}).sum(), rgbOf(kDeskColor).sum()) << "the room shaded behind it";
}

TEST_F(SearchRoomScreenshot, FramesMidSlideAndMidPop) {
    ASSERT_TRUE(s.openRoom());
    s.tap("arrowRight");
    // The press takes the first step, these frames three more and the shot a fifth, so the shelf
    // has covered half its way.
    s.step(3);
    // Half way through its ten steps the shelf has come in from the right.
    const eng::Texture slide = shot("search_room_mid_slide");
    const float edge = s.obj("shelf")->getComponent<eng::RectTransform>()->worldBounds().x;
    // The two points lie 40 to either side of the shelf's left edge, read after the shot and so
    // matching the drawn frame.
    EXPECT_TRUE(near(pixelAt(slide, {edge - 40, 900}), rgbOf(kDeskColor), 6)) << "the desk leaving to the left";
    EXPECT_TRUE(near(pixelAt(slide, {edge + 40, 900}), rgbOf(kShelfColor), 6)) << "the shelf coming in";
    // A move is ignored without control, so the next arrow has to wait for the end of this one.
    ASSERT_TRUE(s.pumpUntil([&] { return s.room().canControl; }));
    s.tap("arrowLeft");
    ASSERT_TRUE(s.pumpUntil([&] { return s.room().canControl; }));

    s.tap("arrowDown");
    // With the press and the shot this comes to about ten growing steps, a scale near 0.85 of the
    // full 1.5. The hall then covers the middle but leaves the desk visible at x 20.
    s.step(8);
    const eng::Texture pop = shot("search_room_mid_pop");
    const eng::Rect hall = bounds(s.obj("hall"));
    EXPECT_LT(hall.w, 700) << "the hall is still growing";
    EXPECT_TRUE(near(pixelAt(pop, {360, 640}), rgbOf(kHallColor), 6)) << "the hall in the middle";
    EXPECT_TRUE(near(pixelAt(pop, {20, 1000}), rgbOf(kDeskColor), 6)) << "the desk around it";
}

}  // namespace
}  // namespace room_test
