// The episode pop-up opened from the home page's start button against the
// stand-in: what it lists for the player's progress, and where the server's
// answer to its starts leads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/episodePOPUP_manager.h"
#include "scenario/ADVManager.h"
#include "shell/popUP_setting.h"
#include "tests/app/HomeStage.h"
#include "tools/standin/Operation.h"
#include "tools/standin/PlayerStore.h"

using namespace home_test;

namespace {

// The chapters of the one episode under test, in the order their rows are compared. kEnding
// belongs to the last part, whose row can be shown but not chosen.
constexpr int kFirst = 10001001, kSecond = 10001002, kThird = 10001003, kEnding = 10001004;

// Returns null when the pop-up does not appear in time. The tap is checked with EXPECT because a
// GoogleTest ASSERT cannot be used in a function that returns a value, so callers assert on the
// pointer.
episodePOPUP_controller* openPopUp(HomeStage& s) {
    EXPECT_TRUE(s.c.tap("btnStart"));
    if (!s.c.until([&] { return s.c.shown(episodePOPUP_manager::kTemplate); }, 600, "the episode pop-up")) return nullptr;
    return episodePOPUP_manager::instance()->episodePOPUP.get();
}

// What a chapter's row shows, reduced to values, so that a whole list can be compared in one
// expectation.
struct Row {
    bool canPlay;
    std::string bg;
    std::string name;
    bool operator==(const Row&) const = default;
};

// Lets GoogleTest print readable rows when a comparison fails. It sits in Row's own namespace
// because that is where argument-dependent lookup searches.
std::ostream& operator<<(std::ostream& o, const Row& r) { return o << r.canPlay << " " << r.bg << " " << r.name; }

// Rows are found by object name, such as "chapter10001001". A chapter without an episode_chapter
// component yields the same value as the test's untouched row, which is how a chapter the player
// has not reached is recognised.
Row row(HomeStage& s, int chapterID) {
    eng::Object* o = s.c.find("chapter" + std::to_string(chapterID));
    episode_chapter* r = o ? o->getComponent<episode_chapter>() : nullptr;
    if (!r) return {false, "(template look)", ""};
    return {r->canPlay, r->bgName, r->chapterName->text};
}

// The defaults describe the first chapter of series 100, so a case names only what differs, as the
// one with series 200 does.
Json nextStep(const char* command, int seriesID = 100, int chapterID = kFirst) {
    return nextStepAnswer(command, seriesID, 1, chapterID);
}

}  // namespace

