// Sample chapters played against the stand-in over loopback, the way a player
// plays them: from the first block through a mode hand-over and a decision to
// the chapter's end and the next step the server answers with; the progress
// the stand-in keeps; late replies; the prologue-skip questions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scenario/ADVDatabase.h"
#include "tests/scenario/StoryServerFixture.h"

using namespace story_test;

namespace {

// The sample's first episode with the mode files its chapters name.
std::map<std::string, Json> sampleEpisode() {
    // The map's keys are the names the chapters use for their mode files, so a name missing here
    // would be a missing file in the game.
    std::map<std::string, Json> out;
    for (const char* name : {"10000902", "10001001", "10001002", "10001003", "10001004", "ep1_chat", "ep1_sns", "ep1_culprit", "ep1_question",
                             "ep1_evidence"})
        out[name] = sampleEventFile(name);
    return out;
}

// Uses the existing manager without making one, so asking does not change the state; no manager
// counts as no overlay.
bool overlayUp() {
    loading_manager* loading = loading_manager::instance();
    return loading && loading->isLoading;
}

// Plays as a player does: a touch whenever a block waits for one; a mode or
// an in-story question is left to `act`, which plays the mode's part. Stops
// when `done` holds.
bool play(StoryServerStage& s, const std::function<void()>& act, const std::function<bool()>& done,
          int maxFrames = 20000) {
    // The condition is tested before the frame's input, so no touch is made once it holds. It is
    // tested once more after the last frame, and the frame limit turns a stuck chapter into a
    // failed assertion instead of an endless loop.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        GameInterpreter* in = s.in.get();
        // A touch is given only when the block really waits for one: story mode, no enforced wait
        // left and the message finished typing. Touching a message that is still busy could cut
        // its text short.
        if (in && in->isRunning && in->gameMode == GameInterpreter::kAdvMode && in->isWaitEnter &&
            in->absoluteWait <= 0 && !s.message().isBusy())
            s.touch();
        if (act) act();
        s.frame();
    }
    return done();
}

// The reply the home page would give a story start: the story page's routing.
ServerAPIManager::TextCallback toStoryPage(StoryServerStage& s) {
    // The handle is captured and not the stage or a bare pointer, so a reply that arrives after
    // the interpreter is gone finds null and does nothing.
    const eng::Handle<GameInterpreter> in = s.in;
    return [in](std::optional<std::string> errorlog) {
        if (GameInterpreter* i = in.get()) i->ServerAfterEndEvent(std::move(errorlog));
    };
}

// Copies the story state out of the server's player record, so the result can be compared later,
// even after a restart.
Json playerStory(StoryServerStage& s) {
    return s.player([](standin::Player& p) { return p.story; });
}
Json seriesRecord(StoryServerStage& s) {
    // The first series record is the only one these tests look at; it exists once the player has
    // been put into the episode.
    return s.player([](standin::Player& p) { return p.seriesRecords[0]; });
}

}  // namespace

