/*
 * Runs the home controller, the page manager and several pages together, with the client's own
 * services installed over the page stage. The story tables, layers and hooks are reached through
 * static functions of the home controller, so a test sets the tables, player progress and hooks it
 * depends on before it checks anything. Progress 1 stands for a player inside the prologue and 2
 * for one past it, and many answers change with it. Page templates have to be registered on the
 * stage before a page can be made. The later tests follow one page to the next and check what is
 * left open and whether the loading overlay is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Client.h"
#include "cards/OtokoZukanManager.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "home/Event_Mypage.h"
#include "home/MyPageMode.h"
#include "home/endInfo_manager.h"
#include "home/episodePOPUP_manager.h"
#include "home/status_manager.h"
#include "home/storyMap_manager.h"
#include "love_routes/Lovepart_EndinfoManager.h"
#include "love_routes/StoryMap_LovepartManager.h"
#include "quiz/appealTime_manager.h"
#include "shell/AndroidBackManager.h"
#include "shell/popUP_manager.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// The page stage with the client's own services of the higher layers
// installed in place of the scripted ones, on the same layers.
struct InstalledStage : PageStage {
    // The base stage is constructed first, so installing here replaces services it has already set
    // up. The layers are then handed to the home controller, which is why pages it makes can be
    // looked up under this stage's own mid layer.
    InstalledStage() {
        app::installNeighbours(engine());
        MyPageMode::back_UI() = backLayer();
        MyPageMode::mid_UI() = midLayer();
    }
    // Season 1's tables, loaded as the home page would.
    static void loadTables() {
        // The tables are static and can still hold another test's series, so they are emptied
        // before the two are added. Each add is checked because a table can be refused.
        MyPageMode::ClearStoryTables();
        EXPECT_TRUE(MyPageMode::AddStoryTable(100, seasonOneBase()));
        EXPECT_TRUE(MyPageMode::AddStoryTable(101, seasonOneLove()));
    }
};

}  // namespace

TEST(HomeStoryTables, SeasonTablesNameTheBaseAndLoveSeries) {
    InstalledStage s;
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 100) << "before any load";
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101);
    // The base and love tables are added after 200 and 201, which have the same kinds. Series 100
    // and 101 must still end up as the main pair, with 200 counted as an event although its kind
    // is "Base".
    MyPageMode::ClearStoryTables();
    EXPECT_TRUE(MyPageMode::AddStoryTable(200, storyTable("Base", {"卡片"})));
    EXPECT_TRUE(MyPageMode::AddStoryTable(201, storyTable("Love", {"X"})));
    EXPECT_TRUE(MyPageMode::AddStoryTable(100, storyTable("Base", {"序章"})));
    EXPECT_TRUE(MyPageMode::AddStoryTable(101, storyTable("Love", {"林以辰"})));
    EXPECT_TRUE(MyPageMode::AddStoryTable(150, storyTable("Event", {"活動"})));

    EXPECT_EQ(MyPageMode::storyData(), MyPageMode::GetSeriesStoryData(100));
    EXPECT_EQ(MyPageMode::lovepartData(), MyPageMode::GetSeriesStoryData(101));
    EXPECT_EQ(MyPageMode::seriesStoryData().size(), 5u);
    struct Case {
        int series;
        bool base, love, event;
    };
    // Each row has exactly one true answer. Series 50 was not added at all and still counts as
    // base, so the test for a base story must not need a loaded table.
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
    InstalledStage s;
    // Progress 2 matters here: during the prologue the love series answers with the base id, which
    // would hide the 101 that this test looks for.
    PageStage::setUser(2, 3);
    MyPageMode::ClearStoryTables();
    EXPECT_TRUE(MyPageMode::AddStoryTable(300, storyTable("Base", {"序章"})));
    // The base id moves to 300 with the new table, while the love id stays 101 although its data
    // is gone. An id alone is therefore no proof that a table is loaded.
    EXPECT_EQ(MyPageMode::GetSeriesID(0), 300);
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 101);
    EXPECT_EQ(MyPageMode::lovepartData(), nullptr);
    // A JSON array is not a usable table: the add answers false and must not leave an empty entry
    // behind for 301.
    EXPECT_FALSE(MyPageMode::AddStoryTable(301, nlohmann::json::array()));
    EXPECT_EQ(MyPageMode::seriesStoryData().count(301), 0u);
}

TEST(HomeStoryTables, PrologueAndMissingTablesAnswerNothing) {
    InstalledStage s;
    InstalledStage::loadTables();
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(0), nullptr);
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(999), nullptr);
    EXPECT_TRUE(s.log.contains("no story table for series 999"));
    // The argument is a kind, 0 for base and 1 for love, not a series id. Another kind such as 7
    // answers 0.
    EXPECT_EQ(MyPageMode::GetSeriesID(7), 0);

    PageStage::setUser(1, 1);
    // Emptying the log makes sure that the message found below comes from the prologue half of the
    // test.
    s.log.clear();
    EXPECT_EQ(MyPageMode::GetSeriesID(1), 100);
    // Series 101 is loaded at this point, yet its data is held back and an error is logged,
    // because the player is still in the prologue.
    EXPECT_EQ(MyPageMode::GetSeriesStoryData(101), nullptr);
    EXPECT_TRUE(s.log.contains(MyPageMode::kPrologueError));
    // During the prologue the three kinds collapse into one: even 200, which has no table here,
    // counts as base.
    for (int series : {100, 101, 200}) {
        SCOPED_TRACE(series);
        EXPECT_TRUE(MyPageMode::IsBaseStory(series));
        EXPECT_FALSE(MyPageMode::IsLoveStory(series));
        EXPECT_FALSE(MyPageMode::IsEventStory(series));
    }
}

TEST(HomeNavigation, GoMyPageEmptiesTheBackKeyStackAndClosesWhatIsOpenAboveTheHomePage) {
    InstalledStage s;
    popUP_manager* dialogs = popUP_manager::GetInstance();
    dialogs->show_small_popUp("?", popUP_setting::buttonType::onlyOK, {});
    eng::Object* episodePopUp = eng::Object::create("episode", dialogs->Canvas_root.get());
    episodePOPUP_manager::GetInstance()->episodePOPUP = episodePopUp->addComponent<episodePOPUP_controller>();
    eng::Object* endInfo = eng::Object::create("endInfo", dialogs->Canvas_root.get());
    endInfo_manager::GetInstance()->endInfo = endInfo;
    s.step();
    // Something has to be on the back key stack first, or finding it empty after GoMyPage would
    // prove nothing.
    ASSERT_FALSE(AndroidBackManager::instance()->isEmpty());

    // The overlay is already up when GoMyPage is called, so the last check shows that it stays up
    // while the home page's entry runs.
    loading_manager::GetInstance()->startLoading(false, 0);
    MyPageMode::GoMyPage();
    EXPECT_TRUE(AndroidBackManager::instance()->isEmpty());
    EXPECT_FALSE(dialogs->isPOPing);
    EXPECT_FALSE(episodePopUp->activeSelf());
    EXPECT_FALSE(endInfo->activeSelf());
    EXPECT_EQ(status_manager::instance(), nullptr) << "nothing is made only to be closed";
    EXPECT_TRUE(MyPageMode::instance()->entryRunning()) << "the home page's entry takes the overlay over";
    EXPECT_TRUE(PageStage::loading());
}

TEST(HomeNavigation, LovePagesAreClosedOnlyOutsideThePrologue) {
    InstalledStage s;
    InstalledStage::loadTables();
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate, true);
    StoryMap_LovepartManager* love = StoryMap_LovepartManager::instance();
    ASSERT_NE(love, nullptr);
    love->object().setActive(true);
    // The same open page is closed twice over, with only the progress changed: at 1 it is left
    // alone, at 2 it is hidden.
    PageStage::setUser(1, 1);
    MyPageMode::ClosePageAndPopup();
    EXPECT_TRUE(love->isActive());
    PageStage::setUser(2, 1);
    MyPageMode::ClosePageAndPopup();
    EXPECT_FALSE(love->isActive());
}

TEST(HomeNavigation, HomeControllerGoesWithItsScene) {
    InstalledStage s;
    MyPageMode* home = MyPageMode::GetInstance();
    EXPECT_EQ(MyPageMode::GetInstance(), home);
    EXPECT_FALSE(home->object().persistent());
    s.engine().loadScene("MyPage");
    s.step();
    // instance() only looks, while GetInstance() would make a new controller here and hide that
    // the old one went with its scene.
    EXPECT_EQ(MyPageMode::instance(), nullptr);
}

TEST(HomeNavigation, TheInstalledRolesAnswerWithTheHomeControllersTables) {
    InstalledStage s;
    InstalledStage::loadTables();
    EXPECT_FALSE(HomeStoryTables::IsPrologue());
    EXPECT_EQ(HomeStoryTables::SeriesID(1), 101);
    // The pointers are compared, so the role must hand out the very table the home controller
    // holds and not a copy with equal contents.
    EXPECT_EQ(HomeStoryTables::SeriesStoryData(100), MyPageMode::storyData());
    EXPECT_EQ(HomeLayers::Mid(), MyPageMode::mid_UI().get());
    PageStage::setUser(1, 1);
    EXPECT_TRUE(HomeStoryTables::IsPrologue()) << "by the player's tutorial progress";
    PageStage::setUser(2, 1);
    // Progress is back at 2, so the hook alone makes the answer true. It is cleared again below,
    // or the check without a player record would pass because of the hook.
    MyPageMode::hooks().isGoPrologue = [] { return true; };
    EXPECT_TRUE(HomeStoryTables::IsPrologue()) << "by the title's prologue-only flag";
    MyPageMode::hooks().isGoPrologue = {};
    ServerResCache::UserData().reset();
    EXPECT_TRUE(HomeStoryTables::IsPrologue()) << "without a player record";
}

TEST(HomeNavigation, CallbacksOfThePagesNotYetBuiltStillRun) {
    InstalledStage s;
    int afterGo = 0;
    // No template is registered yet, so this call takes the path where no map can be made. The
    // counter is read without stepping a frame, so the callback has to run within the call itself.
    MyPageMode::GetInstance()->GoStoryMap([&](eng::Object*) { ++afterGo; }, MyPageMode::kCurrentEpisode, true);
    EXPECT_EQ(afterGo, 1) << "the story map could not be made, and the caller still goes on";
    s.pageTemplate<storyMap_manager>(MyPageMode::kStoryMapTemplate);
    MyPageMode::GetInstance()->GoStoryMap([&](eng::Object*) { ++afterGo; }, 3, true);
    EXPECT_EQ(afterGo, 2) << "the story map was made; its set-up is not built yet";
    int pressed = 0;
    endInfo_manager::GetInstance()->showEndInfo(s.midLayer(), [&] { ++pressed; }, endInfo_manager::info_type::game,
                                                endInfo_manager::kCurrentEpisode);
    EXPECT_EQ(pressed, 1) << "the end-info page counts as dismissed";
    EXPECT_FALSE(PageStage::loading());
}

TEST(PageSwitch, TheEventHomePageRecordsTheEventState) {
    InstalledStage s;
    s.pageTemplate<Event_Mypage>(PageManager::kEventMypageTemplate);
    PageManager::instance()->OpenEvMypage({}, {});
    auto* page = PageManager::instance()->LoadPage<Event_Mypage>(PageManager::kEventMypageTemplate, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isActive());
    EXPECT_EQ(PageManager::pageState(), PageManager::PageState::Event);
    // The overlay is checked after two frames rather than straight after the page opens.
    s.step(2);
    EXPECT_FALSE(PageStage::loading());
}

TEST(PageSwitch, CollectionPageIsRefusedInThePrologueOnlyUntilItHasBeenMade) {
    InstalledStage s;
    s.pageTemplate<OtokoZukanManager>(OtokoZukanManager::kTemplate);
    PageStage::setUser(1, 1);
    // For this page instance() also makes it when there is none, so a null answer means that the
    // making was refused. The refusal guards only that first step: once the page exists, the last
    // check gets the same page even with progress back at 1.
    EXPECT_EQ(OtokoZukanManager::instance(), nullptr);
    EXPECT_TRUE(s.log.contains(OtokoZukanManager::kPrologueRefusal));
    PageStage::setUser(2, 1);
    OtokoZukanManager* page = OtokoZukanManager::instance();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isActive()) << "made hidden";
    EXPECT_EQ(page->object().parent(), popUP_manager::instance()->Canvas_root.get());
    PageStage::setUser(1, 1);
    EXPECT_EQ(OtokoZukanManager::instance(), page);
}

TEST(PageSwitch, OpeningAPageClosesTheOthers) {
    InstalledStage s;
    InstalledStage::loadTables();
    s.pageTemplate<appealTime_manager>(MyPageMode::kAppealTimeTemplate);
    s.pageTemplate<OtokoZukanManager>(OtokoZukanManager::kTemplate);
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate);
    MyPageMode* home = MyPageMode::GetInstance();
    home->GoAppealTime();
    // Leaving a page hides it and does not destroy it, so this pointer can still be asked after
    // the next page has opened.
    PageBase* quiz = home->appealTime_page.get();
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->isActive());
    EXPECT_EQ(quiz->object().parent(), MyPageMode::mid_UI().get());
    EXPECT_EQ(PageManager::nowPage(), Page::AppealTime);

    PageManager::instance()->OpenZukan();
    EXPECT_FALSE(quiz->isActive());
    // existing() does not make the page, so a null answer here would really mean that OpenZukan
    // opened nothing.
    ASSERT_NE(OtokoZukanManager::existing(), nullptr);
    EXPECT_TRUE(OtokoZukanManager::existing()->isActive());

    PageManager::instance()->OpenLovePart(true);
    EXPECT_FALSE(OtokoZukanManager::existing()->isActive());
    EXPECT_TRUE(StoryMap_LovepartManager::existing()->isActive());

    MyPageMode::GoMyPage();
    EXPECT_FALSE(StoryMap_LovepartManager::existing()->isActive());
    EXPECT_TRUE(home->entryRunning());
}

TEST(Footer, LoveStoryPageRoutesEveryButtonThroughItsOwnActions) {
    InstalledStage s;
    InstalledStage::loadTables();
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate);
    PageManager::instance()->OpenLovePart(true);
    StoryMap_LovepartManager* love = StoryMap_LovepartManager::existing();
    ASSERT_NE(love, nullptr);
    EXPECT_TRUE(love->isActive());
    EXPECT_EQ(PageManager::nowPage(), Page::StoryMap_Lovepart);
    // The footer is looked up below the love page, so the loop checks the actions set on this
    // page's own footer.
    auto* footer = love->object().getComponentInChildren<foot_controller>();
    for (int i = 0; i < foot_controller::kButtonCount; ++i) EXPECT_TRUE(footer->HaveCall(i)) << i;

    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_FALSE(love->isActive()) << "the love page's own action leaves it first";
    EXPECT_NE(MyPageMode::instance(), nullptr);
}
