#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "shell/fade_controller.h"
#include "shell/popUP_manager.h"
#include "shell/neighbours/Event_Mypage.h"
#include "shell/neighbours/OtokoZukanManager.h"
#include "shell/neighbours/StoryMap_LovepartManager.h"
#include "shell/neighbours/appealTime_manager.h"
#include "shell/neighbours/storyMap_manager.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// A page kind that records its operations.
class ProbePage final : public PageBase {
public:
    ENG_COMPONENT(ProbePage)
    static inline std::vector<std::string>* record = nullptr;
    void Open(Action before, Action after) override {
        if (record) record->push_back("open");
        PageBase::Open(std::move(before), std::move(after));
    }
};

}  // namespace

TEST(PageLoad, MakesThePageOnceAndReusesItUnderTheGivenLayer) {
    PageStage s;
    s.pageTemplate<ProbePage>("probe");
    PageManager* pages = PageManager::instance();
    ProbePage* first = pages->LoadPage<ProbePage>("probe", MyPageMode::mid_UI().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().parent(), MyPageMode::mid_UI().get());
    EXPECT_FALSE(first->isActive()) << "made as the template has it, not opened";
    s.step();
    EXPECT_EQ(pages->LoadPage<ProbePage>("probe", MyPageMode::back_UI().get()), first);
    EXPECT_EQ(s.built["probe"], 1);
    EXPECT_EQ(first->object().parent(), MyPageMode::mid_UI().get()) << "a kept page stays where it was made";
}

TEST(PageLoad, PageThatWentWithTheSceneIsMadeAgainAfterTheSceneReloads) {
    PageStage s;
    s.pageTemplate<ProbePage>("probe");
    PageManager* pages = PageManager::instance();
    eng::Handle<ProbePage> first = pages->LoadPage<ProbePage>("probe", MyPageMode::mid_UI().get());
    ASSERT_TRUE(first);
    s.engine().loadScene("MyPage");
    s.step();
    EXPECT_FALSE(first) << "the page went with the scene";
    EXPECT_EQ(PageManager::instance(), pages) << "the switcher outlives the scene";
    ProbePage* again = pages->LoadPage<ProbePage>("probe", MyPageMode::mid_UI().get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(s.built["probe"], 2);
    EXPECT_EQ(again->object().parent(), MyPageMode::mid_UI().get());
    EXPECT_EQ(pages->pages.size(), 1u);
}

TEST(PageLoad, GivesNothingDuringThePrologueForAMissingTemplateOrTheWrongKind) {
    struct Case {
        const char* name;
        std::function<void(PageStage&)> setUp;
        const char* templateName;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"prologue", [](PageStage&) { PageStage::setUser(1, 1); }, "probe", nullptr},
        {"title's prologue flag", [](PageStage&) { MyPageMode::hooks().isGoPrologue = [] { return true; }; },
         "probe", nullptr},
        {"no player record", [](PageStage&) { ServerResCache::UserData().reset(); }, "probe", nullptr},
        {"missing template", {}, "nowhere", "找不到prefab：nowhere"},
        {"another kind of page", {}, "storyPage", "has no component of the kind asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        s.pageTemplate<ProbePage>("probe");
        s.pageTemplate<storyMap_manager>("storyPage");
        if (c.setUp) c.setUp(s);
        EXPECT_EQ(PageManager::instance()->LoadPage<ProbePage>(c.templateName, MyPageMode::mid_UI().get()), nullptr);
        EXPECT_TRUE(PageManager::instance()->pages.empty());
        if (c.logged) {
            EXPECT_TRUE(s.log.contains(c.logged));
        }
        s.step();
        EXPECT_EQ(MyPageMode::mid_UI()->childCount(), 0u) << "nothing is left behind";
    }
}

TEST(PageSwitch, ChangePageShowsTheOverlayAndRunsTheActionInTheSameCall) {
    PageStage s;
    bool overlayWhenRun = false;
    PageManager::instance()->ChangePage([&] { overlayWhenRun = PageStage::loading(); });
    EXPECT_TRUE(overlayWhenRun);
    EXPECT_FALSE(PageManager::instance()->IsPageChanging());
}

TEST(PageSwitch, OpeningTheEventHomePageTwiceMakesItOnceAndOpensItEachTime) {
    PageStage s;
    s.pageTemplate<Event_Mypage>(PageManager::kEventMypageTemplate);
    std::vector<std::string> order;
    PageManager* pages = PageManager::instance();
    pages->OpenEvMypage([&] { order.push_back("before"); }, [&] { order.push_back("after"); });
    auto* page = pages->LoadPage<Event_Mypage>(PageManager::kEventMypageTemplate, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->object().parent(), MyPageMode::back_UI().get());
    EXPECT_TRUE(page->isActive());
    EXPECT_EQ(PageManager::pageState(), PageManager::PageState::Event);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    s.step(2);
    EXPECT_FALSE(PageStage::loading());

    page->Close({}, {});
    pages->OpenEvMypage([&] { order.push_back("before"); }, {});
    EXPECT_EQ(s.built[PageManager::kEventMypageTemplate], 1);
    EXPECT_EQ(pages->LoadPage<Event_Mypage>(PageManager::kEventMypageTemplate, nullptr), page);
    EXPECT_TRUE(page->isActive()) << "the same page opened again";
    EXPECT_EQ(order.size(), 3u);
}

TEST(PageSwitch, EventHomePageThatCannotBeMadeLeavesNoOverlayOrBlock) {
    PageStage s;
    s.pageTemplate<Event_Mypage>(PageManager::kEventMypageTemplate);
    s.templates().instantiate(kFadeTemplate, MyPageMode::back_UI().get());
    PageStage::setUser(1, 1);
    loading_manager::GetInstance()->startLoading(false, 0);
    fade_controller::blockScreen(true);
    bool opened = false;
    PageManager::instance()->OpenEvMypage([&] { opened = true; }, {});
    s.step(2);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(PageStage::loading());
    EXPECT_FALSE(fade_controller::instance()->image()->raycastTarget) << "the screen is not left blocked";
}

TEST(PageSwitch, OpenersOfPagesThatCannotBeHadEndTheOverlay) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"collection", [] { PageManager::instance()->OpenZukan(); }},
        {"love story", [] { PageManager::instance()->OpenLovePart(false); }},
        {"help", [] { PageManager::instance()->OpenHelp(); }},
        {"shop", [] { PageManager::instance()->OpenShop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        PageStage::setUser(1, 1);
        c.open();
        s.step(2);
        EXPECT_FALSE(PageStage::loading());
    }
}