TEST(ChapterFlow, AChapterHandsOverToTheChatAsksItsQuestionEndsWithTheAnswersEndingAndFollowsTheServer) {
    StoryServerStage s(sampleEpisode());
    s.login();
    // Chapter 10001001 counts as done, so the server's next step is 10001002, the number expected
    // below.
    s.inEpisodeOne({10001001});

    // The overlay is raised before the request, as the home page would do, and must be down once
    // the chapter runs.
    loading_manager::GetInstance()->startLoading(false, 0);
    ServerAPIManager::GetInstance()->StoryStartNext(100, 1, true, toStoryPage(s));
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->isRunning; }));
    EXPECT_EQ(s.ev->chID, 10001002);
    EXPECT_FALSE(overlayUp());

    bool chatted = false, browsed = false;
    double pickedAt = -1, jumpedAt = -1, repliedAt = -1;
    double t = 0;
    ADVChoiceManager* list = nullptr;
    auto act = [&] {
        // One call is made per frame of play(), so t is the played time in seconds at 60 frames a
        // second.
        t += 1 / 60.0;
        GameInterpreter& in = *s.in;
        if (in.gameMode == "TalkTime") {
            // The chat's scripted conversation is over at once: its exit, then the hand-back.
            EXPECT_EQ(s.modes.calls.back(), "TalkTime.Setup ep1_chat play");
            // The window is hidden first, then the mode is closed, and only then is the story told
            // to go on. The mode's own exit takes the same order.
            in.ttMode->object().setActive(false);
            in.CloseTalkTime();
            in.EndTalkTimeMode();
            chatted = true;
        }
        if (in.gameMode == "FindFriend" && !browsed) {
            // So is the timeline's.
            EXPECT_EQ(s.modes.calls.back(), "FindFriend.Setup ep1_sns play");
            in.ffMode->object().setActive(false);
            in.CloseFindFriend();
            // Ending the timeline is a routine that goes on over later frames, so the mode may
            // still be set on the next call. The browsed flag keeps the hand-back from being made
            // twice.
            in.startRoutine(in.EndFindFriendMode());
            browsed = true;
        }
        list = ADVChoiceManager::existing();
        // The list is looked up again on every frame because it may not exist yet, and the click
        // waits until the second button accepts input.
        if (in.gameMode == GameInterpreter::kChoiceMode && pickedAt < 0 && list && list->choicesList.size() == 2 &&
            list->choicesList[1]->button->interactable) {
            ASSERT_TRUE(list->choicesList[1]->button->click());
            pickedAt = t;
        }
        // The reply counts as arrived when the check point has been sent and no request is in
        // flight. This is noted before the jump is looked at, so a jump in the same frame gets the
        // same time and still passes the comparison.
        if (pickedAt >= 0 && repliedAt < 0 && !s.requests("StoryCheckPoint").empty() &&
            s.engine().service<eng::HttpClient>().inFlight() == 0)
            repliedAt = t;
        if (pickedAt >= 0 && jumpedAt < 0 && in.gameMode == GameInterpreter::kAdvMode) jumpedAt = t;
    };
    // Being stopped is not enough, since the interpreter could stop before it reports its end; the
    // finish request must have gone out as well.
    ASSERT_TRUE(play(s, act, [&] { return !s.in->isRunning && !s.requests("StoryFinish").empty(); }));
    EXPECT_TRUE(chatted);
    EXPECT_TRUE(browsed);
    ASSERT_GE(pickedAt, 0);
    // The half frame absorbs rounding in the sum of 1/60 steps. The limit is about 0.992 seconds,
    // so 60 frames pass, while 59 frames, about 0.983 seconds, do not.
    EXPECT_GT(jumpedAt - pickedAt, 1.0 - 0.5 / 60) << "the jump comes a second after the pick at the earliest";
    EXPECT_GE(jumpedAt, repliedAt) << "and not before the server's reply";
    // The replies to the finish and to the next start must be in before the requests, the calls
    // and the cache are compared.
    ASSERT_TRUE(s.settle());
    s.step(2);

    // The whole list is compared in order, so a request sent twice, or one too many, fails the
    // test as well. The second start no longer pays a ticket: that is for the gate to ask.
    EXPECT_EQ(s.requests(),
              (std::vector<std::string>{
                  R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                  R"(StoryCheckPoint {"chapterID":10001002,"labelID":"choice_zhou","penaltyScore":10})",
                  R"(StoryFinish {"chapterID":10001002,"endEvent":2})",
                  R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
              }))
        << "the end went on to the next chapter, which asks for charm points";
    EXPECT_EQ(s.calls().back(), "gate.show popUP_Canvas_root 1");
    EXPECT_FALSE(s.shown(&s.page->object()));
    EXPECT_FALSE(overlayUp());

    const Json story = playerStory(s);
    EXPECT_EQ(story["endings"]["10001002"], 2);
    EXPECT_EQ(story["checkPoints"].back()["labelID"], "choice_zhou");
    // The penalty is kept per series and episode, hence the key "100:1". Its 10 is the
    // penaltyScore sent with the check point.
    EXPECT_EQ(story["penalty"]["100:1"], 10);
    EXPECT_EQ(seriesRecord(s)["currentChapterDone"], Json::array({10001001, 10001002}));
    EXPECT_EQ(ServerResCache::StorySeriesRecords()->GetSeriesRecord(100)->currentChapterDone,
              (std::vector<int>{10001001, 10001002}))
        << "the client's copy agrees";

    // Both states are copied before the restart, so the comparison shows that the server reads
    // back what it had stored.
    const Json series = seriesRecord(s);
    s.restartServer();
    EXPECT_EQ(playerStory(s), story);
    EXPECT_EQ(seriesRecord(s), series);
}

