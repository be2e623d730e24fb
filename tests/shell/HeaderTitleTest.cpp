/*
 * Checks which title the header shows for each page and player state. Most tests are tables of
 * cases handed to runCases, which builds a new stage per case, loads the season tables, applies
 * the case's set-up, makes the bars and refreshes the title for the case's page. The title comes
 * from the current episode, the love series' chapter or the running chapter, depending on the
 * page. An empty string is the expected result wherever no title can be found. The last two tests
 * work on a stage of their own, to look at the log and at PageManager::SetPage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// One title check. An empty setUp leaves the stage as it is after the tables are loaded.
struct Case {
    const char* name;
    Page page;
    std::function<void(PageStage&)> setUp;
    std::string title;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        s.loadSeasonOneTables();
        // Runs after the tables are loaded, so that a case can clear them again, and before the
        // bars are made, so that the header starts out with the state of the case.
        if (c.setUp) c.setUp(s);
        auto bars = s.bars();
        bars.header->RefreshChapter(c.page);
        EXPECT_EQ(PageStage::title(*bars.header), c.title);
    }
}

std::function<void(PageStage&)> episode(int n) {
    return [n](PageStage&) { PageStage::setCurrentEpisode(n); };
}

// Installs a source that reports the given chapter. The chapter is copied into both lambdas
// because the source is called long after this function has returned. Passing nullopt installs a
// source with nothing to report, which differs from an empty setUp, where no source is installed
// at all.
std::function<void(PageStage&)> running(std::optional<header_controller::RunningChapter> chapter) {
    return [chapter](PageStage&) { header_controller::SetRunningChapterSource([chapter] { return chapter; }); };
}

}  // namespace

TEST(HeaderTitle, HomeScenePagesShowTheCurrentEpisodeAsAnOrdinal) {
    struct Episode {
        int n;
        const char* title;
    };
    const std::vector<Episode> episodes = {
        {0, "Murkle Prologue"}, {1, "1st Murkle"},   {2, "2nd Murkle"},   {3, "3rd Murkle"},   {4, "4th Murkle"},
        {11, "11th Murkle"},    {12, "12th Murkle"}, {13, "13th Murkle"}, {21, "21th Murkle"}, {22, "22th Murkle"},
        {23, "23th Murkle"},    {101, "101th Murkle"},
    };
    std::vector<Case> cases;
    // Six pages with 12 episodes and two cases without a usable record each make 84 cases. The
    // expected title doubles as the trace name for the episodes.
    for (Page page : {Page::MyPage, Page::StoryMap, Page::AppealTime, Page::Zukan, Page::Help, Page::Shop}) {
        for (const Episode& e : episodes) cases.push_back({e.title, page, episode(e.n), e.title});
        cases.push_back({"no series record", page, {}, "Murkle Prologue"});
        cases.push_back({"record of another season", page,
                         [](PageStage&) {
                             // Episode 4 is on record for series 100, but the user has been set to
                             // another season. The record must not be used, and the title falls
                             // back to the prologue.
                             PageStage::setUser(2, 2);
                             PageStage::setCurrentEpisode(4, 100);
                         },
                         "Murkle Prologue"});
    }
    runCases(cases);
}

TEST(HeaderTitle, LoveStoryPageShowsTheEpisodeOfTheLoveSeriesCurrentChapter) {
    // The chapter ids carry the series and the episode: 10101002 is series 101, episode 1, and
    // gives the same title as the running chapter {101, 1} in the story page test. Likewise
    // 10107001 asks for episode 7, which the table lacks, and 10200001 for series 102, which has
    // no table.
    runCases({
        {"main episode", Page::StoryMap_Lovepart, [](PageStage&) { PageStage::setSeriesChapter(101, 10100001); },
         "林以辰"},
        {"epilogue", Page::StoryMap_Lovepart, [](PageStage&) { PageStage::setSeriesChapter(101, 10101002); },
         "林以辰 後日談"},
        {"no love-series record", Page::StoryMap_Lovepart, {}, ""},
        {"no chapter yet", Page::StoryMap_Lovepart, [](PageStage&) { PageStage::setSeriesChapter(101, 0); }, ""},
        {"episode beyond the table", Page::StoryMap_Lovepart,
         [](PageStage&) { PageStage::setSeriesChapter(101, 10107001); }, ""},
        {"chapter of a series without a table", Page::StoryMap_Lovepart,
         [](PageStage&) { PageStage::setSeriesChapter(101, 10200001); }, ""},
        {"no tables loaded", Page::StoryMap_Lovepart,
         [](PageStage& s) {
             // Undoes the loading done by runCases, so that a valid chapter meets no table.
             s.home().tables.clear();
             PageStage::setSeriesChapter(101, 10100001);
         },
         ""},
    });
}

TEST(HeaderTitle, StoryPageShowsPrologueCardStoryOrTheRunningEpisode) {
    using RC = header_controller::RunningChapter;
    // The cases follow an order of precedence. The prologue flag wins over a running chapter:
    // {100, 1, false} alone would give the title of the base episode. A chapter whose last field
    // is true gives "Card Story" whatever its series. Only then is the episode looked up in the
    // table of its series, where a negative or too large number gives no title.
    runCases({
        {"prologue", Page::AdventureGame,
         [](PageStage& s) {
             s.home().prologue = true;
             header_controller::SetRunningChapterSource([] { return std::optional<RC>(RC{100, 1, false}); });
         },
         "Murkle Prologue"},
        {"prologue without a story page", Page::AdventureGame, [](PageStage& s) { s.home().prologue = true; },
         "Murkle Prologue"},
        {"card story", Page::AdventureGame, running(RC{20000000, 0, true}), "Card Story"},
        {"base episode", Page::AdventureGame, running(RC{100, 1, false}), "第一話 說謊的人"},
        {"love episode", Page::AdventureGame, running(RC{101, 1, false}), "林以辰 後日談"},
        {"episode beyond the table", Page::AdventureGame, running(RC{100, 7, false}), ""},
        {"negative episode", Page::AdventureGame, running(RC{100, -1, false}), ""},
        {"series without a table", Page::AdventureGame, running(RC{300, 1, false}), ""},
        {"no running chapter", Page::AdventureGame, running(std::nullopt), ""},
        {"no story page yet", Page::AdventureGame, {}, ""},
    });
}

TEST(HeaderTitle, NoTitleWithoutThePlayerStatusOrForAValueThatNamesNoPage) {
    runCases({
        {"page 8", Page(8), episode(2), ""},
        {"page -1", Page(-1), episode(2), ""},
        {"no player status", Page::MyPage,
         [](PageStage& s) {
             // The status object is destroyed and a frame is run before the episode is set.
             // Episode 2 would otherwise give "2nd Murkle", so the empty title can only come from
             // the missing status.
             fake_player::instanse()->object().destroy();
             s.step();
             PageStage::setCurrentEpisode(2);
         },
         ""},
    });
}

TEST(HeaderTitle, EpisodeOutsideTheTableIsLoggedNotRead) {
    PageStage s;
    s.loadSeasonOneTables();
    header_controller::SetRunningChapterSource(
        [] { return std::optional<header_controller::RunningChapter>({100, 3, false}); });
    auto bars = s.bars();
    bars.header->RefreshChapter(Page::AdventureGame);
    EXPECT_EQ(PageStage::title(*bars.header), "");
    // An empty title has several possible causes. The log line shows that the episode was checked
    // against the table and refused.
    EXPECT_TRUE(s.log.contains("episode 3 is not in the story table of series 100"));
}

TEST(HeaderTitle, SetPageRefreshesTheGivenHeaderAndOnlyRecordsWithoutOne) {
    PageStage s;
    PageStage::setCurrentEpisode(2);
    auto bars = s.bars();
    PageManager::SetPage(Page::Shop, bars.header);
    EXPECT_EQ(PageManager::nowPage(), Page::Shop);
    EXPECT_EQ(PageStage::title(*bars.header), "2nd Murkle");

    // The episode changes before the second call, so an unwanted refresh would show up as "3rd
    // Murkle".
    PageStage::setCurrentEpisode(3);
    PageManager::SetPage(Page::MyPage, nullptr);
    EXPECT_EQ(PageManager::nowPage(), Page::MyPage);
    EXPECT_EQ(PageStage::title(*bars.header), "2nd Murkle") << "no header given, no title change";
}
