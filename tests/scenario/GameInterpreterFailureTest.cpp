// Broken chapters: what the player sees, and that nothing of such a chapter
// plays on or is ever reported as played.

#include <gtest/gtest.h>

#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

constexpr int kGood = 10001001;
constexpr int kOther = 10001002;

// Ends with ending 2, so a run of this chapter that went on unnoticed behind the dialog has
// something to report in chapterEnds.
Json goodChapter() {
    return chapter(Json::array({{{"StartTalk", "[1]一"}}, {{"StartTalk", "[1]二"}}, {{"EndEvent", 2}}}));
}

// Plays on for a while with touches, as an impatient player would.
void playOn(StoryStage& s, int seconds = 5) {
    // Four rounds a second, each a touch and 15 frames: the default of 5 seconds makes 20 touches
    // over 300 frames.
    for (int i = 0; i < seconds * 4; ++i) {
        s.touch();
        s.step(15);
    }
}

}  // namespace

// Each case fails at another depth of reading: no file, text that is not encrypted, encrypted text
// that is not JSON, and JSON of the wrong shape. The player must see the same dialog for all of
// them. The number 10009999 is left out of the map below on purpose of its case, the missing file.
TEST(GameInterpreterFailure, ABrokenChapterFileShowsTheDialogAndGoesHomeWithoutEverEnding) {
    struct Case {
        const char* name;
        int chapterID;
    };
    const Case cases[] = {
        {"a missing file", 10009999},
        {"not an envelope", 10001101},
        {"not JSON", 10001102},
        {"no scenario", 10001103},
        {"an empty scenario", 10001104},
        {"a null scenario", 10001105},
        {"not a chapter", 10001106},
    };
    const std::map<std::string, std::string> broken = {
        {"10001101", "plain text"},
        {"10001102", scenario_test::encrypt("{\"scenario\": [")},
        {"10001103", scenario_test::encrypt(R"({"chara": [], "res": []})")},
        {"10001104", scenario_test::encrypt(R"({"chara": [], "res": [], "scenario": []})")},
        {"10001105", scenario_test::encrypt(R"({"chara": [], "res": [], "scenario": null})")},
        {"10001106", scenario_test::encrypt(R"([1, 2, 3])")},
    };
    // Each case runs twice, because a broken start over a running chapter must also stop what that
    // chapter was doing.
    for (const bool whileAnotherPlays : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (whileAnotherPlays ? ", over a running chapter" : ""));
            StoryStage s({{std::to_string(kGood), goodChapter()}});
            // The fixture's package holds good chapters only; the broken texts go in beside them.
            shell_test::PackageBuilder eventlist("eventlist");
            // The good chapter is packed here as well, so this package holds both the chapter that
            // plays first and the ones that break.
            eventlist.text(std::to_string(kGood), scenario_test::encrypt(goodChapter().dump()));
            for (const auto& [name, text] : broken) eventlist.text(name, text);
            s.lookup->add(eventlist);
            if (whileAnotherPlays) {
                s.start(kGood);
                // Without a message in progress, the later check that nothing plays on would prove
                // nothing.
                ASSERT_TRUE(s.message().isBusy());
            }
            s.start(c.chapterID);
            EXPECT_FALSE(s.in->isRunning);
            EXPECT_EQ(s.dialogText(), ChapterFile::kBrokenChapterText);
            EXPECT_EQ(s.ev->chID, c.chapterID) << "the ids stay set";
            // No stands may be left prepared, neither from this chapter nor from the one that ran
            // before it.
            EXPECT_TRUE(s.ev->stand.empty());
            EXPECT_FALSE(s.message().isBusy()) << "nothing of a chapter before plays on";
            playOn(s);
            EXPECT_TRUE(s.chapterEnds.empty());
            EXPECT_EQ(s.homeVisits(), 0) << "home only on the dialog's OK";
            ASSERT_TRUE(s.pressDialogOK());
            s.step();
            EXPECT_EQ(s.homeVisits(), 1);
            EXPECT_FALSE(s.brokenDialog());
            // Touches again after the way home, to catch a routine or a touch handler that
            // outlived the chapter.
            playOn(s);
            EXPECT_TRUE(s.chapterEnds.empty()) << "a chapter that did not play is never reported";
        }
    }
}