TEST(PageSwitch, CollectionPageIsRefusedInThePrologueOnlyUntilItHasBeenMade) {
    PageStage s;
    s.pageTemplate<OtokoZukanManager>(OtokoZukanManager::kTemplate);
    PageStage::setUser(1, 1);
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
    PageStage s;
    PageStage::loadSeasonOneTables();
    s.pageTemplate<appealTime_manager>(MyPageMode::kAppealTimeTemplate);
    s.pageTemplate<OtokoZukanManager>(OtokoZukanManager::kTemplate);
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate);
    MyPageMode* home = MyPageMode::GetInstance();
    home->GoAppealTime();
    appealTime_manager* quiz = home->appealTime_page.get();
    ASSERT_NE(quiz, nullptr);
    EXPECT_TRUE(quiz->isActive());
    EXPECT_EQ(quiz->object().parent(), MyPageMode::mid_UI().get());
    EXPECT_EQ(PageManager::nowPage(), Page::AppealTime);

    PageManager::instance()->OpenZukan();
    EXPECT_FALSE(quiz->isActive());
    ASSERT_NE(OtokoZukanManager::existing(), nullptr);
    EXPECT_TRUE(OtokoZukanManager::existing()->isActive());

    PageManager::instance()->OpenLovePart(true);
    EXPECT_FALSE(OtokoZukanManager::existing()->isActive());
    EXPECT_TRUE(StoryMap_LovepartManager::existing()->isActive());

    MyPageMode::GoMyPage();
    EXPECT_FALSE(StoryMap_LovepartManager::existing()->isActive());
    s.step(2);
    EXPECT_FALSE(PageStage::loading());
}
