// The chat drawn headless at 720 x 1280. With MURKLE_SCREENSHOT_DIR set each
// picture is also written there, for a person to look at.

#include "tests/investigation/TalkTimeFixture.h"
#include "tests/support/Screenshot.h"

namespace chat_test {
namespace {

using testing_support::near;
using testing_support::pixelAt;
using testing_support::rgbOf;

// Every kind of bubble, from both sides, read in review.
Json everyBubble() {
    // The tests pick bubbles by their place in this list: 0 and 1 are the texts of the two sides,
    // 2 the photo, 3 the heroine's sticker and 4 the closing line. An empty charaName marks the
    // heroine. The sticker's readWait of 999 makes it the one message without a read mark, so a
    // change of order or of that number breaks the checks on the chat's picture.
    return Json::parse(R"({"charaList": [
      {"charaName": "林以辰", "charaIcon": "chara_lin_icon", "unreadCount": 0, "sortNum": 1, "messagesRaw": [
        {"charaName": "林以辰", "time": "22:10", "msg": "昨晚的簡訊不是我傳的。", "readWait": 2},
        {"charaName": "", "time": "22:11", "msg": "那會是誰？妳有看到傳訊息的人嗎？還是只有號碼？", "readWait": 2},
        {"charaName": "林以辰", "time": "22:12", "photoThumName": "chat_photo_thum", "photoName": "chat_photo", "readWait": 2},
        {"charaName": "", "time": "22:13", "stampName": "stamp_shh", "readWait": 999},
        {"charaName": "林以辰", "time": "22:14", "msg": "別擔心。", "readWait": 2}
      ]}]})");
}

// Holds the stage and the renderer opened on its engine. A test calls open first, because the
// other steps go through both pointers without a check.
struct TalkTimeScreenshot : ::testing::Test {
    std::unique_ptr<ChatStage> s;
    // Not owned: it comes from opening the stage's engine headless, so it is of use only while s
    // holds that stage.
    eng::Renderer* renderer = nullptr;

