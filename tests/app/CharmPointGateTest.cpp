// The charm-point gate in the client against the stand-in: what it shows for
// the points owned and needed, its tutorial, the challenge that passes it and
// leads into the chapter, and where each next step and refusal leads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "economy/motedoMission_controller.h"
#include "economy/motedoMission_manager.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Shapes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/episodePOPUP_manager.h"
#include "investigation/AchievementManager.h"
#include "quiz/AppealTimeAnimEvent.h"
#include "quiz/appealTime_manager.h"
#include "scenario/ADVManager.h"
#include "scenario/GameInterpreter.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "server/ServerResCache.h"
#include "shell/PageManager.h"
#include "shell/loading_manager.h"
#include "shell/popUP_setting.h"
#include "tests/app/HomeStage.h"
#include "tools/standin/Operation.h"
#include "tools/standin/PlayerStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Screenshot.h"

using namespace home_test;

namespace {

// Consecutive chapters of episode 1; the gate under test stands before kThird.
constexpr int kFirst = 10001001, kSecond = 10001002, kThird = 10001003;
using Gate = motedoMission_controller;

// A player whose first two chapters of episode 1 are done, on the home page
// of a client whose stand-in follows the sample's story tables.
struct GateStage : HomeStage {
    GateStage() : HomeStage(true, false, true) {}

    void progress(int charm, std::vector<int> done = {kFirst, kSecond}, int currentChapter = kSecond) {
        storeProgress(1, currentChapter, std::move(done));
        edit([&](standin::Player& p) { p.motedoData["motedo"] = charm; });
        EXPECT_THAT(reloadAndEnter(), testing::ElementsAre("menu"));
    }

    // Null until the manager and its gate object exist. The tests poll through this, so it looks
    // up the gate afresh on each call and creates nothing.
    Gate* gate() {
        motedoMission_manager* m = motedoMission_manager::instance();
        eng::Object* o = m ? m->motedo_obj.get() : nullptr;
        return o ? o->getComponent<Gate>() : nullptr;
    }
    bool gateShown() {
        Gate* g = gate();
        return g && g->object().activeInHierarchy();
    }
    // The gate is open: one content shown and the black cover down.
    bool gateOpen() {
        Gate* g = gate();
        // gateShown() has to come first: it is false for a null gate, which keeps the dereferences
        // after it from being reached.
        return gateShown() && !g->blackBlock->activeSelf() &&
               (g->contentClear_Root->activeSelf() || g->contentNotClear_Root->activeSelf());
    }
    bool tutorialShown() {
        TutorialManager* t = TutorialManager::existing();
        return t && t->object().activeSelf();
    }

    // From the home page's start button through the chapter list's play button to the open gate.
    bool toGate() {
        if (!c.tap("btnStart")) return false;
        if (!c.tap("playBTN")) return false;
        return c.until([&] { return gateOpen(); }, 600, "the charm-point gate");
    }
    // Lets the opening animation play to its end.
    void afterOpening() {
        // The 120 frames have to outlast the opening animation. If that animation grew longer,
        // checks that the tutorial is up would fail, while checks that it is absent would pass
        // without having tested anything.
        for (int i = 0; i < 120; ++i) c.frame();
    }

    // Opens the gate the way the story routers do, under the dialog layer with its opening animation.
    bool openGate(bool playAnimation = true) {
        // A gate left open by an earlier step would satisfy the wait below at once, so it is
        // hidden first.
        if (Gate* g = gate()) g->hide();
        motedoMission_manager::GetInstance()->showMotedo_start(popUP_manager::GetInstance()->getCanvasRoot(),
                                                               playAnimation);
        return c.until([&] { return gateOpen(); }, 600, "the charm-point gate");
    }
    // The charm points the client holds.
    void owned(int charm) { ServerResCache::MotedoData()->motedo = charm; }
    std::string dialogText() {
        // Gives a readable placeholder when there is no dialog, so that a comparison fails with a
        // message instead of dereferencing null.
        eng::Object* d = dialog(Kind::small_popUp_super);
        popUP_setting* setting = d ? d->getComponent<popUP_setting>() : nullptr;
        return setting && setting->content ? setting->content->text : "(no dialog)";
    }

