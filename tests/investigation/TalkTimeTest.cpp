// The chat played in a chapter against the stand-in, frame by frame as a
// player would: the scripted messages with their waits, events and photo,
// the heroine's lines, the completion, the exits and the footer's review.

#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "shell/AndroidBackManager.h"
#include "shell/popUP_setting.h"
#include "tests/investigation/TalkTimeFixture.h"

namespace chat_test {
namespace {

// One scripted partner whose first message is read and whose messages
// `script` follow it.
Json onePartner(Json script, const std::string& name = "林以辰") {
    // The read message takes index 0, so the first message of a test's script is index 1 and the
    // second index 2. The unread count stays 1 however long the script is.
    Json messages = Json::array({{{"charaName", name}, {"msg", "早安。"}, {"time", "08:00"}, {"readWait", 2}, {"readFlag", true}}});
    // script is this function's own copy, so its messages can be moved out without touching the
    // caller's.
    for (Json& m : script) messages.push_back(std::move(m));
    return {{"charaList", {{{"charaName", name}, {"charaIcon", "chara_lin_icon"}, {"unreadCount", 1}, {"actionFlag", true},
                            {"sortNum", 1}, {"messagesRaw", messages}}}}};
}

// A tap on the monologue's own text hurries its typing; once the text is out
// the next tap on it ends the monologue, as a tap beside the text does.
TEST(TalkTime, ATapOnTheMonologuesTextFinishesItsTypingAndTheNextEndsIt) {
    // The sample chat is used because its photo brings a monologue. The test goes through the
    // engine's input at the text's own place, whereas the fixture's endMonologue clicks the mask's
    // button directly.
    ChatStage s({{"10001002", sampleEventFile("10001002")}, {"ep1_chat", sampleEventFile("ep1_chat")}});
    ASSERT_TRUE(s.openChat(10001002));
    ModeMurkleTalkTime& chat = s.chat();
    ASSERT_TRUE(s.openRow(0));
    ASSERT_TRUE(s.pumpUntil([&] { return s.bubbleShown(0, 2); }));
    ASSERT_TRUE(s.openPhotoOf(0, 2));
    ASSERT_TRUE(s.pumpUntil([&] { return chat.isOSActive(); }));
    // A precondition of the test: had the text already been written out, the first tap would end
    // the monologue instead of hurrying it.
    ASSERT_TRUE(chat.gameMessage->isBusy()) << "the monologue is still being typed";
    const eng::Rect box = chat.gameMessage->object().getComponent<eng::RectTransform>()->worldBounds();
    const eng::Vec2 onText{box.x + box.w / 2, box.y + box.h / 2};
    eng::Input& input = s.engine().service<eng::Input>();
    // Press and release fall in different frames, so the engine handles each of them in a step of
    // its own, as with a real finger.
    auto tapText = [&] {
        input.pointerDown(onText);
        s.step();
        input.pointerUp(onText);
        s.step();
    };
    tapText();
    // Only five frames are allowed, so that the rest of the text has to come from the tap and not
    // from typing on at its usual pace.
    ASSERT_TRUE(s.pumpUntil([&] { return !chat.gameMessage->isBusy(); }, 5)) << "the tap wrote the rest out";
    EXPECT_TRUE(chat.isOSActive()) << "the tap that finished the typing does not also end the monologue";
    tapText();
    EXPECT_FALSE(chat.isOSActive());
}

// Plays one chat from the list to the next story block. The steps build on each other: the first
// partner is finished before the second is opened, and the photo has to be opened and closed again
// before its message counts as read.
TEST(TalkTime, TheSampleChatsPlayToTheirEndAndTheChapterGoesOn) {
    ChatStage s({{"10001002", sampleEventFile("10001002")}, {"ep1_chat", sampleEventFile("ep1_chat")}});
    ASSERT_TRUE(s.openChat(10001002));
    ModeMurkleTalkTime& chat = s.chat();
    EXPECT_EQ(s.played().back(), "music bgm22");
    EXPECT_EQ(s.header(), "好友 3 人");
    // The total falls from 3 to 1 once the first partner is done, which leaves just the 1 shown on
    // the second row.
    EXPECT_EQ(s.total(), "(3)");
    EXPECT_TRUE(chat.btnExit->interactable) << "an episode's chat can be left";
    ASSERT_EQ(chat.rows().size(), 3u);
    EXPECT_TRUE(chat.rows()[0]->unreadMark->activeSelf());
    EXPECT_EQ(chat.rows()[1]->unreadCountText->text, "1");
    EXPECT_FALSE(chat.rows()[2]->unreadMark->activeSelf());
    EXPECT_TRUE(s.shown(chat.footer.get()));

    // The first partner: the read messages stand, the script starts.
    ASSERT_TRUE(s.openRow(0));
    EXPECT_EQ(s.header(), "林以辰");
    EXPECT_FALSE(s.shown(chat.backBtn.get())) << "no way back while the script runs";
    EXPECT_TRUE(s.bubbleShown(0, 0) && s.readMark(0, 0));
    EXPECT_TRUE(s.bubbleShown(0, 1));
    EXPECT_FALSE(s.bubbleShown(0, 2)) << "the unread message waits for its send";
    // A second row's tap while a chat is open does nothing.
    chat.OpenCharaChat(chat.rows()[1].get());
    EXPECT_EQ(chat.onWorkingChara.get(), chat.rows()[0].get());
    ASSERT_TRUE(s.pumpUntil([&] { return s.bubbleShown(0, 2); }));

    // The photo's events wait until the photo opens, and a second more.
    s.pumpUntil([] { return false; }, 120);
    EXPECT_FALSE(chat.isOSActive());
    EXPECT_FALSE(s.shown(chat.osScreen.get()));
    // The message's events are still waiting for the photo here. Going back now would leave the
    // chat with the script halfway, so the step has to stay at kChat.
    chat.BackStep();
    EXPECT_EQ(chat.step, ModeMurkleTalkTime::kChat) << "back is ignored while the message holds events";
    ASSERT_TRUE(s.openPhotoOf(0, 2));
    // Half a second, which is still inside the second that the events wait after the photo has
    // opened.
    s.step(30);
    EXPECT_FALSE(s.shown(chat.osScreen.get()));
    ASSERT_TRUE(s.endMonologue());
    // The capture comes with the photo open: its own control.
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(chat.photoSrcBtn.get()); }));
    EXPECT_FALSE(s.shown(chat.commonSrcBtn.get()));
    ASSERT_TRUE(s.press("talktime_photo_shot"));
    ASSERT_TRUE(s.waitItemGet());
    // The list ran out with the photo open: the message waits for it to close.
    ASSERT_TRUE(s.pumpUntil([&] { return chat.actionMsgData == nullptr; }));
    EXPECT_FALSE(s.msg(0, 2).readFlag);
    // The same call that was ignored earlier now closes the photo, because no message is being
    // worked on any more.
    chat.BackStep();
    ASSERT_TRUE(s.pumpUntil([&] { return chat.step == ModeMurkleTalkTime::kChat && !s.shown(chat.photoScreen.get()); }));
    // It runs again from its send wait, its bubble the last of the chat, then completes.
    ASSERT_TRUE(s.pumpUntil([&] { return s.msg(0, 2).readFlag; }));
    EXPECT_TRUE(s.readMark(0, 2));
    Object& holder = s.bubble(0, 2)->object();
    EXPECT_LT(holder.siblingIndex(), holder.parent()->childCount());

    // The heroine's line is typed into the input box and waits for Send.
    ASSERT_TRUE(s.pumpUntil([&] { return chat.canSendMsg; }));
    EXPECT_EQ(chat.msgInput->text.find("謝謝") != std::string::npos, true);
    EXPECT_FALSE(s.bubbleShown(0, 3));
    ASSERT_TRUE(s.press("talktime_send"));
    EXPECT_EQ(chat.msgInput->text, "");
    ASSERT_TRUE(s.pumpUntil([&] { return s.bubbleShown(0, 3); }));
    // The partner is done: the completion, then the list again.
    ASSERT_TRUE(s.pumpUntil([&] { return s.shown(chat.compAnimePrefab.get()); }));
    // Waits for the step and for the screen to be free, because the page change is still running
    // when the step alone has been reached.
    ASSERT_TRUE(s.pumpUntil([&] { return chat.step == ModeMurkleTalkTime::kList && !s.screen().isBusy(); }));
    EXPECT_EQ(s.header(), "好友 3 人");
    EXPECT_FALSE(chat.rows()[0]->unreadMark->activeSelf());
    EXPECT_EQ(s.total(), "(1)");
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty());

    // The second partner: a read wait of -3 leaves no read mark, the sticker's banner ends the script.
    ASSERT_TRUE(s.openRow(1));
    ASSERT_TRUE(s.pumpUntil([&] { return s.msg(1, 0).readFlag; }));
    EXPECT_FALSE(s.readMark(1, 0));
    ASSERT_TRUE(s.pumpUntil([&] { return s.msg(1, 1).readFlag; }));
    EXPECT_FALSE(s.readMark(1, 1));
    // The wait asks for typed text besides the mode, so the story has really gone on to its next
    // line and has not merely left the chat.
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->gameMode == GameInterpreter::kAdvMode && !s.typed().empty(); }));
    EXPECT_FALSE(s.chatShown());
    EXPECT_EQ(s.in->scenarioBlockIndex, 3) << "the block after the chat";
    EXPECT_FALSE(s.in->isPause());
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty()) << "the chat reports nothing";
}

