#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "shell/FileManager.h"
#include "shell/FooterManager.h"
#include "tests/shell/FileManagerFixture.h"
#include "shell/neighbours/OtokoZukanManager.h"
#include "shell/neighbours/StoryMap_LovepartManager.h"
#include "shell/neighbours/help_manager.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

TEST(Footer, ActionSetByThePageRedirectsItsButtonUntilTheFooterIsNextEnabled) {
    PageStage s;
    auto bars = s.bars();
    int redirected = 0;
    bars.footer->SetCall(foot_controller::kStoryMap, [&] { ++redirected; });
    EXPECT_TRUE(bars.footer->HaveCall(foot_controller::kStoryMap));
    EXPECT_FALSE(bars.footer->HaveCall(foot_controller::kMyPage));

    ASSERT_TRUE(s.tap("footer_storyMap"));
    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_EQ(redirected, 2) << "the action lasts while the footer stays shown";
    EXPECT_EQ(MyPageMode::instance(), nullptr) << "the home controller's story map was not asked for";

    bars.footer->object().setActive(false);
    bars.footer->object().setActive(true);
    EXPECT_FALSE(bars.footer->HaveCall(foot_controller::kStoryMap));
    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_EQ(redirected, 2);
    EXPECT_NE(MyPageMode::instance(), nullptr) << "back to the default: the home controller's story map";
    EXPECT_TRUE(s.log.contains("找不到prefab：storyMap"));
}

TEST(Footer, IndexesOutsideTheFiveButtonsAreRefused) {
    PageStage s;
    auto bars = s.bars();
    int ran = 0;
    for (int index : {-1, 5, 99}) {
        SCOPED_TRACE(index);
        s.log.clear();
        bars.footer->SetCall(index, [&] { ++ran; });
        EXPECT_FALSE(bars.footer->HaveCall(index));
        bars.footer->InvokeCall(index);
        EXPECT_TRUE(s.log.contains("footer: no button " + std::to_string(index)));
    }
    EXPECT_EQ(ran, 0);
}

TEST(Footer, AnActionMayReplaceItselfWhileItRuns) {
    PageStage s;
    auto bars = s.bars();
    std::vector<std::string> ran;
    foot_controller* footer = bars.footer;
    footer->SetCall(foot_controller::kHelp, [&ran, footer] {
        ran.push_back("first");
        footer->SetCall(foot_controller::kHelp, [&ran] { ran.push_back("second"); });
    });
    footer->GoHelp();
    footer->GoHelp();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(Footer, ScriptedTapOnTheCollectionButtonOpensTheCollectionPage) {
    PageStage s;
    s.pageTemplate<OtokoZukanManager>(OtokoZukanManager::kTemplate);
    s.bars();
    s.step();
    eng::scriptedTap(s.engine(), *s.find("footer_zukan"));
    s.step(2);
    OtokoZukanManager* zukan = OtokoZukanManager::existing();
    ASSERT_NE(zukan, nullptr) << "the default of button 3 opens the collection";
    EXPECT_TRUE(zukan->isActive());
    EXPECT_EQ(PageManager::nowPage(), Page::Zukan);
    s.step();
    EXPECT_FALSE(PageStage::loading()) << "the page ended the overlay";
}

TEST(Footer, TapsOnEachButtonRunItsDefault) {
    struct Case {
        const char* button;
        std::function<bool(PageStage&)> ran;
    };
    const std::vector<Case> cases = {
        {"footer_home", [](PageStage& s) { return s.log.contains("home page: its reset and load sequence"); }},
        {"footer_storyMap", [](PageStage&) { return MyPageMode::instance() != nullptr; }},
        {"footer_appealTime", [](PageStage& s) { return s.log.contains("找不到prefab：appealTime"); }},
        {"footer_zukan", [](PageStage& s) { return s.log.contains("找不到prefab：OtokoZukan"); }},
        {"footer_help", [](PageStage&) { return help_manager::instance() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PageStage s;
        ServerResCache::MotedoData() = std::make_shared<ResGetMotedoData>();
        ServerResCache::MotedoData()->motedo = 10;
        s.bars();
        ASSERT_TRUE(s.tap(c.button));
        EXPECT_TRUE(c.ran(s));
        s.step();
        EXPECT_FALSE(PageStage::loading()) << "no default leaves the overlay up";
    }
}

TEST(Footer, MiniGameButtonIsPressableOnlyWithCharmPoints) {
    struct Case {
        const char* name;
        std::optional<int> motedo;
        bool pressable;
    };
    for (const Case& c : std::vector<Case>{{"none", 0, false}, {"some", 5, true}, {"not known", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        PageStage s;
        if (c.motedo) {
            ServerResCache::MotedoData() = std::make_shared<ResGetMotedoData>();
            ServerResCache::MotedoData()->motedo = *c.motedo;
        }
        auto bars = s.bars();
        auto* button = bars.footer->appealtime_btn->getComponent<eng::Button>();
        EXPECT_EQ(button->isInteractable(), c.pressable);
    }
}

TEST(Footer, LoveStoryPageRoutesEveryButtonThroughItsOwnActions) {
    PageStage s;
    PageStage::loadSeasonOneTables();
    s.pageTemplate<StoryMap_LovepartManager>(StoryMap_LovepartManager::kTemplate);
    PageManager::instance()->OpenLovePart(true);
    StoryMap_LovepartManager* love = StoryMap_LovepartManager::existing();
    ASSERT_NE(love, nullptr);
    EXPECT_TRUE(love->isActive());
    EXPECT_EQ(PageManager::nowPage(), Page::StoryMap_Lovepart);
    auto* footer = love->object().getComponentInChildren<foot_controller>();
    for (int i = 0; i < foot_controller::kButtonCount; ++i) EXPECT_TRUE(footer->HaveCall(i)) << i;

    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_FALSE(love->isActive()) << "the love page's own action leaves it first";
    EXPECT_NE(MyPageMode::instance(), nullptr);
}

TEST(FooterManager, HoldsTheButtonAtlasOnAnObjectThatGoesWithItsScene) {
    testing_support::Harness h;
    auto store = std::make_shared<shell_test::FakeLookup>();
    store->add(shell_test::PackageBuilder("spriteatlas").atlas("button", {{"button_header_status", 0, 0, 8, 8}}));
    FileManager::SetAssetLookup(store);
    h.engine().registerScene("MyPage", [](eng::Engine&) {});
    h.engine().loadScene("MyPage");
    h.step();

    FooterManager* first = FooterManager::instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().name(), FooterManager::kObjectName);
    ASSERT_TRUE(first->spriteAtlas);
    EXPECT_EQ(FooterManager::instance(), first);
    EXPECT_FALSE(first->object().persistent());
    const eng::Handle<FooterManager> firstHandle(first);

    h.engine().loadScene("MyPage");
    h.step();
    EXPECT_FALSE(firstHandle.get()) << "the holder went with its scene";
    FooterManager* second = FooterManager::instance();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->spriteAtlas) << "a new scene gets a new holder with the atlas";
}