    Json storedSeries() {
        Json out;
        edit([&](standin::Player& p) { out = p.seriesRecords[0]; });
        return out;
    }
};

// The client's base-story table with the third chapter's "needMotedo" set to
// `need` (a null value removes the key).
void needInTable(Json need) {
    // The published table is shared and const, so the change is made on a copy that then replaces
    // the pointer. Whoever still holds the old table sees no change. Call this before opening the
    // gate, which takes its needed points from the table.
    Json table = *MyPageMode::storyData();
    for (Json& part : table["episodes"][1]["parts"])
        for (Json& chapter : part["chapters"]) {
            if (chapter["chapter_id"] != kThird) continue;
            if (need.is_null())
                chapter.erase("needMotedo");
            else
                chapter["needMotedo"] = need;
        }
    MyPageMode::storyData() = std::make_shared<const Json>(std::move(table));
}

// The defaults stand for series 100 and the gated chapter, so a case that differs only in its
// command need name nothing else.
Json nextStep(const char* command, int seriesID = 100, int chapterID = kThird) {
    return nextStepAnswer(command, seriesID, 1, chapterID);
}

// The result of the episode's culprit chapter, as the ending choice reads it.
void cacheSecondChapterResult() {
    // Puts a fresh result object in the client's cache, because the answers made by nextStep carry
    // only the routing, not a result to show.
    auto result = std::make_shared<ResStoryResultData>();
    result->gainRank = "C";
    ServerResCache::StoryResultData() = result;
}

}  // namespace

TEST(CharmPointGate, ANewPlayerMeetsItBeforeTheThirdChapterAndItsChallengeLeadsIntoTheChapter) {
    GateStage s;
    s.progress(0);
    // Drops the requests made while entering, so that the exact list compared below begins with
    // the start button's.
    s.servers.game->clearRequests();
    ASSERT_TRUE(s.toGate()) << app::describeScreen(*s.c.engine);
    Gate* gate = s.gate();
    EXPECT_TRUE(gate->contentClear_Root->activeSelf()) << "the sample's gate asks for no more than a new player has";
    EXPECT_EQ(gate->remainingMotedo->text, "0");
    EXPECT_EQ(s.storedSeries()["currentChapterID"], kThird) << "the gated chapter is the current one";

    s.afterOpening();
    ASSERT_TRUE(s.tutorialShown()) << "the first gate of a fresh account explains itself";
    // The tutorial first shows its help, which btnOK closes, and then a hand. The challenge is
    // pressed with the hand still up, to check that leaving the gate takes the hand down too.
    ASSERT_TRUE(s.c.tap("btnOK"));
    ASSERT_TRUE(s.c.tap("GoChallenge"));
    EXPECT_FALSE(s.tutorialShown()) << "no hand is left pointing at a gate that has gone";
    ASSERT_TRUE(s.c.until([&] { return s.c.shown("YES"); }, 600, "the ticket question"));
    // The gate must stay active until the ticket is settled, since declining or paying still has
    // to be answered from it; the cover shows that it takes no part meanwhile.
    EXPECT_TRUE(s.gateShown() && s.gate()->blackBlock->activeSelf()) << "the gate waits, covered, behind the question";
    ASSERT_TRUE(s.c.tap("YES"));
    ASSERT_TRUE(s.c.until(
        [&] {
            GameInterpreter* in = storyInterpreter();
            return in && in->isRunning && !s.gateShown();
        },
        900, "the third chapter"));
    // The order matters. The first start request is answered with the gate, the completed mission
    // passes it, the second start request leads to the ticket question, and only YES sends the one
    // with payTicket true.
    EXPECT_EQ(s.storyRequests(), (std::vector<std::string>{
                                     R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                                     R"(StoryCompleteMotedoMission {"chapterID":10001003})",
                                     R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})",
                                     R"(StoryStartNext {"episodeID":1,"payTicket":true,"seriesID":100})",
                                 }));
    EXPECT_EQ(ServerResCache::StoryStartData()->chapterID, kThird);
    EXPECT_EQ(ServerResCache::StoryStartData()->command, "GoAdventure");
    const Json stored = s.storedSeries();
    EXPECT_EQ(stored["currentMotedoPass"], true) << "the stand-in keeps the pass";
    EXPECT_EQ(ServerResCache::StorySeriesRecords()->GetSeriesRecord(100)->currentMotedoPass, true);
}