TEST(ChapterFlow, TheCulpritSelectionEndsWithThePickedCharactersNumberAndTheEndingChoiceLeadsToTheStoryMap) {
    StoryServerStage s(sampleEpisode());
    s.login();
    s.inEpisodeOne({10001001, 10001002}, 40);
    // The gate and the ticket window play their parts as their own windows would.
    s.neighbours.home->onCall = [](const std::string&) {
        if (ADVManager* p = ADVManager::existing()) p->Close();
    };
    // The result window is made only later, during the run, so its behaviour is set from here: as
    // soon as it is set up, it picks the ending chapter 10001004.
    s.onResultHost = [&s](FakeResultHost& host) {
        host.onSetup = [&s] { ServerAPIManager::GetInstance()->StoryResultSelect(10001004, toStoryPage(s)); };
    };

    loading_manager::GetInstance()->startLoading(false, 0);
    ServerAPIManager::GetInstance()->StoryStartNext(100, 1, false, toStoryPage(s));
    // Waiting for the first call also makes back() valid, since it must not be used on an empty
    // list.
    ASSERT_TRUE(s.pumpUntil([&] { return !s.calls().empty(); }));
    ASSERT_EQ(s.calls().back(), "gate.show popUP_Canvas_root 1");
    ServerAPIManager::GetInstance()->StoryCompleteMotedoMission(10001003, toStoryPage(s));
    // The gate's call is the latest entry at this point, so a change of the last entry means that
    // the reply to the mission has been handled.
    ASSERT_TRUE(s.pumpUntil([&] { return s.calls().back() != "gate.show popUP_Canvas_root 1"; }));
    ASSERT_EQ(s.calls().back(), "ticket.Appear 0") << "the gate passed; the chapter asks for a ticket";
    // The same request as before, now paying the ticket, and this time the chapter starts.
    ServerAPIManager::GetInstance()->StoryStartNext(100, 1, true, toStoryPage(s));
    ASSERT_TRUE(s.pumpUntil([&] { return s.in->isRunning; }));
    EXPECT_EQ(s.ev->chID, 10001003);

    bool picked = false;
    auto act = [&] {
        // The question and the evidence are answered as their windows would, without penalty.
        if (s.in->gameMode == "Select" && s.in->selectModeObj->object().activeSelf() && !s.in->labelPlan) {
            s.in->selectModeObj->selectIndex = 0;
            s.in->EndSelectMode("question_lin", 0);
            s.in->selectModeObj->Dispose();
        }
        // Leaving the mode hides its window, which keeps this branch from running again while the
        // story moves on.
        if (s.in->gameMode == "Evidence" && s.in->eviMode->object().activeSelf()) {
            s.in->eviMode->ExitMode();
            s.in->ConfirmEvidence(0, "evidence_letter", 0);
        }
        // The mode stays set while the check point is on its way, so a flag limits the pick to
        // one.
        if (s.in->gameMode == "CharaSelect" && !picked) {
            picked = true;
            // The culprit selection's part: the second character is picked.
            EXPECT_EQ(s.modes.calls.back(), "CharaSelect.Setup ep1_culprit.selection_chara");
            // The index counts from 0 and the ending from 1: index 1, the second character, is
            // expected to give endEvent 2 below. The 20 is the penalty sent with the check point.
            s.in->EndCharaSelectMode(1, 20);
            s.in->charaSelectModeObj->Dispose();
        }
    };
    // The run is played in three stretches, so that a failure tells whether the result window, the
    // ending chapter or the story map was not reached.
    ASSERT_TRUE(play(s, act, [&] { return s.calls().back() == "result.SetupResult"; }));
    ASSERT_TRUE(play(s, act, [&] { return s.in->isRunning && s.ev->chID == 10001004; }));
    ASSERT_TRUE(play(s, act, [&] { return s.calls().back() == "storyMap.GoStoryMap 1 fade"; }));
    ASSERT_TRUE(s.settle());
    s.step(2);

    const std::vector<std::string> requests = s.requests();
    // Only the last four requests are compared, from the culprit on. The earlier ones belong to
    // the gate, the ticket, the question and the evidence.
    const std::vector<std::string> fromTheCulprit(requests.end() - 4, requests.end());
    // The label is empty here because a culprit pick ends the chapter instead of jumping within
    // it.
    EXPECT_EQ(fromTheCulprit, (std::vector<std::string>{
                                  R"(StoryCheckPoint {"chapterID":10001003,"labelID":"","penaltyScore":20})",
                                  R"(StoryFinish {"chapterID":10001003,"endEvent":2})",
                                  R"(StoryResultSelect {"chapterID":10001004})",
                                  R"(StoryFinish {"chapterID":10001004,"endEvent":1})",
                              }));
    EXPECT_FALSE(s.shown(&s.page->object())) << "the story map took over";
    EXPECT_FALSE(overlayUp());
    ASSERT_TRUE(ServerResCache::StoryResultData());
    // The question and the evidence were answered with a penalty of 0, so the 20 comes from the
    // culprit alone.
    EXPECT_EQ(ServerResCache::StoryResultData()->penalyScore, 20);

    const Json story = playerStory(s);
    EXPECT_EQ(story["endings"]["10001003"], 2);
    EXPECT_EQ(story["endings"]["10001004"], 1);
    EXPECT_EQ(seriesRecord(s)["currentChapterDone"], Json::array({10001001, 10001002, 10001003, 10001004}));
    const Json episode = s.player([](standin::Player& p) { return p.episodeRecords; });
    ASSERT_EQ(episode.size(), 1u);
    // Only finishing the ending chapter completes the episode, and its record must survive the
    // restart below.
    EXPECT_TRUE(episode[0]["cleared"].get<bool>());

    s.restartServer();
    EXPECT_EQ(playerStory(s), story);
    EXPECT_EQ(s.player([](standin::Player& p) { return p.episodeRecords; }), episode);
    // The restarted stand-in goes on from what it kept.
    bool replied = false;
    // A replay that does not pay is answered with a command to ask for a ticket. The server can
    // only give that answer if it still knows the chapter as played.
    ServerAPIManager::GetInstance()->StoryReplay(10001003, false, [&](std::optional<std::string>) { replied = true; });
    ASSERT_TRUE(s.pumpUntil([&] { return replied; }));
    EXPECT_EQ(ServerResCache::StoryStartData()->command, "GoRequestPayTicketForReplay");
}

