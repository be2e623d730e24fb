// The one-time helps of the first chat and the first timeline, step by step
// as a player meets them, and their silence for other files and in review.

#include "scenario/TutorialHand.h"
#include "scenario/TutorialStates.h"
#include "shell/FileManager.h"
#include "tests/investigation/FindFriendFixture.h"

namespace chat_test {
namespace {

// What the coach-mark overlay shows, in words: "closed", or the help picture
// with its OK button's height, the pointing hand (keypad direction, place,
// highlight) and the touch mask.
std::string coach() {
    // A null manager counts as closed, so coach() can be asked before any help has come up.
    TutorialManager* t = TutorialManager::existing();
    if (!t || !TutorialManager::IsShown()) return "closed";
    // Turns a sprite back into a name by loading each candidate and comparing sprites; the first
    // equal one wins. A missing image, an empty sprite or a picture outside the list gives "?", so
    // an unexpected picture fails the step that names the right one.
    auto picture = [](const eng::Image* image, std::initializer_list<const char*> names) -> std::string {
        for (const char* name : names)
            if (image && image->sprite && image->sprite == FileManager::LoadADVSprite(name, TutorialManager::kSeries)) return name;
        return "?";
    };
    std::string out;
    // Parts are joined by single spaces in the fixed order help, hand, mask, and the expected
    // strings in the steps must keep that order.
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
    const eng::Image* help = t->helpGroup.get();
    if (help && help->object().activeInHierarchy()) {
        // The height is cut toward zero by the int cast, so -100.5 reads as -100. A missing button
        // reads as 0.
        const eng::Object* ok = t->transBtnOK.get();
        add("help " + picture(t->imageHelp.get(), {"tutorial_tt1", "tutorial_ff0", "tutorial_ff1", "tutorial_ff2"}) +
            " ok " + std::to_string(ok ? int(ok->localPosition().y) : 0));
    }
    const TutorialHand* hand = t->tutorialHand.get();
    if (hand && hand->object().activeInHierarchy()) {
        int direction = 0;
        const eng::Image* img = hand->imgHand.get();
        // The direction is not read from the hand but found by its pivot: the keypad number whose
        // table pivot equals it exactly. No match, or no image, leaves 0; if two entries shared a
        // pivot, the higher number would be reported.
        const eng::RectTransform* rt = img ? img->rectTransform() : nullptr;
        for (int d = 1; d <= 9 && rt; ++d)
            if (const TutorialHand::Direction* dir = TutorialHand::DirectionOf(d);
                dir && dir->pivot.x == rt->pivot.x && dir->pivot.y == rt->pivot.y)
                direction = d;
        const eng::Vec3 at = hand->object().localPosition();
        const eng::Object* light = hand->highlightObj.get();
        add("hand " + std::to_string(direction) + " (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")" +
            (light && light->activeSelf() ? " highlight" : ""));
    }
    const eng::Image* mask = t->touchMask.get();
    // A mask without a sprite is left out of the text, while one with another sprite reads "mask
    // ?".
    if (mask && mask->object().activeInHierarchy() && mask->sprite) add("mask " + picture(mask, {"bg_tutorial_mask_ff1"}));
    // "shown" means the overlay is up with none of the three parts visible, which keeps that state
    // apart from "closed".
    return out.empty() ? "shown" : out;
}

// One moment of a tutorial: what the player does (nothing when the mode gets
// there by itself), then what the overlay shows and the counter's value.
struct HookStep {
    const char* moment;
    std::function<bool()> act;
    std::string shows;
    int counter;
};

// The counter comes by reference because the mode changes it while the steps run; a copy would
// stay at its first value and the wait below could not see it move.
void play(StoryServerStage& s, const int& counter, const std::vector<HookStep>& steps) {
    for (const HookStep& step : steps) {
        SCOPED_TRACE(step.moment);
        // An empty std::function tests false here; calling it would throw.
        if (step.act) {
            // A failed action leaves play() at once, so the remaining steps are skipped, but the
            // calling test goes on after it.
            ASSERT_TRUE(step.act());
        }
        // The wait ends as soon as overlay and counter both match, so a step must differ from the
        // one before it in at least one of them, or it passes without anything having happened.
        // The result is dropped because the two checks below report the actual values on a
        // timeout.
        s.pumpUntil([&] { return coach() == step.shows && counter == step.counter; }, 600);
        EXPECT_EQ(coach(), step.shows);
        EXPECT_EQ(counter, step.counter);
    }
}

// True only says that there was a manager to press; whether the press had an effect is checked by
// the step's expected overlay.
bool ok() {
    TutorialManager* t = TutorialManager::existing();
    if (!t) return false;
    t->BtnOK();
    return true;
}

// The first chat: a partner's photo whose one event is a piece of evidence.
Json firstChat() {
    return {{"charaList",
             {{{"charaName", "林以辰"}, {"charaIcon", "chara_lin_icon"}, {"unreadCount", 1}, {"actionFlag", true}, {"sortNum", 1},
               {"messagesRaw",
                {{{"charaName", "林以辰"}, {"msg", "早安。"}, {"readWait", 2}, {"readFlag", true}},
                 {{"charaName", "林以辰"}, {"msg", "看這張。"}, {"photoThumName", "chat_photo_thum"}, {"photoName", "chat_photo"},
                  {"readWait", 2}, {"eventSetRaw", {evidence("item_chat_photo", "icon_photo")}}}}}}}}};
}

// The first timeline: the home feed's photo post holds a piece of evidence
// then a banner; a second piece on 林以辰's own page keeps it from completing.
Json firstTimeline() {
    // The photo post must stay second, since the tests open it through allposts[1]. It is listed
    // on both pages, the third post on the second page only.
    return {{"postList",
             {{{"postID", 1}, {"linkID", 1}, {"title", "今天"}, {"content", "晴。"}, {"date", "09:00"}},
              {{"postID", 2}, {"linkID", 3}, {"title", "照片"}, {"content", "昨晚拍到的。"}, {"date", "22:00"},
               {"thumPhoto", "chat_photo_thum"}, {"zoomPhoto", "chat_photo"}, {"triggerType", 1},
               {"eventRaw", {evidence("item_chat_photo", "icon_photo"), {{"type", 1}, {"note", "MEMO"}}}}},
              {{"postID", 3}, {"linkID", 3}, {"title", "日常"}, {"content", "上班。"}, {"date", "08:00"},
               {"eventRaw", {evidence("item_chat_photo", "icon_post")}}}}},
            {"charaList",
             {{{"charaID", 1}, {"charaName", "我"}, {"pagePostsID", {1, 2}}},
              {{"charaID", 3}, {"charaName", "林以辰"}, {"pagePostsID", {2, 3}}}}}};
}

TEST(ModeTutorial, TheFirstChatAndTheFirstTimelineShowTheirHelpsStepByStep) {
    {
        // The braces end the chat stage and its trace before the timeline stage is built.
        SCOPED_TRACE("chat");
        ChatStage s({{"10001001", chatChapter("TalkTime_0001")}, {"TalkTime_0001", firstChat()}});
        const int& counter = TutorialStates::current().tt1;
        play(s, counter,
             {{"the photo's first event", [&] { return s.openChat() && s.openRow(0); }, "help tutorial_tt1 ok -100", 1},
              {"its OK", ok, "hand 7 (105, -425) highlight", 1},
              {"the photo opens", [&] { return s.openPhotoOf(0, 1); }, "closed", 2},
              {"the evidence asks for its capture", {}, "hand 3 (186, -290) highlight", 3},
              {"the photo's capture", [&] { return s.press("talktime_photo_shot"); }, "closed", 4},
              {"the item-get ends", {}, "hand 7 (-301, 502)", 5},
              {"the photo closes", [&] {
                   s.chat().BackStep();
                   return true;
               }, "closed", 6}});
    }
    {
        SCOPED_TRACE("timeline");
        TimelineStage s({{"10001001", timelineChapter("FindFriend_0001")}, {"FindFriend_0001", firstTimeline()}});
        const int& counter = TutorialStates::current().ff1;
        // The counter stays at 1 through both helps and the hand, and moves to 2 only when the
        // photo opens.
        play(s, counter,
             {{"the home feed", [&] { return s.open(); }, "help tutorial_ff0 ok -420", 1},
              {"its OK", ok, "help tutorial_ff1 ok -420", 1},
              {"the second help's OK", ok, "hand 7 (77, -65) highlight mask bg_tutorial_mask_ff1", 1},
              {"the photo opens", [&] {
                   s.ff().allposts[1]->OpenPhoto();
                   return true;
               }, "closed", 2},
              {"the evidence with the photo up", {}, "hand 3 (188, -293) highlight", 3},
              {"the photo's capture", [&] { return s.press("ff_photo_shot"); }, "closed", 4},
              {"the banner", {}, "help tutorial_ff2 ok -420", 5},
              {"its OK", ok, "hand 7 (-301, 502)", 5},
              {"back", [&] {
                   // Returning false while the mode is still busy fails the step before BackBtn is
                   // called.
                   if (!s.idle()) return false;
                   s.ff().BackBtn();
                   return true;
               }, "closed", 6}});
    }
}

TEST(ModeTutorial, OtherFilesAndReviewsShowNoHelp) {
    // `counter` is the tutorial's counter at the opening: the photo opening
    // is the chat's step 1, the home feed the timeline's step 0.
    struct Case {
        const char* mode;
        const char* file;
        bool review;
        int counter;
    };
    // The cases part the two reasons for silence: an ordinary file name outside review, and the
    // tutorial's own file name in review.
    for (const Case c : {Case{"chat", "chat", false, 0}, Case{"chat", "chat", false, 1}, Case{"chat", "TalkTime_0001", true, 1},
                         Case{"timeline", "sns", false, 0}, Case{"timeline", "sns", false, 1},
                         Case{"timeline", "FindFriend_0001", true, 0}, Case{"timeline", "FindFriend_0001", true, 1}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.file + (c.review ? " review " : " ") + std::to_string(c.counter));
        const bool chat = std::string(c.mode) == "chat";
        Json file = chat ? firstChat() : firstTimeline();
        const std::string key = chat ? "ttDataName" : "ffDataName";
        // The chapter's data name carries an ending, as in "TalkTime_0001.chat", while the stage's
        // file map is keyed by the bare "TalkTime_0001".
        const std::string name = c.file + std::string(chat ? ".chat" : ".sns");
        // This chapter only names the data file and talks, without entering the mode, so the
        // review branches open it by hand.
        Json review = chapter(Json::array({{{"SetModeDataNames", {{key, name}}}, {"StartTalk", "[1]看看。"}}, {{"EndEvent", 1}}}));
        if (chat) {
            ChatStage s({{"10001001", c.review ? review : chatChapter(c.file)}, {c.file, file}});
            // Set before anything is opened, so that the opening itself meets this counter.
            TutorialStates::current().tt1 = c.counter;
            if (c.review) {
                s.start(10001001);
                ASSERT_TRUE(s.typeOut());
                s.in->OpenTalkTime();
                ASSERT_TRUE(s.idle());
                ASSERT_TRUE(s.openRow(0));
                ASSERT_TRUE(s.openPhotoOf(0, 1));
            } else {
                ASSERT_TRUE(s.openChat());
                ASSERT_TRUE(s.openRow(0));
                // The photo is asked for only once the chat allows it; a help that appeared then
                // would show in the check below.
                ASSERT_TRUE(s.pumpUntil([&] { return s.chat().canOpenPhoto; }));
                ASSERT_TRUE(s.openPhotoOf(0, 1));
            }
            // "closed" is also the state before a help comes up, so time has to pass first, or the
            // check could succeed too early.
            s.step(120);
            EXPECT_EQ(coach(), "closed");
            EXPECT_EQ(TutorialStates::current().tt1, c.counter);
        } else {
            TimelineStage s({{"10001001", c.review ? review : timelineChapter(c.file)}, {c.file, file}});
            TutorialStates::current().ff1 = c.counter;
            if (c.review) {
                s.start(10001001);
                ASSERT_TRUE(s.typeOut());
                s.in->OpenFindFriend();
                // The order matters: ffMode is tested before ff() is used.
                ASSERT_TRUE(s.pumpUntil([&] { return s.in->ffMode && s.shown(&s.ff().object()) && s.ff().canControl; }));
            } else {
                ASSERT_TRUE(s.open());
            }
            s.ff().allposts[1]->OpenPhoto();
            s.step(120);
            EXPECT_EQ(coach(), "closed");
            // An unchanged counter shows that no step was counted silently: in the tutorial,
            // opening the photo takes it from 1 to 2, here 1 must stay 1.
            EXPECT_EQ(TutorialStates::current().ff1, c.counter);
        }
    }
}

}  // namespace
}  // namespace chat_test