// Draws the two contents with a real renderer and looks at the pixels, because a text component
// can hold the right string and still not be readable on screen.
TEST(CharmPointGate, BothContentsReadAt720x1280) {
    GateStage s;
    s.progress(25);
    eng::Renderer& renderer = testing_support::openHeadless(*s.c.engine);
    // The gate's tutorial was followed before.
    ServerResCache::FlagData().push_back(Gate::kTutorialFlag);
    struct Case {
        const char* name;
        int need;
        const char* shown;
    };
    // The player owns 25 points. A need of 60 lies above that and gives the not-reached content; a
    // need of 20 lies below it and gives the reached one.
    for (const Case& k : {Case{"motedo_gate_not_reached", 60, "contentNotClear_Root"},
                          Case{"motedo_gate_reached", 20, "contentClear_Root"}}) {
        SCOPED_TRACE(k.name);
        needInTable(k.need);
        // The second round starts with the first round's gate still open, and toGate begins at the
        // home page's buttons, so the gate has to go first.
        if (s.gateShown()) s.gate()->hide();
        ASSERT_TRUE(s.toGate()) << app::describeScreen(*s.c.engine);
        s.afterOpening();
        EXPECT_FALSE(s.tutorialShown());
        ASSERT_TRUE(s.c.shown(k.shown));
        const eng::Texture frame = testing_support::readScreenshot(renderer, k.name);
        ASSERT_EQ(frame.width, 720);
        ASSERT_EQ(frame.height, 1280);
        for (const auto& t : s.gate()->nowMotedo) {
            // Both contents have their own text for the owned points; the one in the inactive
            // content is not drawn and has no pixels to check.
            if (!t->object().activeInHierarchy()) continue;
            EXPECT_EQ(t->text, "25");
            EXPECT_GT(testing_support::brightestIn(frame, t->rectTransform()->worldBounds()).sum(), 300)
                << "the owned points can be read";
        }
    }
}

// Opens the gate repeatedly with different needs and owned points and compares its texts, its
// active content and the manager's own values, which have to agree with one another.
TEST(CharmPointGate, ShowsTheContentThatThePointsOwnedAndNeededCallFor) {
    struct Case {
        const char* name;
        Json need;  // null: the chapter has no "needMotedo"
        int owned;
        bool reached;
        std::string remaining;
    };
    // The remaining points are needed minus owned: 60 - 25 = 35. Text in place of a number counts
    // as 0, so "60" with 25 owned gives 0 - 25 = -25 and the gate is reached. The value is not
    // held at zero.
    const Case cases[] = {
        {"owned equal to needed", 40, 40, true, "0"},
        {"no needed points in the table", Json(), 0, true, "0"},
        {"not reached", 60, 25, false, "35"},
        {"needed points written as text are none", "60", 25, true, "-25"},
    };
    GateStage s;
    // openGate sends no start request that would move the record on, so kThird is stored as the
    // current chapter from the beginning. Otherwise the need set for kThird would not apply.
    s.progress(0, {kFirst, kSecond}, kThird);
    ServerResCache::FlagData().push_back(Gate::kTutorialFlag);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        needInTable(k.need);
        s.owned(k.owned);
        ASSERT_TRUE(s.openGate());
        Gate* gate = s.gate();
        EXPECT_EQ(gate->contentClear_Root->activeSelf(), k.reached);
        EXPECT_EQ(gate->contentNotClear_Root->activeSelf(), !k.reached);
        EXPECT_EQ(gate->remainingMotedo->text, k.remaining);
        // Follows the rule under test: only an integer in the table counts, and a missing key or a
        // text means 0.
        const int needed = k.need.is_number_integer() ? k.need.get<int>() : 0;
        // The reached and the not-reached content each have their own pair of texts, and both
        // pairs are filled whichever content is active.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(gate->nowMotedo[i]->text, std::to_string(k.owned));
            EXPECT_EQ(gate->needMotedo[i]->text, std::to_string(needed));
        }
        motedoMission_manager* m = motedoMission_manager::instance();
        EXPECT_EQ(m->getMotedoValue(), (std::vector<int>{k.owned, needed}));
        EXPECT_EQ(m->checkedClear(), k.reached);
        EXPECT_FALSE(loading_manager::instance()->isLoading) << "the opening ends the loading overlay";
    }

    // The needed points belong to the series record's current chapter in the episode being played.
    needInTable(60);
    // The table now asks for 60, so a shown "0" can only come from the record pointing elsewhere.
    s.owned(0);
    auto series = std::make_shared<ResSeriesRecords>(*ServerResCache::StorySeriesRecords());
    series->GetSeriesRecord(100)->currentChapterID = kSecond;
    ServerResCache::StorySeriesRecords() = series;
    ASSERT_TRUE(s.openGate());
    EXPECT_EQ(s.gate()->needMotedo[0]->text, "0") << "another chapter";
    // The chapter is put back so that the episode is the one thing that differs. The cache shares
    // this object, so the edits take effect without storing it again.
    series->GetSeriesRecord(100)->currentChapterID = kThird;
    series->GetSeriesRecord(100)->currentEpisodeID = 0;
    ASSERT_TRUE(s.openGate());
    EXPECT_EQ(s.gate()->needMotedo[0]->text, "0") << "another episode";
}

