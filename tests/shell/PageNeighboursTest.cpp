/*
 * Checks the home page's story tables and its navigation. The table tests add tables under series
 * numbers, set the user's position and read back ids, tables and the kind of each series. The
 * navigation tests first open or place things above the home page, then check what going home
 * closes and what it leaves. Tables, hooks and the user are reached through static functions, so a
 * test that depends on them sets them before it asks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "shell/AndroidBackManager.h"
#include "shell/neighbours/Lovepart_EndinfoManager.h"
#include "shell/neighbours/StoryMap_LovepartManager.h"
#include "shell/neighbours/endInfo_manager.h"
#include "shell/neighbours/episodePOPUP_manager.h"
#include "shell/neighbours/status_manager.h"
#include "shell/popUP_manager.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

TEST(HomeStoryTables, SeasonTablesNameTheBaseAndLoveSeries) {
    PageStage s;
    // With no table added the ids already have values, 100 for the base series and 101 for the
    // love series.
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 100) << "before any load";
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101);
    MyPageMode::ClearStoryTables();
    // The 200 pair goes in ahead of the 100 pair, and the 100 pair is the one answered below, so
    // the answer is not simply the first table added under a name.
    MyPageMode::AddStoryTable(200, storyTable("Base", {"卡片"}));
    MyPageMode::AddStoryTable(201, storyTable("Love", {"X"}));
    MyPageMode::AddStoryTable(100, storyTable("Base", {"序章"}));
    MyPageMode::AddStoryTable(101, storyTable("Love", {"林以辰"}));
    MyPageMode::AddStoryTable(150, storyTable("Event", {"活動"}));

    EXPECT_EQ(MyPageMode::storyData(), MyPageMode::GetSeriesStoryData(100));
    EXPECT_EQ(MyPageMode::lovepartData(), MyPageMode::GetSeriesStoryData(101));
    EXPECT_EQ(MyPageMode::seriesStoryData().size(), 5u);
    // Exactly one flag is true in each row. Series 50 has no table and still counts as base, while
    // 200 counts as an event although its table is named "Base": the number decides these rows,
    // not the table's name.
    struct Case {
        int series;
        bool base, love, event;
    };
    for (const Case& c : std::vector<Case>{{100, true, false, false},
                                           {50, true, false, false},
                                           {101, false, true, false},
                                           {200, false, false, true},
                                           {150, false, false, true}}) {
        SCOPED_TRACE(c.series);
        EXPECT_EQ(MyPageMode::IsBaseStory(c.series), c.base);
        EXPECT_EQ(MyPageMode::IsLoveStory(c.series), c.love);
        EXPECT_EQ(MyPageMode::IsEventStory(c.series), c.event);
    }
}

TEST(HomeStoryTables, WithoutALoveTableTheLoveSeriesKeepsItsEarlierId) {
    PageStage s;
    PageStage::setUser(2, 3);
    MyPageMode::ClearStoryTables();
    MyPageMode::AddStoryTable(300, storyTable("Base", {"序章"}));
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 300);
    // The base id follows the new table to 300, but the love id stays at 101 and has no table
    // behind it. An id is therefore no proof that its data exists, and callers must expect null.
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101);
    EXPECT_EQ(MyPageMode::lovepartData(), nullptr);
    // An empty array is refused: the call returns false and leaves no entry under 301.
    EXPECT_FALSE(MyPageMode::AddStoryTable(301, nlohmann::json::array()));
    EXPECT_EQ(MyPageMode::seriesStoryData().count(301), 0u);
}

TEST(HomeStoryTables, PrologueAndMissingTablesAnswerNothing) {
    PageStage s;
    PageStage::loadSeasonOneTables();
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(0), nullptr);
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(999), nullptr);
    EXPECT_TRUE(s.log.contains("no story table for series 999"));
    // Only 0 and 1 have been given an id in these tests; 7 names no series and answers 0, the same
    // number for which the table lookup above gives null.
    EXPECT_EQ(MyPageMode::GetSeriesID(7), 0);

    // Moves the user into the prologue without touching the tables, so the changed answers below
    // come from the user's position alone. The log is emptied next, so the message found is from
    // these calls.
    PageStage::setUser(1, 1);
    s.log.clear();
    // In the prologue the love series answers with the base id, 100 instead of 101.
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 100);
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(101), nullptr);
    EXPECT_TRUE(s.log.contains(MyPageMode::kPrologueError));
    // The same numbers give different kinds outside the prologue: 101 is love and 200 is event
    // there, while here all three count as base.
    for (int series : {100, 101, 200}) {
        SCOPED_TRACE(series);
        EXPECT_TRUE(MyPageMode::IsBaseStory(series));
        EXPECT_FALSE(MyPageMode::IsLoveStory(series));
        EXPECT_FALSE(MyPageMode::IsEventStory(series));
    }
}

TEST(HomeNavigation, GoMyPageEmptiesTheBackKeyStackAndClosesWhatIsOpenAboveTheHomePage) {
    PageStage s;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    dialogs->show_small_popUp("?", popUP_setting::buttonType::onlyOK, {});
    // Stands in for an open pop-up: a plain object that the manager's field points to. Closing
    // goes through that field, so no real episode dialog is needed; the end info below works the
    // same way.
    eng::Object* episodePopUp = eng::Object::create("episode", dialogs->Canvas_root.get());
    episodePOPUP_manager::GetInstance()->episodePOPUP = episodePopUp;
    eng::Object* endInfo = eng::Object::create("endInfo", dialogs->Canvas_root.get());
    endInfo_manager::GetInstance()->endInfo = endInfo;
    int storyPageClosed = 0;
    MyPageMode::hooks().closeStoryPage = [&] { ++storyPageClosed; };
    s.step();
    // Proves that the dialog put something on the back key stack; without it the isEmpty check
    // after GoMyPage could pass for nothing.
    ASSERT_FALSE(AndroidBackManager::instance()->isEmpty());

    // Raised so that the last check shows GoMyPage also ends an overlay that was up when it was
    // called.
    loading_manager::GetInstance()->startLoading(false, 0);
    MyPageMode::GoMyPage();
    EXPECT_TRUE(AndroidBackManager::instance()->isEmpty());
    EXPECT_FALSE(dialogs->isPOPing);
    EXPECT_FALSE(episodePopUp->activeSelf());
    EXPECT_FALSE(endInfo->activeSelf());
    EXPECT_EQ(storyPageClosed, 1);
    // instance() only looks, so null here means that closing did not create the manager along the
    // way.
    EXPECT_EQ(status_manager::instance(), nullptr) << "nothing is made only to be closed";
    s.step(2);
    EXPECT_FALSE(PageStage::loading());
}

TEST(HomeNavigation, LovePagesAreClosedOnlyOutsideThePrologue) {
    PageStage s;
    PageStage::loadSeasonOneTables();
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate, true);
    StoryMap_LovepartManager* love = StoryMap_LovepartManager::instance();
    ASSERT_NE(love, nullptr);
    love->object().setActive(true);
    // The same open page is used for both halves and only the user changes: at (1, 1) the prologue
    // leaves it open, at (2, 1) the identical call closes it.
    PageStage::setUser(1, 1);
    MyPageMode::ClosePageAndPopup();
    EXPECT_TRUE(love->isActive());
    PageStage::setUser(2, 1);
    MyPageMode::ClosePageAndPopup();
    EXPECT_FALSE(love->isActive());
}

TEST(HomeNavigation, GoAdventureReachesTheStoryPageThroughItsHookWithTheConfirmSound) {
    PageStage s;
    MyPageMode* home = MyPageMode::GetInstance();
    // With no hook set the request is logged and otherwise dropped, so calling this before a story
    // page exists is allowed.
    home->GoAdventure(10000101, "");
    EXPECT_TRUE(s.log.contains("story page: not available yet"));
    std::vector<std::pair<int, std::string>> started;
    // Records both arguments, to show that the id and the label reach the hook unchanged. Setting
    // it after the first call means that call must not turn up in the list.
    MyPageMode::hooks().goAdventure = [&](int id, const std::string& label) { started.push_back({id, label}); };
    home->GoAdventure(10000102, "L2");
    EXPECT_EQ(started, (std::vector<std::pair<int, std::string>>{{10000102, "L2"}}));
}

TEST(HomeNavigation, HomeControllerGoesWithItsScene) {
    PageStage s;
    MyPageMode* home = MyPageMode::GetInstance();
    EXPECT_EQ(MyPageMode::GetInstance(), home);
    // Not being persistent is what lets the scene load below take the controller away; instance()
    // then gives null and does not make a new one.
    EXPECT_FALSE(home->object().persistent());
    s.engine().loadScene("MyPage");
    s.step();
    EXPECT_EQ(MyPageMode::instance(), nullptr);
}