// The player leaves while a reply is held back. When the reply comes, the chapter it belongs to is
// over, so it must not jump, end the chapter, start another one or leave the overlay up.
TEST(ChapterFlow, AReplyThatComesAfterThePlayerWentHomeChangesNothing) {
    struct Case {
        const char* name;
        const char* mode;  // the decision's mode, or none for the chapter's own end
        std::function<void(StoryServerStage&)> decide;
        const char* heldOperation;
    };
    const Case cases[] = {
        {"a culprit pick would end the chapter", "CharaSelect",
         [](StoryServerStage& s) { s.in->EndCharaSelectMode(0, 0); }, "StoryCheckPoint"},
        {"a deduction would jump and end the overlay", "Select",
         [](StoryServerStage& s) { s.in->EndSelectMode("chosen", 5); }, "StoryCheckPoint"},
        {"a chapter end would start the next one", nullptr, [](StoryServerStage& s) { s.in->EndEvent(1); },
         "StoryFinish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json names = {{"selectDataName", "sel01.selection"},
                            {"selectCharaDataName", "culprit01.selection_chara"}};
        Json first = {{"SetModeDataNames", names}, {"StartTalk", "[1]誰？"}};
        // The chapter-end case has no mode; its first block is then plain talk, and the end is
        // called directly.
        if (c.mode) first["GameMode"] = c.mode;
        StoryServerStage s({{"10001001", chapter(Json::array({first, {{"Label", "chosen"}, {"StartTalk", "[1]是他"}}}))}});
        s.login();
        s.inEpisodeOne({});
        // The answer names a next chapter on purpose: if the late reply were followed, a
        // StoryStartNext would appear among the requests.
        s.answer("StoryFinish", nextStep("GoNextChapter", 100, 1, 10001002));
        s.start(10001001);
        if (c.mode) {
            ASSERT_TRUE(play(s, nullptr, [&] { return s.in->gameMode == c.mode; }));
        }
        // Holding must be set before the decision, or the reply could come through first. Waiting
        // for one held reply then proves that the server has handled the request before the player
        // leaves.
        s.server->holdReplies(1);
        c.decide(s);
        ASSERT_TRUE(s.pumpUntil([&] { return s.server->heldReplies() == 1; }));
        // Calls up to here belong to the chapter's start, so clearing them leaves only what
        // leaving and the late reply cause.
        s.neighbours.log->calls.clear();
        // The count is taken after the decision, so a line that the decision itself logged is not
        // mistaken for a later jump.
        const size_t endNumbersSet = s.log.countContaining("結束編號設為", eng::log::Level::Info);
        // The order matters: the run has to be over before the reply is let go, otherwise the
        // reply would still be valid.
        s.in->ReturnMyPage();
        s.server->releaseReplies();
        ASSERT_TRUE(s.settle());
        s.step(2);

        EXPECT_EQ(s.calls(), std::vector<std::string>{"goMyPage"});
        for (const auto& r : s.requests()) {
            EXPECT_EQ(r.rfind("StoryStartNext", 0), std::string::npos) << "nothing followed the late reply: " << r;
            // In the case that ends the chapter, StoryFinish is the held request itself and is
            // expected. Only after a check point would it mean that the reply was acted on.
            if (std::string(c.heldOperation) == "StoryCheckPoint") {
                EXPECT_EQ(r.rfind("StoryFinish", 0), std::string::npos) << r;
            }
        }
        EXPECT_EQ(s.log.countContaining("結束編號設為", eng::log::Level::Info), endNumbersSet)
            << "no jump after the late reply";
        EXPECT_TRUE(s.log.contains("a reply for a chapter run that is over is dropped"));
        EXPECT_FALSE(s.in->isRunning);
        EXPECT_FALSE(overlayUp());
        // An empty dialog text shows that dropping the reply is silent for the player and raises
        // no error message.
        EXPECT_EQ(s.dialogText(), "");
    }
}