// Covers the tutorial's whole life: held back without an opening animation, shown after one, ended
// by the quiz button, and absent from then on.
TEST(CharmPointGate, ItsTutorialRunsOnceAtTheEndOfAnOpeningAnimationAndTheQuizButtonEndsIt) {
    GateStage s;
    s.progress(0, {kFirst, kSecond}, kThird);
    TutorialStates& steps = TutorialStates::current();
    // The quiz page's own template is not part of the client yet: a plain page stands in.
    s.c.engine->service<eng::Templates>().add(MyPageMode::kAppealTimeTemplate, [](eng::Object& parent) {
        eng::shapes::Page page = eng::shapes::makePage(&parent, MyPageMode::kAppealTimeTemplate);
        page.root->addComponent<appealTime_manager>();
        // The page starts hidden, so the later check of the current page depends on the gate's
        // button having led there.
        page.root->setActive(false);
        return page.root;
    });

    // Opened without animation, as the quiz result opens it: the help waits.
    ASSERT_TRUE(s.openGate(false));
    // The step already rises to 1 on this opening, although no help is shown; the next opening
    // with an animation must still show it.
    EXPECT_EQ(steps.motedo1, 1);
    s.afterOpening();
    EXPECT_FALSE(s.tutorialShown()) << "no opening animation ran";

    ASSERT_TRUE(s.openGate(true));
    EXPECT_FALSE(s.tutorialShown()) << "the help waits for the animation's end";
    s.afterOpening();
    ASSERT_TRUE(s.tutorialShown());
    EXPECT_TRUE(TutorialManager::existing()->helpGroup->object().activeSelf());
    ASSERT_TRUE(s.c.tap("btnOK"));
    TutorialManager* tutorial = TutorialManager::existing();
    // Help and hand are separate groups: confirming the help brings up the hand, which has to sit
    // at the position the gate defines.
    ASSERT_TRUE(tutorial->touchGroup->activeSelf()) << "then the hand";
    EXPECT_EQ(tutorial->tutorialHand->object().localPosition().x, Gate::kHandX);
    EXPECT_EQ(tutorial->tutorialHand->object().localPosition().y, Gate::kHandY);

    ASSERT_TRUE(s.c.tap("GoAppealTime"));
    EXPECT_FALSE(s.tutorialShown());
    EXPECT_FALSE(s.gateShown());
    EXPECT_EQ(steps.motedo1, 2);
    EXPECT_EQ(PageManager::nowPage(), PageManager::NowPage::AppealTime) << "the quiz page";
    ASSERT_TRUE(s.c.until([&] { return s.count("SetFlag") == 1; }, 120, "the saved flag"));
    s.edit([](standin::Player& p) { EXPECT_THAT(p.flags, testing::Contains(Gate::kTutorialFlag)); });

    // Tries both ways of opening, since they differ in when the tutorial is considered. The flag
    // count after the loop shows that neither saved the flag a second time.
    for (bool animation : {true, false}) {
        ASSERT_TRUE(s.openGate(animation));
        s.afterOpening();
        EXPECT_FALSE(s.tutorialShown()) << "later openings show none";
    }
    EXPECT_EQ(s.count("SetFlag"), 1);
}