    void open(const std::map<std::string, Json>& files) {
        s = std::make_unique<ChatStage>(files);
        renderer = &testing_support::openHeadless(s->engine(), eng::Renderer::Drawing::WhenRead);
    }
    // Steps one frame before reading, so the picture shows the state the test has just reached.
    // The size check pins the 720 x 1280 space in which the pixel positions of the tests are
    // given.
    eng::Texture shot(const std::string& name) {
        s->step();
        eng::Texture frame = testing_support::readScreenshot(*renderer, name);
        EXPECT_EQ(frame.width, 720);
        EXPECT_EQ(frame.height, 1280);
        return frame;
    }
    static eng::Vec2 middle(const Object* o) {
        const eng::Rect b = o->getComponent<eng::RectTransform>()->worldBounds();
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    // Allows one unit of rounding on each side, so the bounds may reach from -1 to 721 across and
    // from -1 to 1281 in height.
    static bool onScreen(const Object* o) {
        const eng::Rect b = o->getComponent<eng::RectTransform>()->worldBounds();
        return b.x >= -1 && b.y >= -1 && b.x + b.w <= 721 && b.y + b.h <= 1281;
    }
};

TEST_F(TalkTimeScreenshot, TheFriendListWithUnreadMarks) {
    open({{"10001002", sampleEventFile("10001002")}, {"ep1_chat", sampleEventFile("ep1_chat")}});
    ASSERT_TRUE(s->openChat(10001002));
    const eng::Texture list = shot("talktime_friend_list");
    ModeMurkleTalkTime& chat = s->chat();
    const Object* mark = chat.rows()[0]->unreadMark.get();
    EXPECT_TRUE(onScreen(mark));
    // The sample lies 20 units above the mark's centre, away from whatever is drawn in the middle
    // of it. The last argument is how far the colour may differ.
    EXPECT_TRUE(near(pixelAt(list, middle(mark) + eng::Vec2{0, 20}), {230, 56, 64}, 20)) << "the red unread mark";
    EXPECT_TRUE(near(pixelAt(list, middle(&chat.rows()[0]->charaIcon->object())), rgbOf(kLinColor), 40)) << "the partner's icon";
    EXPECT_TRUE(onScreen(&chat.rows()[2]->object()));
}

TEST_F(TalkTimeScreenshot, AChatWithBubblesOfBothSides) {
    open({{"10001001", chatReviewChapter()}, {"chat", everyBubble()}});
    ASSERT_TRUE(s->openReview());
    ASSERT_TRUE(s->openRow(0));
    // Lets 20 more frames pass after the page change, so the picture and the positions below are
    // those of a chat at rest.
    s->step(20);
    const eng::Texture frame = shot("talktime_chat");
    // The chat opens at its end: the last bubble stands above the input bar.
    const eng::Rect last = s->bubble(0, 4)->msgBlock->getComponent<eng::RectTransform>()->worldBounds();
    // y grows upwards, so last.y is the lower edge of the box. It may lie from 209 up to, but not
    // including, 270: not under the bar and not far above it.
    EXPECT_GE(last.y, 110 + 100 - 1);
    EXPECT_LT(last.y, 110 + 100 + 60);
    // An empty spot of the chat page, compared more strictly than the pictures below (4 instead of
    // 20), so that even a faint trace of the list would fail.
    EXPECT_TRUE(near(pixelAt(frame, {600, 1020}), rgbOf({0.93f, 0.94f, 0.96f, 1}), 4)) << "nothing of the list shows through";
    // Starts at 1 because each bubble is compared with the one before it. A later message stands
    // lower, so its upper edge, b.y + b.h, may pass the lower edge of the earlier one by one unit
    // at most.
    for (size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const eng::Rect b = s->bubble(0, i)->object().getComponent<eng::RectTransform>()->worldBounds();
        {
            const eng::Rect above = s->bubble(0, i - 1)->object().getComponent<eng::RectTransform>()->worldBounds();
            EXPECT_LE(b.y + b.h, above.y + 1) << "bubbles stack without overlapping";
        }
    }
    // The partner's text box on the left is white, the heroine's on the right pink.
    const Object* partnerBox = s->bubble(0, 0)->msgBlock->findChild("msgbox");
    const Object* heroineBox = s->bubble(0, 1)->msgBlock->findChild("msgbox");
    // 360 is half the screen's width, so the two boxes are told apart by the half their centres
    // lie in.
    EXPECT_LT(middle(partnerBox).x, 360);
    EXPECT_GT(middle(heroineBox).x, 360);
    EXPECT_TRUE(near(pixelAt(frame, middle(s->bubble(0, 2)->photoBlock.get())), rgbOf(kPhotoColor), 20)) << "the photo";
    EXPECT_TRUE(near(pixelAt(frame, middle(s->bubble(0, 3)->stampBlock.get())), rgbOf(kStampColor), 20)) << "the sticker";
    EXPECT_TRUE(onScreen(s->bubble(0, 2)->readed.get()));
    EXPECT_FALSE(s->bubble(0, 3)->readed->activeSelf());
    // The time label stands beside the photo, which it takes its height from.
    const eng::Rect photo = s->bubble(0, 2)->photoBlock->getComponent<eng::RectTransform>()->worldBounds();
    const eng::Rect time = s->bubble(0, 2)->timeBlock->getComponent<eng::RectTransform>()->worldBounds();
    EXPECT_NEAR(time.h, photo.h, 0.5f);
    EXPECT_NEAR(time.x, photo.x, 0.5f);
}

TEST_F(TalkTimeScreenshot, ThePhotoScreen) {
    open({{"10001002", sampleEventFile("10001002")}, {"ep1_chat", sampleEventFile("ep1_chat")}});
    ASSERT_TRUE(s->openChat(10001002));
    ASSERT_TRUE(s->openRow(0));
    // The photo's message is still unread when the chat opens and its bubble comes only after a
    // wait. Opening the photo earlier would fail for want of a bubble to tap.
    ASSERT_TRUE(s->pumpUntil([&] { return s->bubbleShown(0, 2); }));
    s->step(20);
    // Nothing is sampled from this picture. It is taken for its size check and for the copy that
    // can be written out.
    const eng::Texture chat = shot("talktime_chat_in_play");
    ASSERT_TRUE(s->openPhotoOf(0, 2));
    const eng::Texture photo = shot("talktime_photo");
    EXPECT_TRUE(near(pixelAt(photo, middle(&s->chat().photoImg->object())), rgbOf(kPhotoColor), 20)) << "the photo";
    EXPECT_TRUE(onScreen(s->chat().backBtn.get()));
    (void)chat;
    // The photo's monologue, then its capture control below the photo.
    ASSERT_TRUE(s->endMonologue());
    // The capture control is one of the photo's events and follows the monologue, so the monologue
    // has to be ended before this wait can succeed.
    ASSERT_TRUE(s->pumpUntil([&] { return s->shown(s->control("talktime_photo_shot")); }));
    const eng::Texture capture = shot("talktime_photo_capture");
    const eng::Rect picture = s->chat().photoImg->object().getComponent<eng::RectTransform>()->worldBounds();
    const Object* button = s->control("talktime_photo_shot");
    EXPECT_TRUE(onScreen(button));
    // With y growing upwards, the button's upper edge must not pass the photo's lower edge by more
    // than one unit.
    EXPECT_LE(button->getComponent<eng::RectTransform>()->worldBounds().y + button->getComponent<eng::RectTransform>()->worldBounds().h,
              picture.y + 1)
        << "the capture control stands below the photo";
    EXPECT_TRUE(near(pixelAt(capture, middle(button)), rgbOf({0.93f, 0.47f, 0.66f, 1}), 30)) << "and shows";
}

}  // namespace
}  // namespace chat_test