// These faults show only while the chapter runs, unlike an unreadable file. A missing target
// leaves no place to go on from, so the chapter stops instead of falling through to the next
// block, whose EndEvent would report it as played.
TEST(GameInterpreterFailure, AJumpToAMissingLabelOrEndingStopsTheChapterBehindTheDialog) {
    struct Case {
        const char* name;
        Json blocks;
        std::string startLabel;
        int chosen;  // the ending number of the last choice
    };
    const Case cases[] = {
        {"an immediate jump", Json::array({{{"JumpLabel", "nowhere"}}, {{"EndEvent", 1}}}), "", 0},
        {"a planned jump at the block's end",
         Json::array({{{"StartTalk", "[1]x"}, {"JumpLabelWait", "nowhere"}}, {{"EndEvent", 1}}}), "", 0},
        {"an ending label that is missing",
         Json::array({{{"StartTalk", "[1]x"}, {"LPselect_jumpLabelsWait", {"a", "nowhere"}}}, {{"Label", "a"}, {"EndEvent", 1}}}),
         "", 1},
        {"an ending number past the labels",
         Json::array({{{"StartTalk", "[1]x"}, {"LPselect_jumpLabelsWait", {"a", "b"}}}, {{"Label", "a"}, {"EndEvent", 1}}}),
         "", 2},
        {"a start at a missing label", Json::array({{{"StartTalk", "[1]x"}}, {{"EndEvent", 1}}}), "nowhere", 0},
        {"a mode whose data the chapter does not name", Json::array({{{"GameMode", "TalkTime"}}, {{"EndEvent", 1}}}), "", 0},
        {"a mode whose data file is missing",
         Json::array({{{"SetModeDataNames", {{"ffDataName", "gone.sns"}}}, {"GameMode", "FindFriend"}}, {{"EndEvent", 1}}}),
         "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(kGood), chapter(c.blocks)}});
        s.page->Show(kGood, c.startLabel);
        // The ending number indexes the labels from 0. With {"a", "nowhere"}, 1 picks the missing
        // label; with {"a", "b"}, 2 is past the end. It is set after Show and before the first
        // frame is stepped, in time for the jump at the block's end.
        s.in->endNumber = c.chosen;
        // The touches are needed because a planned jump waits for the block's text to be finished
        // and left.
        for (int i = 0; i < 60 && !s.brokenDialog(); ++i) {
            s.touch();
            s.step(10);
        }
        EXPECT_EQ(s.dialogText(), ChapterFile::kBrokenChapterText);
        EXPECT_FALSE(s.in->isRunning);
        EXPECT_TRUE(s.log.contains("cannot go on")) << "logged";
        // Touches behind the dialog must not carry the stopped chapter into its EndEvent block.
        playOn(s);
        EXPECT_TRUE(s.chapterEnds.empty());
        ASSERT_TRUE(s.pressDialogOK());
        EXPECT_EQ(s.homeVisits(), 1);
    }
}

// The opposite rule to the test above: when the block can do without the bad part, the part is
// logged and skipped, and the player notices no dialog.
TEST(GameInterpreterFailure, BadContentInsideABlockIsLoggedAndTheBlockGoesOn) {
    struct Case {
        const char* name;
        Json block;
        // Runs after the start has prepared the chapter's pictures and banners, so it can take
        // away something the block counts on. It is null where the block's own content is the bad
        // part.
        std::function<void(StoryStage&)> spoil;  // before the block runs
        const char* logged;
    };
    const Case cases[] = {
        {"a choice without answers", {{"ShowChoice", Json::array()}}, nullptr, "a choice without answers"},
        {"an unknown mode", {{"GameMode", "Karaoke"}}, nullptr, "unknown game mode"},
        {"a stand that was not preloaded", {{"Stand", "a.png"}},
         [](StoryStage& s) { s.ev->stand.erase("a.png"); }, "was not prepared"},
        {"a stand object that has gone", {{"Stand", "a.png"}},
         [](StoryStage& s) { s.ev->stand.at("a.png")->destroy(); }, "was not prepared"},
        {"an upper overlay that was not preloaded", {{"Acc2", "acc_up.png"}},
         [](StoryStage& s) { s.ev->acc2.clear(); }, "was not prepared"},
        {"a banner past the prepared ones", {{"Note", "MEMO"}}, [](StoryStage& s) { s.ev->notes.clear(); },
         "there is no banner"},
        {"a banner key without text", {{"Note", "PHOTO"}}, nullptr, "no banner text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json block = c.block;
        block["BGM"] = "bgm03";                // before every place of the cases
        block["StartTalk"] = "[1]之後照常";  // after most of them; the choice and the mode come later
        // The empty block in front gives spoil its moment: the chapter has started, but the block
        // under test has not run. The block behind it shows that the story can still be left by a
        // touch.
        StoryStage s({{std::to_string(kGood),
                       chapter(Json::array({Json::object(), block, {{"StartTalk", "[1]下一句"}}}))}});
        s.start(kGood);
        if (c.spoil) c.spoil(s);
        s.stepSeconds(0.3);
        s.touchAndStep();
        // Guards the rest of the case: it is block 1 that must have logged the message, not the
        // empty block 0.
        ASSERT_EQ(s.in->scenarioBlockIndex, 1);
        ASSERT_TRUE(s.typeOut());
        s.step(2);
        EXPECT_TRUE(s.log.contains(c.logged));
        // A choice without answers or an unknown mode must not take control, since nothing would
        // ever hand it back.
        EXPECT_EQ(s.in->gameMode, "ADV");
        EXPECT_TRUE(s.in->isWaitEnter) << "the block ran to its end";
        EXPECT_FALSE(s.brokenDialog());
        s.stepSeconds(0.8);
        s.touchAndStep();
        EXPECT_EQ(s.in->scenarioBlockIndex, 2);
        EXPECT_TRUE(s.message().isBusy());
    }
}

// The label "gone" exists in no block. If the pick were still followed after leaving, the search
// for it would bring up the broken dialog, which makes the dropped pick visible.
TEST(GameInterpreterFailure, LeavingForHomeWhileAPickWaitsForTheServerDropsThePick) {
    StoryStage s({{std::to_string(kGood),
                   chapter(Json::array({{{"ShowChoice", {{{"text", "一"}, {"score", 0}, {"jumpLabel", "gone"}}}}},
                                        {{"EndEvent", 1}}}))}});
    s.start(kGood);
    // A single answer can be tapped one second after it is shown; 1.2 seconds leaves a margin, and
    // an earlier click would be refused.
    s.stepSeconds(1.2);
    ASSERT_TRUE(ADVChoiceManager::existing()->choicesList.at(0)->button->click());
    s.in->ReturnMyPage();
    EXPECT_EQ(s.homeVisits(), 1);
    // The reply comes after the page was left, so the callback runs with its chapter already gone.
    s.checkPoints.at(0).reply();
    // Longer than the second that a pick waits at least before its jump, so a jump still pending
    // would happen within this time.
    s.stepSeconds(2);
    EXPECT_FALSE(s.brokenDialog()) << "the label of a chapter already left is never looked for";
    EXPECT_FALSE(s.in->isRunning);
    EXPECT_EQ(s.in->gameMode, "ADV");
    EXPECT_TRUE(s.chapterEnds.empty());
}

TEST(GameInterpreterFailure, SceneObjectsThatGoMidChapterAreSkippedNotFollowed) {
    // Each case takes away a part of the page while something waits on it;
    // the sanitizer build would catch a stale pointer.
    struct Case {
        const char* name;
        Json blocks;
        // Two seconds for the choice, because its answer must be tappable when takeAway clicks it;
        // the other cases lose their object straight after the start.
        int secondsBefore;
        std::function<void(StoryStage&)> takeAway;
        bool pageStays = true;
    };
    const Case cases[] = {
        {"the message window while typing", Json::array({{{"StartTalk", "[1]很長很長很長很長的一句話"}}, {{"EndEvent", 1}}}), 0,
         [](StoryStage& s) { s.message().object().destroy(); }},
        {"the item player during its animation",
         Json::array({{{"Item", "item_key.png"}}, {{"StartTalk", "[1]後"}}, {{"EndEvent", 1}}}), 0,
         [](StoryStage& s) { s.in->itemGetObj->destroy(); }},
        {"the overlay during a fade", Json::array({{{"ScreenFadeIn", "FADE_IN"}}, {{"StartTalk", "[1]後"}}}), 0,
         [](StoryStage& s) { s.screen().object().destroy(); }},
        {"the choice list while a pick waits for the server",
         Json::array({{{"ShowChoice", {{{"text", "一"}, {"score", 0}, {"jumpLabel", "end"}}}}},
                      {{"Label", "end"}, {"EndEvent", 1}}}),
         2,
         [](StoryStage& s) {
             // The order matters: the pick is sent, the list is destroyed, a frame passes, and
             // only then does the server answer. The jump to "end" must therefore not depend on
             // the list.
             ADVChoiceManager::existing()->choicesList[0]->button->click();
             ADVChoiceManager::existing()->object().destroy();
             s.step();
             s.checkPoints.at(0).reply();
         }},
        {"the whole story page during a film",
         Json::array({{{"Movie", "op.mp4"}, {"MsgMode", 1}, {"StartTalk", "[31]"}}}), 0,
         [](StoryStage& s) {
             // The fixture's pointer is cleared along with the object, and the loop below tests it
             // before touching the page.
             s.page->object().destroy();
             s.page = nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(kGood), chapter(c.blocks)}});
        // Queues the player's answer to "prepare" ahead of the start; the film case depends on it,
        // the others have no film.
        s.video().script().queue("prepare", eng::device::Reply::answer(1));
        s.start(kGood);
        s.stepSeconds(c.secondsBefore);
        c.takeAway(s);
        for (int i = 0; i < 20; ++i) {
            if (s.page) s.touch();
            s.step(15);
        }
        if (!c.pageStays) {
            // A handle reads as null once its object is destroyed, so this shows that the
            // interpreter did not outlive the page.
            EXPECT_FALSE(s.in.get()) << "the interpreter went with its page";
            EXPECT_TRUE(s.chapterEnds.empty());
            continue;
        }
        ASSERT_TRUE(s.in.get());
        EXPECT_TRUE(s.shown(&s.page->object()));
        EXPECT_FALSE(s.brokenDialog()) << "a missing part is not a broken chapter";
        EXPECT_FALSE(s.in->isRunning) << "the chapter played on to its end";
        // Exactly one report with ending 1. The overlay case has no EndEvent, so running out of
        // blocks must report ending 1 as well.
        EXPECT_EQ(s.chapterEnds, (std::vector<std::pair<int, int>>{{kGood, 1}}));
        EXPECT_EQ(s.in->gameMode, "ADV");
    }
}