// Replaces the server's answers to the challenge, and where needed to the start request after it,
// then checks where each one takes the player. One stage serves all cases, with the home page
// entered anew for each.
TEST(CharmPointGate, TheServersNextStepAfterTheChallengeLeadsOnFromTheGate) {
    // What the player ends up on after the clear animation.
    enum class Then {
        HomeSceneAgain,      // the home scene loaded again
        HomePage,            // the home page's entry, no scene load
        EndingChoiceOver,    // the ending choice over the gate, which stays
        GateAgain,           // the gate opened again
        TicketQuestion,      // the ticket window over the gate
        Chapter,             // the chapter on the story page
        GateHidden,          // the gate hidden, nothing else
        Covered,             // the gate stays, covered
    };
    struct Case {
        const char* name;
        Json answer;          // of "StoryCompleteMotedoMission"
        // Null means that the case does not replace the answer to StoryStartNext.
        Json startAnswer;     // of the "StoryStartNext" that follows, when one is sent
        Then then;
        std::string dialog;   // the refusal shown before going home
        const char* press;    // pressed on what the step opened
        // Where press is null this repeats then, and the final check shows that the outcome holds.
        Then after;
    };
    const std::string refused = Gate::kRefusalText;
    const std::string notOpened = Gate::kNotOpenedText;
    const Case cases[] = {
        {"GoMyPage", nextStep("GoMyPage"), nullptr, Then::HomeSceneAgain, "", nullptr, Then::HomeSceneAgain},
        {"GoEpisodeResult", nextStep("GoEpisodeResult"), nullptr, Then::EndingChoiceOver, "", nullptr,
         Then::EndingChoiceOver},
        {"GoMotedoMission", nextStep("GoMotedoMission"), nullptr, Then::GateAgain, "", nullptr, Then::GateAgain},
        {"GoRequestPayTicket, declined", nextStep("GoRequestPayTicket"), nullptr, Then::TicketQuestion, "", "NO",
         Then::HomePage},
        {"GoRequestPayTicketForReplay, taken", nextStep("GoRequestPayTicketForReplay", 100, kSecond), nullptr,
         Then::TicketQuestion, "", "YES", Then::Chapter},
        {"GoAdventure", nextStep("GoAdventure"), nullptr, Then::Chapter, "", nullptr, Then::Chapter},
        {"GoNextChapterReplay", nextStep("GoNextChapterReplay"), nullptr, Then::GateHidden, "", nullptr,
         Then::GateHidden},
        {"GoNextChapter, then the chapter", nextStep("GoNextChapter"), nextStep("GoAdventure"), Then::Chapter, "",
         nullptr, Then::Chapter},
        {"GoStoryMap of the base story", nextStep("GoStoryMap", 100), nullptr, Then::GateHidden, "", nullptr,
         Then::GateHidden},
        {"GoStoryMap of another series", nextStep("GoStoryMap", 200), nullptr, Then::HomeSceneAgain, "", nullptr,
         Then::HomeSceneAgain},
        {"a command the gate has no way for", nextStep("GoOtokoZukan"), nullptr, Then::Covered, "", nullptr,
         Then::Covered},
        {"the challenge refused", standin::answer::refusal("error_no_enough_motedo"), nullptr, Then::HomeSceneAgain,
         refused, nullptr, Then::HomeSceneAgain},
        {"the next chapter not open yet", nextStep("GoNextChapter"), standin::answer::refusal("error_episode_isnt_opened"),
         Then::HomeSceneAgain, notOpened, nullptr, Then::HomeSceneAgain},
        {"the next chapter refused otherwise", nextStep("GoNextChapter"), standin::answer::refusal("error_no_enough_ticket"),
         Then::HomeSceneAgain, refused, nullptr, Then::HomeSceneAgain},
    };
    GateStage s;
    s.progress(0, {kFirst, kSecond}, kThird);
    ServerResCache::FlagData().push_back(Gate::kTutorialFlag);
    // The result's host made before the gate, as an earlier episode's result makes it.
    ASSERT_TRUE(AchievementManager::GetInstance());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
        // Kept from before the challenge. When the home scene is loaded again this handle goes
        // empty, which is how HomeSceneAgain and HomePage are told apart.
        const eng::Handle<MyPageMode> home(MyPageMode::instance());
        cacheSecondChapterResult();
        s.servers.game->registerOperation("StoryCompleteMotedoMission",
                                          [answer = k.answer](standin::OperationCall&) { return answer; });
        if (!k.startAnswer.is_null())
            s.servers.game->registerOperation("StoryStartNext",
                                              [answer = k.startAnswer](standin::OperationCall&) { return answer; });
        // Cleared after the reload, so that the first recorded request must be the challenge
        // itself.
        s.servers.game->clearRequests();
        ASSERT_TRUE(s.openGate());
        ASSERT_TRUE(s.c.tap("GoChallenge"));
        ASSERT_TRUE(s.c.until([&] { return !s.gate()->animation_root_clear->activeSelf() || !s.gateShown(); }, 600,
                              "the clear animation's end"));
        // The refusal waits for its OK, and only then does the way home begin, so it is pressed
        // before the outcome is awaited.
        if (!k.dialog.empty()) {
            ASSERT_TRUE(s.c.until([&] { return dialog(Kind::small_popUp_super) != nullptr; }, 600, "the refusal"));
            EXPECT_EQ(s.dialogText(), k.dialog);
            ASSERT_TRUE(press(*dialog(Kind::small_popUp_super), {"OK"}));
        }
        // Reads the state afresh on each call, so the same check serves for waiting on an outcome
        // and for confirming it later.
        auto outcome = [&](Then then) -> bool {
            GameInterpreter* in = storyInterpreter();
            switch (then) {
                case Then::HomeSceneAgain: return !home.get() && s.menuIn() && !s.gateShown();
                case Then::HomePage: return home.get() && s.menuIn() && !s.gateShown();
                case Then::EndingChoiceOver: {
                    AchievementManager* host = AchievementManager::GetInstance();
                    eng::Object& gate = s.gate()->object();
                    // The result's host was made before the gate, so it would lie below it unless
                    // moved. Sharing the gate's parent and having the higher sibling index puts it
                    // on top.
                    return s.gateShown() && host && host->windowP2->object().activeInHierarchy() &&
                           host->object().parent() == gate.parent() &&
                           host->object().siblingIndex() > gate.siblingIndex();
                }
                case Then::GateAgain: return s.gateOpen() && s.gate()->contentClear_Root->activeSelf();
                case Then::TicketQuestion: return s.gateShown() && s.c.shown("YES") && s.c.shown("NO");
                case Then::Chapter: return in && in->isRunning && !s.gateShown();
                // The living home handle shows that no scene was loaded, which a hidden gate alone
                // would not tell.
                case Then::GateHidden: return !s.gateShown() && home.get();
                case Then::Covered: return s.gateShown() && s.gate()->blackBlock->activeSelf();
            }
            return false;
        };
        ASSERT_TRUE(s.c.until([&] { return outcome(k.then); }, 1200, k.name)) << app::describeScreen(*s.c.engine);
        if (k.press) {
            ASSERT_TRUE(s.c.tap(k.press));
            ASSERT_TRUE(s.c.until([&] { return outcome(k.after); }, 1200, k.press)) << app::describeScreen(*s.c.engine);
        }
        // Runs on for 30 frames to catch a late step, such as a second routing, that would undo
        // the outcome just reached.
        for (int i = 0; i < 30; ++i) s.c.frame();
        EXPECT_TRUE(outcome(k.after)) << "and stays";
        EXPECT_FALSE(loading_manager::instance()->isLoading) << "no loading overlay is left";
        const std::vector<std::string> requests = s.storyRequests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0], R"(StoryCompleteMotedoMission {"chapterID":10001003})");
        if (!k.startAnswer.is_null()) {
            // GoNextChapter makes the client ask again, and without a ticket: paying needs the
            // player's consent first.
            EXPECT_THAT(requests, testing::Contains(R"(StoryStartNext {"episodeID":1,"payTicket":false,"seriesID":100})"));
        }
    }

    // The clear sequence on its own, as the quiz result plays it, routes the stored next step without a call.
    ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
    s.servers.game->clearRequests();
    // A fresh object, so that nothing routed by the last case is left in it. Its command is the
    // only thing the clear sequence has to go by here.
    ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>();
    ServerResCache::StoryStartData()->command = "GoNextChapterReplay";
    motedoMission_manager::GetInstance()->showMotedo_clear(popUP_manager::GetInstance()->getCanvasRoot());
    // Seeing the animation first makes sure the gate closes because the sequence ran, not because
    // it never opened.
    ASSERT_TRUE(s.c.until([&] { return s.gate()->animation_root_clear->activeSelf(); }, 60, "the clear animation"));
    ASSERT_TRUE(s.c.until([&] { return !s.gateShown(); }, 600, "the gate routed"));
    EXPECT_EQ(s.storyRequests(), std::vector<std::string>{});
}

