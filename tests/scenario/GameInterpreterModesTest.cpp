// Investigation modes and in-story choices: the hand-over, the stepping and
// the hand-back through the next block, a chosen label or the chapter end.

#include <gtest/gtest.h>

#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/templates/TutorialTemplates.h"
#include "tests/scenario/StoryPageFixture.h"

using namespace story_test;

namespace {

constexpr int kChapter = 10001001;

// The block index tells which way the mode handed back: block 0 enters it, block 1 is plain
// continuation, and block 2 is reached through the label "chosen". Data names for all modes are
// given, so one chapter shape serves each case.
Json modeChapter(const std::string& mode) {
    const Json names = {{"ttDataName", "chat01.chat"},       {"ffDataName", "sns01.sns"},
                        {"eviDataName", "evi01.evidence"},   {"selectDataName", "sel01.selection"},
                        {"selectCharaDataName", "culprit01.selection_chara"}, {"searchRoomName", "room01"}};
    return chapter(Json::array({
        {{"SetModeDataNames", names}, {"BG", "bg_room"}, {"StartTalk", "[1]開始"}, {"GameMode", mode}},
        {{"StartTalk", "[1]下一個"}},
        {{"Label", "chosen"}, {"StartTalk", "[1]選了"}},
    }));
}

// Runs the frames until the mode has control.
void untilMode(StoryStage& s) {
    // No touch is sent: finishing the text and stepping one frame must be enough for the
    // hand-over.
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    s.step();
}

}  // namespace