TEST(TalkTime, ReadWaitsAndReadMarks) {
    // The number stands for more than a time. A positive value is a wait in seconds that ends with
    // a read mark, a negative one waits as long as its amount without a mark, and 999 is a special
    // value: one second and no mark.
    struct Case {
        int readWait;
        double seconds;
        bool mark;
    };
    // Each case gets a stage of its own, so no read flag or opened chat is carried over to the
    // next one.
    for (const Case c : {Case{2, 2, true}, Case{-3, 3, false}, Case{999, 1, false}}) {
        SCOPED_TRACE(c.readWait);
        ChatStage s({{"10001001", chatChapter()},
                     {"chat", onePartner(Json::array({{{"charaName", "林以辰"}, {"msg", "在嗎？"}, {"readWait", c.readWait}}}))}});
        ASSERT_TRUE(s.openChat());
        ASSERT_TRUE(s.openRow(0));
        ASSERT_TRUE(s.pumpUntil([&] { return s.bubbleShown(0, 1); }));
        // Counting starts when the bubble appears, so the wait before it is left out. At 60 frames
        // a second the cases should take about 120, 180 and 60 frames, and the tolerance of 0.1 s
        // is 6 frames.
        int frames = 0;
        ASSERT_TRUE(s.pumpUntil([&] {
            ++frames;
            return s.msg(0, 1).readFlag;
        }));
        EXPECT_NEAR(frames / 60.0, c.seconds, 0.1);
        EXPECT_EQ(s.readMark(0, 1), c.mark);
    }
}