// Leaves the gate by the back key, the close button and the shop button, and checks that none of
// them completes the mission or saves the tutorial's flag.
TEST(CharmPointGate, ItsOtherWaysOutLeaveTheGateNotPassedAndNoTutorialHandBehind) {
    struct Case {
        const char* name;
        bool withTutorialHand;
        // Runs with the gate open and the tutorial in the state that withTutorialHand asks for;
        // the home page must come back afterwards.
        std::function<void(GateStage&)> leave;
        const char* logged;  // what the first form of the place it leads to says
    };
    const Case cases[] = {
        {"the back key presses its close button", false,
         [](GateStage& s) {
             s.c.engine->service<eng::Input>().pressBack();
             s.c.frame();
         },
         nullptr},
        {"the close button with the tutorial's hand up", true, [](GateStage& s) { EXPECT_TRUE(s.c.tap("Close")); },
         nullptr},
        {"the coin shop with the tutorial's hand up", true, [](GateStage& s) { EXPECT_TRUE(s.c.tap("GoCoinShop")); },
         "shop: not available yet (tab 2)"},
    };
    GateStage s;
    s.progress(0, {kFirst, kSecond}, kThird);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_THAT(s.reloadAndEnter(), testing::Contains("menu"));
        s.servers.game->clearRequests();
        ASSERT_TRUE(s.openGate());
        s.afterOpening();
        if (k.withTutorialHand) {
            ASSERT_TRUE(s.tutorialShown());
            ASSERT_TRUE(s.c.tap("btnOK"));
            ASSERT_TRUE(TutorialManager::existing()->touchGroup->activeSelf());
        } else if (TutorialManager* tutorial = TutorialManager::existing()) {
            // The opening has brought up the tutorial here as well. It is closed so that the back
            // key meets the gate and not the tutorial lying over it.
            tutorial->CloseAll();
        }
        // Capturing starts just before leaving, so a line logged earlier cannot satisfy the check.
        testing_support::LogCapture log;
        k.leave(s);
        ASSERT_TRUE(s.c.until([&] { return !s.gateShown() && s.menuIn(); }, 600, "the home page"));
        EXPECT_FALSE(s.tutorialShown());
        if (k.logged) {
            EXPECT_TRUE(log.has(k.logged));
        }
        EXPECT_EQ(s.count("StoryCompleteMotedoMission"), 0);
        EXPECT_EQ(s.count("SetFlag"), 0) << "only the quiz button ends the tutorial";
        EXPECT_FALSE(loading_manager::instance()->isLoading);
        // Each pass through the tutorial raises its step; let the next case start it again.
        TutorialStates::current().motedo1 = 0;
    }
}