// Skipping sends the request for that half and goes to the home page; declining sends nothing and
// plays the chapter. The question is not repeated in the same run.
TEST(ChapterFlow, ThePrologueAsksOnceForEachHalfWhetherToSkipIt) {
    struct Case {
        const char* name;
        int chapter;
        bool yes;
        std::vector<std::string> requests;
        bool plays;
    };
    const Case cases[] = {
        {"the first half skipped", 10000902, true, {"SkipPrologueTutorialPart1 {}"}, false},
        {"the first half played", 10000902, false, {}, true},
        {"the second half skipped", 10000912, true, {"SkipPrologueTutorialPart2 {}"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chapters = sampleEpisode();
        // The sample episode has no file for the second half, so a one-block chapter takes its
        // number.
        chapters["10000912"] = chapter(Json::array({{{"StartTalk", "[1]後篇"}}}));
        StoryServerStage s(chapters);
        s.login();
        // The start data is filled in by hand, in place of a server reply, because NextStory reads
        // the chapter to play from it.
        ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>();
        ServerResCache::StoryStartData()->chapterID = c.chapter;
        s.neighbours.log->calls.clear();
        s.in->NextStory();
        // Chapter 10000912 is where the second half begins: 10000902 lies below it and gets the
        // first question, 10000912 itself gets the second.
        EXPECT_EQ(s.questionText(),
                  std::string(c.chapter < 10000912 ? ADVDatabase::Vocab::PrologueSkip1 : ADVDatabase::Vocab::PrologueSkip2));
        ASSERT_TRUE(s.answerQuestion(c.yes));
        ASSERT_TRUE(s.settle());
        s.step(2);
        EXPECT_EQ(s.requests(), c.requests);
        // After a yes nothing may run, and after a no the chapter must already be playing without
        // a further request.
        EXPECT_EQ(s.in->isRunning, c.plays);
        if (c.yes) {
            EXPECT_EQ(s.calls(), std::vector<std::string>{"goMyPage"}) << "the whole prologue was skipped";
            EXPECT_FALSE(overlayUp());
        }

        // Asked once per half and run: the next start plays at once.
        ServerResCache::StoryStartData()->chapterID = c.chapter;
        ServerResCache::UserData()->tutorialProgress = 1;
        // The chapter is the same as before, so the missing question can only come from its having
        // been asked already, whichever answer was given.
        s.in->NextStory();
        s.step();
        EXPECT_TRUE(s.in->isRunning);
        EXPECT_FALSE(s.question());
    }
}