TEST(TalkTime, AHeroineStickerNeedsNoSendAndAMessageWithEventsHasNoReadWait) {
    // Index 1 is the heroine's sticker and index 2 the partner's line with an event. The sticker
    // comes first, so the second message is reached only if the sticker goes out without Send.
    ChatStage s({{"10001001", chatChapter()},
                 {"chat", onePartner(Json::array({{{"charaName", ""}, {"stampName", "stamp_shh"}, {"readWait", 5}},
                                                  {{"charaName", "林以辰"}, {"msg", "……"}, {"readWait", 30},
                                                   {"eventSetRaw", {{{"type", 1}, {"note", "MEMO"}}}}}}))}});
    ASSERT_TRUE(s.openChat());
    ASSERT_TRUE(s.openRow(0));
    ASSERT_TRUE(s.pumpUntil([&] { return s.bubbleShown(0, 1); }));
    EXPECT_FALSE(s.chat().canSendMsg);
    EXPECT_TRUE(s.shown(s.bubble(0, 1)->stampBlock.get()));
    EXPECT_FALSE(s.shown(s.bubble(0, 1)->msgBlock.get()));
    // The banner holds its event for half a second; the message completes then, not 30 s later.
    int frames = 0;
    ASSERT_TRUE(s.pumpUntil([&] {
        ++frames;
        return s.msg(0, 2).readFlag;
    }));
    // 360 frames are six seconds. That leaves room for the sticker's read wait of 5 and the
    // banner's half second, but is far short of the 1800 frames that a read wait of 30 would take.
    EXPECT_LT(frames, 6 * 60);
    // The one child shows that the message's event did run and made a single banner, so the quick
    // completion did not come from skipping it.
    EXPECT_EQ(s.chat().noteRoot->childCount(), 1u);
}