// One stage serves the four cases in turn: progress is set, the pop-up opened, inspected and
// closed again, so the next case builds its rows from its own progress.
TEST(EpisodePopUp, ListsWhatIsDoneAndWhatIsBeingPlayedAndTheLastPartCannotBeChosen) {
    using Ep = episodePOPUP_manager;
    const Row untouched{false, "(template look)", ""};
    struct Case {
        const char* name;
        // The chapter being played, with two special values: 0 when nothing has begun and
        // kEpisodeFinished when the episode is over.
        int currentChapter;
        std::vector<int> done;
        std::vector<Row> rows;  // the four chapters in order
        // The label counts finished chapters, not the one being played: with two done and the
        // third under way it reads "2 / 4 Chapter". Once the episode is over it is empty and
        // nextEpisode is true instead.
        std::string play;
        bool nextEpisode;
        std::string mainPart;
    };
    const std::vector<Case> cases = {
        {"nothing begun", 0, {}, {untouched, untouched, untouched, untouched}, "0 / 4 Chapter", false, "？？？"},
        {"two done, the third being played",
         kThird,
         {kFirst, kSecond},
         {{true, Ep::kCommonChapter, "重逢"}, {true, Ep::kCommonChapter, "誰在說謊"}, {true, Ep::kPlayingChapter, "說謊的人"},
          untouched},
         "2 / 4 Chapter",
         false,
         "本篇"},
        {"the ending, in the last part, being played",
         kEnding,
         {kFirst, kSecond, kThird},
         {{true, Ep::kCommonChapter, "重逢"}, {true, Ep::kCommonChapter, "誰在說謊"}, {true, Ep::kCommonChapter, "說謊的人"},
          {false, Ep::kCantPlayChapter, "真相"}},
         "3 / 4 Chapter",
         false,
         "本篇"},
        {"the episode over",
         Ep::kEpisodeFinished,
         {kFirst, kSecond, kThird, kEnding},
         {{true, Ep::kCommonChapter, "重逢"}, {true, Ep::kCommonChapter, "誰在說謊"}, {true, Ep::kCommonChapter, "說謊的人"},
          {false, Ep::kCantPlayChapter, "真相"}},
         "",
         true,
         "本篇"},
    };
    HomeStage s(true, false, true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fatal failure inside progress returns only from progress, so this wrapper is needed to
        // stop the test as well.
        ASSERT_NO_FATAL_FAILURE(s.progress(1, k.currentChapter, k.done));
        episodePOPUP_controller* popUp = openPopUp(s);
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->popSetting->title->text, "第一話 說謊的人");
        std::vector<Row> rows;
        for (int id : {kFirst, kSecond, kThird, kEnding}) rows.push_back(row(s, id));
        EXPECT_EQ(rows, k.rows);
        EXPECT_EQ(popUp->playBTN->object().child(0)->getComponent<eng::Text>()->text, k.play);
        EXPECT_EQ(popUp->next_episode, k.nextEpisode);
        EXPECT_FALSE(popUp->go_lovepart);
        eng::Object* firstBlock = popUp->contentRoot->child(0);
        EXPECT_EQ(firstBlock->child(0)->child(0)->getComponent<eng::Text>()->text, k.mainPart);
        // The spacer has to remain the last child even after the chapter blocks have been added to
        // the same root.
        EXPECT_EQ(popUp->contentRoot->child(popUp->contentRoot->childCount() - 1)->name(), "space") << "stays last";
        // Adds up the active flags. Three portraits are expected whatever the progress; only the
        // picture they carry changes.
        int shownSuspects = 0;
        for (const auto& portrait : popUp->suspects) shownSuspects += portrait->object().activeSelf();
        EXPECT_EQ(shownSuspects, 3);
        // The episode's title picture and its suspects, the men only once the
        // investigation chapter is done, show as drawn, not in the placeholder's colour.
        const bool investigated = std::find(k.done.begin(), k.done.end(), kSecond) != k.done.end();
        const std::pair<eng::Image*, std::string> pictures[] = {
            {popUp->headerImg.get(), "chapter_select_title_m1_1"},
            {popUp->suspects[0].get(), investigated ? "chara_lin_01" : episodePOPUP_manager::kSecretSuspect},
        };
        for (const auto& [image, name] : pictures) {
            ASSERT_TRUE(image && image->sprite) << name;
            EXPECT_EQ(image->sprite->name, name);
            EXPECT_EQ(image->color, eng::Color::white()) << name;
        }
        episodePOPUP_manager::instance()->closePOPUP();
        // The rows are looked up only after a frame has run, which gives the close time to take
        // effect.
        s.c.frame();
        EXPECT_FALSE(s.c.shown("chapter" + std::to_string(kFirst))) << "the rows go with the pop-up";
    }
}