// A mode's life in three steps: it takes control and clears the stage, it is stepped by the
// interpreter, and it gives control back in one of three ways. The fakes stand in for the modes,
// so handBack makes the calls that a real mode makes on its exit.
TEST(GameInterpreterModes, EachModeTakesControlAfterTheTextAndHandsItBack) {
    enum class Back { NextBlock, ChosenLabel, ChapterEnd };
    struct Case {
        const char* mode;
        const char* setup;
        bool pauses;
        bool hidesFooter;
        // Null for a mode whose fake counts no updates; the frames are stepped then without a
        // comparison.
        std::function<int(StoryStage&)> updates;  // how often the mode was stepped
        std::function<void(StoryStage&)> handBack;
        Back back;
        int endNumber;
        // Set for modes that end in a decision. Those report to the server and must wait for its
        // reply; the others go on at once.
        std::optional<std::pair<std::string, int>> checkPoint;  // label, penalty score
    };
    const Case cases[] = {
        {"TalkTime", "TalkTime.Setup chat01 play", true, false,
         [](StoryStage& s) { return static_cast<FakeChat*>(s.in->ttMode.get())->updates; },
         [](StoryStage& s) {
             // The chat hides itself first, then its closing and its end are called. The closing
             // alone does not move the story on, as the test of the chat opened from the footer
             // shows.
             s.in->ttMode->object().setActive(false);
             s.in->CloseTalkTime();
             s.in->EndTalkTimeMode();
         },
         Back::NextBlock, 0, std::nullopt},
        {"FindFriend", "FindFriend.Setup sns01 play", true, false,
         [](StoryStage& s) { return static_cast<FakeTimeline*>(s.in->ffMode.get())->updates; },
         [](StoryStage& s) {
             // The timeline leaves behind a black overlay: a fade of 12 frames gets 14 to finish,
             // and the end routine then has to fade the overlay back in.
             s.screen().FadeOutCommon(eng::Color::black(), 12);
             s.step(14);
             s.in->ffMode->object().setActive(false);
             s.in->CloseFindFriend();
             s.in->startRoutine(s.in->EndFindFriendMode());
             EXPECT_TRUE(s.screen().isFading()) << "the overlay fades in from black";
             s.step(14);
             EXPECT_EQ(s.screen().screenImage->color, eng::Color::clear());
         },
         Back::NextBlock, 0, std::nullopt},
        {"SearchRoom", "SearchRoom.Setup 書房", true, true,
         [](StoryStage& s) { return static_cast<FakeRoom*>(s.in->searchRoomMode.get())->updates; },
         [](StoryStage& s) {
             EXPECT_FALSE(s.in->clickArea->raycastTarget) << "the room takes the touches";
             s.in->searchRoomMode->object().setActive(false);
             s.in->startRoutine(s.in->EndSearchRoomMode());
             // The room's end is a routine as well, so the touches come back to the click area
             // only after some frames.
             s.step(14);
             EXPECT_TRUE(s.in->clickArea->raycastTarget);
         },
         Back::NextBlock, 0, std::nullopt},
        {"Select", "Select.Setup sel01 誰在說謊", false, false,
         [](StoryStage& s) { return static_cast<FakeSelect*>(s.in->selectModeObj.get())->updates; },
         [](StoryStage& s) {
             // The picked index has to be stored before the end of the mode is called, because it
             // becomes the ending number, here 1.
             s.in->selectModeObj->selectIndex = 1;
             s.in->EndSelectMode("chosen", 5);
             s.in->selectModeObj->Dispose();
         },
         Back::ChosenLabel, 1, std::make_pair(std::string("chosen"), 5)},
        {"Evidence", "Evidence.Setup evi01 play 證物", true, false,
         [](StoryStage& s) { return static_cast<FakeEvidence*>(s.in->eviMode.get())->updates; },
         [](StoryStage& s) {
             // Passes the ending number 2, the label and a penalty of 3, which the checkpoint
             // below must carry.
             s.in->ConfirmEvidence(2, "chosen", 3);
             s.in->eviMode->ExitMode();
         },
         Back::ChosenLabel, 2, std::make_pair(std::string("chosen"), 3)},
        {"CharaSelect", "CharaSelect.Setup culprit01.selection_chara", false, false, nullptr,
         [](StoryStage& s) { s.in->EndCharaSelectMode(1, 4); }, Back::ChapterEnd, 0,
         std::make_pair(std::string(), 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StoryStage s({{std::to_string(kChapter), modeChapter(c.mode)}});
        untilMode(s);
        EXPECT_EQ(s.in->gameMode, c.mode) << "no touch needed after the text";
        EXPECT_EQ(s.modes.calls.back(), c.setup);
        EXPECT_EQ(s.in->pauseFlag, c.pauses);
        EXPECT_EQ(s.ev->BGobj->color, eng::Color::black()) << "the hand-over cleared the stage";
        EXPECT_FALSE(s.message().isBusy());
        EXPECT_TRUE(s.backlog().nowNums.empty());
        // The footer stays for the other modes; the room hides it and must bring it back on
        // leaving.
        EXPECT_EQ(s.shown(&s.in->footerController->object()), !c.hidesFooter);
        if (c.updates) {
            // Compares with a count taken here, because the hand-over itself may already have
            // stepped the mode.
            const int before = c.updates(s);
            s.step(10);
            EXPECT_EQ(c.updates(s), before + 10) << "stepped once per frame";
        } else {
            s.step(10);
        }
        EXPECT_EQ(s.in->scenarioBlockIndex, 0);
        EXPECT_EQ(s.in->cmdIndex, GameInterpreter::kCommandCount - 6) << "the walk waits after GameMode";

        c.handBack(s);
        if (c.checkPoint) {
            ASSERT_EQ(s.checkPoints.size(), 1u);
            EXPECT_EQ(s.checkPoints[0].chapterID, kChapter);
            EXPECT_EQ(s.checkPoints[0].label, c.checkPoint->first);
            EXPECT_EQ(s.checkPoints[0].penaltyScore, c.checkPoint->second);
            // Five frames without a reply must change nothing, whichever way the mode hands back.
            s.step(5);
            EXPECT_EQ(s.in->scenarioBlockIndex, 0) << "the story waits for the server";
            EXPECT_TRUE(s.chapterEnds.empty());
            // No frame is stepped between the reply and the checks below, so the jump or the end
            // has to happen within the reply itself.
            s.checkPoints[0].reply();
        }
        switch (c.back) {
            case Back::NextBlock:
                EXPECT_EQ(s.in->scenarioBlockIndex, 1);
                break;
            case Back::ChosenLabel:
                EXPECT_EQ(s.in->scenarioBlockIndex, 2);
                EXPECT_EQ(s.in->endNumber, c.endNumber);
                EXPECT_TRUE(s.log.has("結束編號設為: " + std::to_string(c.endNumber)));
                break;
            case Back::ChapterEnd:
                // The character's index 1 becomes ending 2, counted from 1, whereas the other
                // modes use their number unchanged.
                EXPECT_EQ(s.chapterEnds, (std::vector<std::pair<int, int>>{{kChapter, 2}}))
                    << "the second character ends the chapter with ending 2";
                // Goes to the next case of the loop, not just out of the switch: the chapter is
                // over, so there is no further text to check.
                continue;
        }
        EXPECT_EQ(s.in->gameMode, "ADV");
        EXPECT_FALSE(s.in->pauseFlag);
        EXPECT_TRUE(s.shown(&s.in->footerController->object()));
        // The next text may start some frames later, so it is waited for before being typed out.
        ASSERT_TRUE(s.h.stepUntil([&] { return !s.typed().empty(); }, 30));
        ASSERT_TRUE(s.typeOut());
        EXPECT_NE(s.typed().find(c.back == Back::NextBlock ? "下一個" : "選了"), std::string::npos)
            << "the story goes on at " << s.typed();
    }
}

// Two conditions hold back the jump, one second since the pick and the server's reply, and the
// later one decides. A reply after 0.2 seconds leads to a jump at 1.0; a reply after 5 leads to
// one at 5.
TEST(GameInterpreterModes, TheChoiceJumpsNoSoonerThanASecondAfterThePickAndNotBeforeTheReply) {
    struct Case {
        const char* name;
        double replyAfter;  // seconds after the pick
        double jumpAfter;   // at the earliest
    };
    const Case cases[] = {
        {"a quick reply still waits a second", 0.2, 1.0},
        {"a slow reply is waited for", 5.0, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryStage s({{std::to_string(kChapter),
                       chapter(Json::array({
                           {{"StartTalk", "[1]怎麼辦"},
                            {"ShowChoice",
                             {{{"text", "一"}, {"score", 0}, {"jumpLabel", "one"}},
                              {{"text", "二"}, {"score", 0}, {"jumpLabel", "two"}},
                              {{"text", "三"}, {"score", 9}, {"jumpLabel", "three"}}}}},
                           {{"Label", "one"}, {"StartTalk", "一"}},
                           {{"Label", "two"}, {"StartTalk", "二"}},
                           {{"Label", "three"}, {"StartTalk", "三"}},
                       }))}});
        s.start(kChapter);
        ASSERT_TRUE(s.typeOut());
        s.step();
        EXPECT_EQ(s.in->gameMode, "ADVChoice");
        ADVChoiceManager* list = ADVChoiceManager::existing();
        ASSERT_TRUE(list);
        // Shown at 0, 0.2 and 0.4 s, tappable at 1.4 s.
        s.stepSeconds(0.3);
        // At 0.3 seconds the third answer, due at 0.4, is still to come.
        EXPECT_EQ(list->choicesList.size(), 2u);
        s.stepSeconds(1.0);
        // The time is now 1.3 seconds. The answers become tappable together, one second after the
        // last was shown, so that an early tap cannot pick before all can be read.
        EXPECT_FALSE(list->choicesList[2]->button->interactable);
        s.stepSeconds(0.15);
        ASSERT_TRUE(list->choicesList[2]->button->interactable);
        const float h = list->answerHeight;
        EXPECT_FLOAT_EQ(list->choicesList[0]->object().localPosition().y, h);
        EXPECT_FLOAT_EQ(list->choicesList[1]->object().localPosition().y, 0);
        EXPECT_FLOAT_EQ(list->choicesList[2]->object().localPosition().y, -h);

        // Reading the sounds also empties the record, so the comparison below sees just the sound
        // of the click.
        s.played();
        ASSERT_TRUE(list->choicesList[2]->button->click());
        EXPECT_EQ(s.played(), std::vector<std::string>{"ui se_01"});
        for (const auto& answer : list->choicesList) EXPECT_FALSE(answer->button->interactable) << "all locked";
        // The click on another answer is refused, and the single checkpoint below confirms that no
        // second pick was sent.
        EXPECT_FALSE(list->choicesList[0]->button->click()) << "a second tap does nothing";
        ASSERT_EQ(s.checkPoints.size(), 1u);
        EXPECT_EQ(s.checkPoints[0].label, "three");
        EXPECT_EQ(s.checkPoints[0].penaltyScore, 9);

        double t = 0;
        bool replied = false;
        // The limit of 10 seconds lies well above the slowest case and keeps a jump that never
        // comes from hanging the test.
        while (s.in->gameMode == "ADVChoice" && t < 10) {
            if (!replied && t >= c.replyAfter) {
                s.checkPoints[0].reply();
                replied = true;
            }
            s.step();
            t += 1 / 60.0;
        }
        EXPECT_GE(t, c.jumpAfter);
        // About six frames of tolerance for the frame steps and the routine that performs the
        // jump.
        EXPECT_LE(t, c.jumpAfter + 0.1);
        // The label "three" stands in block 3, while the ending number is the answer's index, 2.
        // The two count differently because block 0 holds the question.
        EXPECT_EQ(s.in->scenarioBlockIndex, 3);
        EXPECT_EQ(s.in->endNumber, 2);
        EXPECT_FALSE(s.shown(&list->object())) << "the list is disposed after the jump";
        EXPECT_TRUE(list->choicesList.empty());
    }
}

// The same call opens and closes the box. The game mode stays "ADV", since the box is merely laid
// over the story and does not take control as the Evidence mode does; the pause alone holds the
// story.
TEST(GameInterpreterModes, AnEvidenceBoxOpenedFromTheFooterIsReadOnlyAndPausesTheStory) {
    StoryStage s({{std::to_string(kChapter),
                   chapter(Json::array({{{"SetModeDataNames", {{"eviDataName", "evi01.evidence"}}}, {"StartTalk", "[1]看看"}}}))}});
    s.start(kChapter);
    s.in->ChangeEvidence(0);
    EXPECT_EQ(s.modes.calls.back(), "Evidence.Setup evi01 review 證物");
    EXPECT_TRUE(s.in->pauseFlag);
    EXPECT_EQ(s.in->gameMode, "ADV");
    s.in->ChangeEvidence(0);
    EXPECT_FALSE(s.shown(&s.in->eviMode->object()));
    EXPECT_FALSE(s.in->pauseFlag);
}

TEST(GameInterpreterModes, TheAnswersStandAroundTheMiddleAndANewQuestionRemovesTheAnswersStillShown) {
    struct Case {
        int answers;
        std::vector<float> ys;  // in answer heights
        double tappableAfter;   // seconds after the first is shown
    };
    const Case cases[] = {
        {1, {-0.5f}, 1.0},
        {2, {1, 0}, 1.2},
        {4, {2, 1, 0, -1}, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        StoryStage s({{std::to_string(kChapter), chapter(Json::array({{{"StartTalk", "[1]問"}}}))}});
        s.start(kChapter);
        std::vector<DataADVChoice> first(3, DataADVChoice{"舊", 0, "old"});
        s.in->ShowADVChoice(first);
        // Stops between the second and the third old answer, while the routine that shows them is
        // still running. The new question must end that routine too, not just remove what is
        // already on the page.
        s.stepSeconds(0.3);
        ADVChoiceManager* list = ADVChoiceManager::existing();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->choicesList.size(), 2u);
        // Copies the handles, because the list itself is refilled by the next question; a handle
        // turns false once its object is destroyed.
        std::vector<eng::Handle<PrefabADVChoice>> old(list->choicesList.begin(), list->choicesList.end());

        std::vector<DataADVChoice> second;
        for (int i = 0; i < c.answers; ++i) second.push_back({"新" + std::to_string(i), i, "new"});
        s.in->ShowADVChoice(second);
        s.step();
        for (const auto& answer : old) EXPECT_FALSE(answer) << "the first question's answers are gone";
        // The step above has already used one frame of the time being measured.
        const double shown = 1 / 60.0;
        // Ends 0.05 seconds before the answers may be tapped, and the next wait ends 0.05 after.
        // For one answer the checks thus fall at 0.95 and 1.05 seconds.
        s.stepSeconds(c.tappableAfter - shown - 0.05);
        ASSERT_EQ(list->choicesList.size(), size_t(c.answers)) << "the third old answer never came";
        EXPECT_FALSE(list->choicesList.back()->button->interactable);
        s.stepSeconds(0.1);
        const float h = list->answerHeight;
        for (int i = 0; i < c.answers; ++i) {
            EXPECT_TRUE(list->choicesList[size_t(i)]->button->interactable);
            EXPECT_FLOAT_EQ(list->choicesList[size_t(i)]->object().localPosition().y, c.ys[size_t(i)] * h);
            EXPECT_EQ(list->choicesList[size_t(i)]->textContent->text, "新" + std::to_string(i));
        }
        EXPECT_EQ(list->object().findDescendant("choice0") ? 1 : 0, 1);
    }
}

// Opening the chat in the middle of a question takes the answers away, so on closing the block has
// to run again from its start; otherwise the player would be left without a way on.
TEST(GameInterpreterModes, TheChatOpenedFromTheFooterRemovesTheAnswersAndTheQuestionIsAskedAgainAfterIt) {
    StoryStage s({{std::to_string(kChapter),
                   chapter(Json::array({
                       {{"SetModeDataNames", {{"ttDataName", "chat01.chat"}}},
                        {"StartTalk", "[1]怎麼辦"},
                        {"ShowChoice",
                         {{{"text", "一"}, {"score", 0}, {"jumpLabel", "one"}},
                          {{"text", "二"}, {"score", 0}, {"jumpLabel", "two"}}}}},
                       {{"Label", "one"}, {"StartTalk", "一"}},
                       {{"Label", "two"}, {"StartTalk", "二"}},
                   }))}});
    s.start(kChapter);
    ASSERT_TRUE(s.typeOut());
    // Two answers are tappable after 1.2 seconds, so the question stands complete when the chat is
    // opened.
    s.stepSeconds(1.5);
    ADVChoiceManager* list = ADVChoiceManager::existing();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->choicesList.size(), 2u);

    // Without a data name this must do nothing, neither opening a mode nor touching the question
    // that is shown.
    s.in->OpenFindFriend();
    EXPECT_EQ(s.modes.count("FindFriend.Setup sns01 review"), 0) << "the chapter names no timeline";
    s.in->OpenTalkTime();
    EXPECT_EQ(s.modes.calls.back(), "TalkTime.Setup chat01 review");
    EXPECT_TRUE(s.in->pauseFlag);
    EXPECT_FALSE(s.shown(&list->object()));
    EXPECT_TRUE(list->choicesList.empty());
    EXPECT_FALSE(s.message().isBusy());
    // Half a second of frames under the open chat: the paused story must not move or ask again
    // yet.
    s.step(30);
    EXPECT_EQ(s.in->scenarioBlockIndex, 0);

    // The chat's own exit.
    s.in->ttMode->object().setActive(false);
    // Only the closing is called, not the end of the mode, because the chat never had control of
    // the chapter.
    s.in->CloseTalkTime();
    EXPECT_EQ(s.in->gameMode, "ADV");
    EXPECT_FALSE(s.in->pauseFlag);
    ASSERT_TRUE(s.h.stepUntil([&] { return s.message().isBusy(); }, 30)) << "the block starts again";
    ASSERT_TRUE(s.typeOut());
    s.stepSeconds(1.5);
    // The replay goes through text and choice again without a touch, up to the point where the
    // chat was opened.
    EXPECT_EQ(s.in->gameMode, GameInterpreter::kChoiceMode);
    // Read through the pointer taken earlier: the list object is hidden and reused, not built
    // anew.
    EXPECT_EQ(list->choicesList.size(), 2u) << "the question is asked again";
    EXPECT_TRUE(s.shown(&list->object()));
}

namespace {

// The prologue's chapter played to the end of its first timeline.
void endTheProloguesTimeline(StoryStage& s) {
    // The templates are registered before the chapter starts, because the help is to appear as
    // soon as the timeline ends.
    registerTutorialTemplates(s.engine().service<eng::Templates>());
    // The number has episode 0, which makes it a prologue chapter.
    s.start(10000902);
    ASSERT_TRUE(s.typeOut());
    s.step();
    ASSERT_EQ(s.in->gameMode, "FindFriend");
    s.in->ffMode->object().setActive(false);
    s.in->CloseFindFriend();
    s.in->startRoutine(s.in->EndFindFriendMode());
    // The end of the timeline is a routine with a fade, so its outcome can be checked only after
    // these frames.
    s.step(14);
}

// The prologue's chapter with a timeline, naming the files `names`.
Json prologueWithTimeline(Json names) {
    // The timeline's block is followed by one with text, so the chapter has somewhere to go on
    // after the mode.
    return chapter(Json::array({
        {{"SetModeDataNames", std::move(names)}, {"StartTalk", "[1]看看"}, {"GameMode", "FindFriend"}},
        {{"StartTalk", "[1]之後"}},
    }));
}

}  // namespace

// Follows the counter evidence1 through its steps: 1 when the help appears, 2 when the box has
// been opened. The OK button moves from the help to the pointing hand without closing the coach
// marks; it is opening the box that closes them.
TEST(GameInterpreterModes, TheProloguesFirstTimelineEndsWithTheEvidenceBoxsCoachMarksWhichItsOpeningCloses) {
    StoryStage s({{"10000902", prologueWithTimeline({{"ffDataName", "sns01.sns"}, {"eviDataName", "evi01.evidence"}})}});
    // A failed ASSERT leaves just the helper it stands in, so the failure has to be passed on here
    // to stop the test.
    ASSERT_NO_FATAL_FAILURE(endTheProloguesTimeline(s));
    EXPECT_TRUE(TutorialManager::IsShown()) << "the help of the evidence box";
    EXPECT_EQ(TutorialStates::current().evidence1, 1);

    TutorialManager::existing()->BtnOK();
    EXPECT_TRUE(TutorialManager::IsShown()) << "the pointing hand and the mask";
    s.in->ChangeEvidence(1);
    EXPECT_FALSE(TutorialManager::IsShown()) << "opening the box closes the coach marks";
    EXPECT_EQ(TutorialStates::current().evidence1, 2);
}

// Its mask would leave only a button that opens nothing to touch.
TEST(GameInterpreterModes, ThePrologueWithoutAnEvidenceFileShowsNoEvidenceBoxHelpThatCouldNeverBeFollowed) {
    // Differs from the chapter above in the missing evidence name alone, so that name decides
    // whether the help is shown.
    StoryStage s({{"10000902", prologueWithTimeline({{"ffDataName", "sns01.sns"}})}});
    ASSERT_NO_FATAL_FAILURE(endTheProloguesTimeline(s));
    EXPECT_FALSE(TutorialManager::IsShown());
    // The counter must stay at 0, so that the help does not count as shown.
    EXPECT_EQ(TutorialStates::current().evidence1, 0);
    EXPECT_EQ(s.in->gameMode, "ADV") << "the chapter goes on";
}