TEST(TalkTime, TheExitAsksAndGoesHomeAndThePrologueHasNoExit) {
    {
        // This stage lives in its own block, so it is gone before the prologue's stage is built.
        ChatStage s({{"10001001", chatChapter()}, {"chat", onePartner(Json::array({{{"charaName", "林以辰"}, {"msg", "a"}}}))}});
        ASSERT_TRUE(s.openChat());
        ASSERT_TRUE(s.press("talktime_exit"));
        ASSERT_TRUE(s.question());
        const auto* dialog = s.question()->getComponent<popUP_setting>();
        ASSERT_TRUE(dialog && dialog->content);
        EXPECT_EQ(dialog->content->text, ModeMurkleTalkTime::kExitQuestion);
        // Declining closes the question and leaves the chat as it was, which lets the same stage
        // ask again through the back key.
        ASSERT_TRUE(s.pressQuestionButton("KeepGoing"));
        EXPECT_TRUE(s.chatShown());
        EXPECT_FALSE(s.question());
        // The back key presses the exit control.
        s.step();
        AndroidBackManager::instance()->ApplyClose();
        ASSERT_TRUE(s.question());
        EXPECT_EQ(s.question()->getComponent<popUP_setting>()->content->text, ModeMurkleTalkTime::kExitQuestion);
        ASSERT_TRUE(s.pressQuestionButton("GoMyPage"));
        s.step();
        EXPECT_FALSE(s.chatShown());
        EXPECT_EQ(s.homeVisits(), 1);
        ASSERT_TRUE(s.settle());
        // Checked after settle, so that a request sent on the way home would have been noticed.
        // Leaving the chat must not count as finishing the story.
        EXPECT_TRUE(s.requests("StoryFinish").empty());
    }
    {
        ChatStage s({{"10000902", chatChapter()}, {"chat", onePartner(Json::array({{{"charaName", "林以辰"}, {"msg", "a"}}}))}});
        // The stage logs in a player who is past the prologue, so the progress is put back to 0
        // before the chapter starts.
        s.player([](standin::Player& p) {
            p.userData["tutorialProgress"] = 0;
            return 0;
        });
        ASSERT_TRUE(s.openChat(10000902));
        EXPECT_FALSE(s.chat().btnExit->interactable);
        s.step();
        // The back key works through the exit control, so with that control disabled it must have
        // no effect. The step after it gives a question the chance to appear before the test
        // denies it.
        AndroidBackManager::instance()->ApplyClose();
        s.step();
        EXPECT_FALSE(s.question()) << "the back key asks nothing in the prologue";
        EXPECT_TRUE(s.chatShown());
        EXPECT_EQ(s.homeVisits(), 0);
    }
}

TEST(TalkTime, TheFootersReviewShowsEveryMessageAndStartsNothing) {
    // With the read message in front, the chat holds one message for each outcome: index 0 has a
    // mark, index 1 has none because of its 999, and index 2 is a heroine's line that would need
    // Send in play.
    Json file = onePartner(Json::array({{{"charaName", "林以辰"}, {"msg", "a"}, {"readWait", 999}},
                                        {{"charaName", ""}, {"msg", "b"}, {"readWait", 2}}}));
    ChatStage s({{"10001001", chatReviewChapter()}, {"chat", file}});
    // The chapter has no block in the chat's game mode, so the chat is opened here by the footer's
    // review and isGame stays false.
    ASSERT_TRUE(s.openReview());
    ModeMurkleTalkTime& chat = s.chat();
    EXPECT_FALSE(chat.isGame);
    EXPECT_EQ(s.total(), "") << "no total in review";
    EXPECT_FALSE(chat.rows()[0]->unreadMark->activeSelf()) << "the template's unread state";
    ASSERT_TRUE(s.openRow(0));
    EXPECT_TRUE(s.shown(chat.backBtn.get()));
    // All three bubbles stand at once, without the waits and the Send that the same messages need
    // in play.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(s.bubbleShown(0, i)) << i;
    EXPECT_TRUE(s.readMark(0, 0));
    EXPECT_FALSE(s.readMark(0, 1)) << "999 shows no read mark";
    EXPECT_TRUE(s.readMark(0, 2));
    // Five seconds, longer than the waits of either scripted message, so a script started by
    // mistake would have had time to show.
    s.step(300);
    EXPECT_EQ(chat.actionMsgData, nullptr) << "no script runs in review";
    ASSERT_TRUE(s.press("talktime_exit")) << "the review's exit needs no question";
    EXPECT_FALSE(s.chatShown());
    EXPECT_FALSE(s.in->isPause());
    // Still the first block: the review lies over the story and closing it moves nothing forward.
    EXPECT_EQ(s.in->scenarioBlockIndex, 0);
    ASSERT_TRUE(s.settle());
    EXPECT_TRUE(s.requests("StoryCheckPoint").empty());
}