TEST(EpisodePopUp, TheServersAnswerToAStartLeadsOnOrBackHome) {
    struct Case {
        const char* name;
        Json answer;
        // What shows once the answer is carried out.
        std::function<bool(HomeStage&)> shown;
        bool popUpStays;
    };
    auto says = [](const char* text) {
        return [text](HomeStage&) {
            // These checks are polled while the screen is changing, so a dialog that does not
            // exist yet counts as not shown.
            eng::Object* d = dialog(Kind::small_popUp_super);
            return d && d->getComponent<popUP_setting>()->content->text == text;
        };
    };
    auto storyPage = [](HomeStage&) {
        ADVManager* page = ADVManager::existing();
        return page && page->object().activeInHierarchy();
    };
    auto ticketQuestion = [](HomeStage&) {
        eng::Object* d = dialog(Kind::small);
        // The question names 重逢, the title of kFirst, which is the chapter nextStep puts in the
        // answer by default.
        return d && d->getComponent<popUP_setting>()->content->text == "使用1張故事票閱讀「重逢」？";
    };
    // Needs a GetUserData request made since the log was cleared as well as a running home entry,
    // so the home page that was there before the tap does not satisfy it.
    auto homeAgain = [](HomeStage& s) { return s.count("GetUserData") > 0 && MyPageMode::instance()->entryRunning(); };
    const std::vector<Case> cases = {
        {"an episode not open yet", standin::answer::refusal("error_episode_isnt_opened"),
         says(episodePOPUP_manager::kNotOpenedText), true},
        {"any other refusal", standin::answer::refusal("error_no_enough_ticket"), says(episodePOPUP_manager::kRefusalText),
         true},
        {"a chapter to play", nextStep("GoAdventure"), storyPage, false},
        {"the ticket window first", nextStep("GoRequestPayTicket"), ticketQuestion, true},
        {"the story map of another series", nextStep("GoStoryMap", 200), homeAgain, false},
    };
    HomeStage s(true, false, true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_NO_FATAL_FAILURE(s.progress(1, 0, {}));
        const Json answer = k.answer;
        // The handler holds its own copy of the answer because it stays registered with the server
        // after this statement, until the next case replaces it.
        s.servers.game->registerOperation("StoryStartNext", [answer](standin::OperationCall&) { return answer; });
        ASSERT_TRUE(openPopUp(s));
        // Cleared after the pop-up has opened and before the tap, so the requests counted below
        // come from the tap alone.
        s.servers.game->clearRequests();
        ASSERT_TRUE(s.c.tap("playBTN"));
        ASSERT_TRUE(s.c.until([&] { return k.shown(s); }, 600, "the next step"));
        EXPECT_EQ(s.count("StoryStartNext"), 1);
        EXPECT_EQ(s.c.shown(episodePOPUP_manager::kTemplate), k.popUpStays);
        // An open story page would cover the home page and could satisfy a later case's check, so
        // it is closed before the next round.
        if (ADVManager* page = ADVManager::existing()) page->Close();
    }
}

TEST(EpisodePopUp, ADoneChapterIsReplayedAndTheOneBeingPlayedContinued) {
    HomeStage s(true, false, true);
    // With kFirst done and kSecond current, tapping the first must send StoryReplay and tapping
    // the second StoryStartNext. Progress is set again in each round, so both start from the same
    // state.
    for (const auto& [chapter, operation] : {std::pair{kFirst, "StoryReplay"}, std::pair{kSecond, "StoryStartNext"}}) {
        SCOPED_TRACE(operation);
        ASSERT_NO_FATAL_FAILURE(s.progress(1, kSecond, {kFirst}));
        ASSERT_TRUE(openPopUp(s));
        s.servers.game->clearRequests();
        ASSERT_TRUE(s.c.tap("chapter" + std::to_string(chapter)));
        ASSERT_TRUE(s.c.until([&] { return s.count(operation) == 1; }, 600, operation));
        // One stored list is searched, because the begin and end iterators and the result must
        // belong to the same container.
        const auto requests = s.servers.game->requests();
        const auto sent = std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.operation == operation; });
        ASSERT_NE(sent, requests.end());
        if (std::string(operation) == "StoryReplay") {
            // A missing chapterID reads as 0, which matches no chapter here, so leaving the
            // parameter out fails too.
            EXPECT_EQ(sent->params.value("chapterID", 0), chapter);
        }
        ASSERT_TRUE(s.c.until([] { return dialog(Kind::small) != nullptr; }, 600, "the ticket question"))
            << app::describeScreen(*s.c.engine);
        ASSERT_TRUE(press(*dialog(Kind::small), {"NO"}));
        // The wait's result is not used; the expectation that follows reports a pop-up that stayed
        // open.
        s.c.until([&] { return !s.c.shown(episodePOPUP_manager::kTemplate); }, 120, "the pop-up closed");
        EXPECT_FALSE(s.c.shown(episodePOPUP_manager::kTemplate)) << "the ticket window's cancel closes the pop-up";
    }
}