// Enters the gate from the end of a chapter, where the story page is on screen and the next step
// is already cached, instead of from the home page.
TEST(CharmPointGate, TheStoryPagesRoutingAfterAChapterOpensItInPlaceOfThePage) {
    GateStage s;
    s.progress(0, {kFirst, kSecond}, kThird);
    GameInterpreter* in = storyInterpreter();
    ASSERT_TRUE(in);
    // Made active by hand, since no chapter was played; otherwise the check that the page gets
    // hidden would pass without anything happening.
    ADVManager::existing()->object().setActive(true);
    ServerResCache::StoryStartData() = std::make_shared<ResStoryStartData>();
    *ServerResCache::StoryStartData() = {"GoMotedoMission", 100, 1, kThird, "", 0, 0};
    // Called with no value, so the routing goes by the next step stored just above.
    in->ServerAfterEndEvent(std::nullopt);
    ASSERT_TRUE(s.c.until([&] { return s.gateOpen(); }, 600, "the charm-point gate"));
    EXPECT_FALSE(ADVManager::existing()->object().activeInHierarchy()) << "the story page is hidden";
    // The gate hangs under the dialog layer. Under the story page it would disappear together with
    // that page.
    EXPECT_EQ(s.gate()->object().parent(), popUP_manager::GetInstance()->getCanvasRoot());
    EXPECT_EQ(s.gate()->needMotedo[0]->text, "0");
}