TEST(TalkTime, BubbleHeightsFollowTheBlockTheTimeLabelStandsBeside) {
    // Without a renderer the text is measured by the engine's estimate: a
    // line is 1.2 font sizes high and 13 characters fill the bubble's width.
    constexpr float kLine = 1.2f * 28;
    // Names the block that sets a bubble's height. A sticker or photo takes precedence over the
    // text, so the sticker case that also carries a long text is still measured by its sticker.
    enum class Block { text, sticker, photo };
    struct Case {
        const char* what;
        Json message;
        Block block;
        // Read for text blocks only; the sticker and photo cases leave it at 0.
        int lines;
    };
    const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
    const std::vector<Case> cases{
        {"partner, one line", {{"charaName", "林以辰"}, {"msg", "別擔心。"}, {"time", "22:10"}, {"readWait", 2}}, Block::text, 1},
        {"partner, three lines", {{"charaName", "林以辰"}, {"msg", thirty}, {"time", "22:11"}, {"readWait", 2}}, Block::text, 3},
        {"heroine, one line", {{"charaName", ""}, {"msg", "好。"}, {"time", "22:12"}, {"readWait", 2}}, Block::text, 1},
        {"heroine, two lines by a line break", {{"charaName", ""}, {"msg", "好。\n晚點見。"}, {"readWait", 2}}, Block::text, 2},
        {"heroine, three lines", {{"charaName", ""}, {"msg", thirty}, {"readWait", 999}}, Block::text, 3},
        {"one line without time or read mark", {{"charaName", "林以辰"}, {"msg", "嗯。"}, {"readWait", 999}}, Block::text, 1},
        {"partner sticker", {{"charaName", "林以辰"}, {"stampName", "stamp_shh"}, {"time", "22:13"}, {"readWait", 2}},
         Block::sticker, 0},
        {"heroine sticker beside a text", {{"charaName", ""}, {"msg", thirty}, {"stampName", "stamp_shh"}, {"readWait", 2}},
         Block::sticker, 0},
        {"partner photo",
         {{"charaName", "林以辰"}, {"photoThumName", "chat_photo_thum"}, {"photoName", "chat_photo"}, {"time", "22:14"}, {"readWait", 2}},
         Block::photo, 0},
        {"heroine photo without time", {{"charaName", ""}, {"photoThumName", "chat_photo_thum"}, {"photoName", "chat_photo"}},
         Block::photo, 0},
    };
    Json messages = Json::array();
    // One message for each case in the same order, with no read message put in front, so case i is
    // bubble i in the loop below.
    for (const Case& c : cases) messages.push_back(c.message);
    ChatStage s({{"10001001", chatReviewChapter()},
                 {"chat", {{"charaList", {{{"charaName", "林以辰"}, {"charaIcon", "chara_lin_icon"}, {"sortNum", 1},
                                            {"messagesRaw", messages}}}}}}});
    ASSERT_TRUE(s.openReview());
    ASSERT_TRUE(s.openRow(0));
    // The heights come from the layout, which gets a few frames to run before anything is
    // measured.
    s.step(5);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        PrefabTalkTimeMessage* bubble = s.bubble(0, i);
        ASSERT_TRUE(bubble);
        const auto* layout = bubble->object().getComponent<MurkleTalkTimeBlock>();
        ASSERT_TRUE(layout);
        // Picks the rectangle that the time label has to follow. It must be active as well, since
        // a hidden block would say nothing about what the player sees.
        eng::RectTransform* beside = c.block == Block::sticker ? layout->stampRect.get()
                                     : c.block == Block::photo ? layout->photoRect.get()
                                                               : layout->msgBlockRect.get();
        ASSERT_TRUE(beside && beside->object().activeSelf());
        if (c.block == Block::text) {
            EXPECT_NEAR(layout->textRect->size().y, c.lines * kLine, 0.5f);
            EXPECT_NEAR(beside->size().y, c.lines * kLine + MurkleTalkTimeBlock::kTextMargin, 0.5f) << "the box grows with its text";
        }
        const eng::RectTransform& time = *layout->timeRect;
        EXPECT_NEAR(time.size().y, beside->size().y, 0.5f) << "the time label is as high as its block";
        EXPECT_NEAR(time.object().localPosition().x, beside->object().localPosition().x, 0.5f) << "and stands at its x";
        // The margins add up from the inside out: a three-line text is 100.8 high, its box is
        // kTextMargin higher, and the whole bubble is kBubbleMargin higher than the box.
        EXPECT_NEAR(layout->selfRect->size().y, beside->size().y + MurkleTalkTimeBlock::kBubbleMargin, 0.5f);
    }
    // Heights differ by the block only, not by the side.
    EXPECT_NEAR(s.bubble(0, 0)->object().getComponent<eng::RectTransform>()->size().y,
                s.bubble(0, 2)->object().getComponent<eng::RectTransform>()->size().y, 0.5f);
}

}  // namespace
}  // namespace chat_test
