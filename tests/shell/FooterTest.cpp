/*
 * Runs the page footer inside a staged shell and checks where its buttons lead. A test sets up the
 * state the footer reads (an action set with SetCall, a cached record, an installed role) and then
 * taps a button or calls the footer directly. The outcome shows in the neighbours' call log, the
 * captured log lines or PageManager's current page. The record or role has to be in place before
 * the bars are made or the button is tapped. The last test covers the atlas holder and uses a bare
 * harness with an empty scene instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Roles.h"
#include "engine/ui/EventSystem.h"
#include "shell/FileManager.h"
#include "shell/FooterManager.h"
#include "shell/roles/CardCollectionPage.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// A collection page as the page switcher opens it.
class ProbeCollection final : public CardCollectionPage {
public:
    ENG_COMPONENT(ProbeCollection)
    void Show() override {
        // The null header means that only the page number is recorded and no title is refreshed.
        // The overlay has to be ended here as well, because the tests expect it to be down once
        // the collection is open.
        PageManager::SetPage(PageManager::NowPage::Zukan, nullptr);
        testing_support::endOverlay();
        object().setActive(true);
    }
};

constexpr const char* kCollection = "probeCollection";

// The probe page made from its template on first use, as the card layer's is.
void installCollection(PageStage& s) {
    s.pageTemplate<ProbeCollection>(kCollection);
    // The page is made by the lambda and not here, so the template has to be registered first,
    // under the same key that LoadPage is given.
    eng::installRole<CardCollectionPage>(
        s.engine(), [] { return PageManager::instance()->LoadPage<ProbeCollection>(kCollection, nullptr); });
}

}  // namespace

TEST(Footer, ActionSetByThePageRedirectsItsButtonUntilTheFooterIsNextEnabled) {
    PageStage s;
    auto bars = s.bars();
    int redirected = 0;
    bars.footer->SetCall(foot_controller::kStoryMap, [&] { ++redirected; });
    EXPECT_TRUE(bars.footer->HaveCall(foot_controller::kStoryMap));
    EXPECT_FALSE(bars.footer->HaveCall(foot_controller::kMyPage));

    ASSERT_TRUE(s.tap("footer_storyMap"));
    // The second tap shows that running an action does not use it up.
    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_EQ(redirected, 2) << "the action lasts while the footer stays shown";
    EXPECT_EQ(s.neighbours.log->count("goStoryMap"), 0) << "the home page's story map was not asked for";

    // Hiding and showing the footer drops the action. The tap after it leaves redirected at 2 and
    // reaches the home page's story map once.
    bars.footer->object().setActive(false);
    bars.footer->object().setActive(true);
    EXPECT_FALSE(bars.footer->HaveCall(foot_controller::kStoryMap));
    ASSERT_TRUE(s.tap("footer_storyMap"));
    EXPECT_EQ(redirected, 2);
    EXPECT_EQ(s.neighbours.log->count("goStoryMap"), 1) << "back to the default: the home page's story map";
}

TEST(Footer, IndexesOutsideTheFiveButtonsAreRefused) {
    PageStage s;
    auto bars = s.bars();
    int ran = 0;
    // The valid indexes are 0 to 4, so -1 and 5 are the nearest ones outside on either side. All
    // three calls have to survive such an index: SetCall stores nothing, HaveCall answers false
    // and InvokeCall runs nothing.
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
    // The first action overwrites its own slot while it is still running, so the footer must keep
    // the running callable alive until it returns. The replacement takes effect from the next
    // press, which gives "first" and then "second", never both in one press.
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
    installCollection(s);
    s.bars();
    s.step();
    eng::scriptedTap(s.engine(), *s.find("footer_zukan"));
    s.step(2);
    // Looks up the page that the tap should have made, so a null result means that the button's
    // default never opened it.
    CardCollectionPage* zukan = eng::existingRole<CardCollectionPage>();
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
    auto asked = [](const char* call) {
        // Compares the whole call list, so a tap that reaches the right neighbour and also a
        // second one fails.
        return [call](PageStage& s) { return s.neighbours.calls() == std::vector<std::string>{call}; };
    };
    const std::vector<Case> cases = {
        {"footer_home", asked("goMyPage")},
        {"footer_storyMap", asked("goStoryMap")},
        {"footer_appealTime", asked("goAppealTime")},
        {"footer_zukan", [](PageStage&) { return PageManager::nowPage() == Page::Zukan; }},
        {"footer_help", asked("showHelp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PageStage s;
        installCollection(s);
        ServerResCache::MotedoData() = std::make_shared<ResGetMotedoData>();
        // With 0 points the appeal time button cannot be pressed and its tap would fail. Any
        // positive number serves here.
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
    // Only a known 0 blocks the button. Without a record the number is unknown, and the button
    // stays pressable.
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

TEST(Footer, WithoutAHomePageTheHomeButtonsOnlyLog) {
    PageStage s;
    // An empty factory leaves the footer without home page navigation. The taps themselves must
    // still succeed, and the only trace they leave is the log line.
    eng::installRole<HomeNavigation>(s.engine(), {});
    s.bars();
    for (const char* button : {"footer_home", "footer_storyMap", "footer_appealTime"}) {
        SCOPED_TRACE(button);
        s.log.clear();
        ASSERT_TRUE(s.tap(button));
        EXPECT_TRUE(s.log.contains("footer: no home page navigation is installed"));
    }
    EXPECT_TRUE(s.neighbours.calls().empty());
}

TEST(FooterManager, HoldsTheButtonAtlasOnAnObjectThatGoesWithItsScene) {
    testing_support::Harness h;
    auto store = std::make_shared<shell_test::FakeLookup>();
    store->add(shell_test::PackageBuilder("spriteatlas").atlas("button", {{"button_header_status", 0, 0, 8, 8}}));
    // The lookup has to be set before the first call of instance(), since the holder is expected
    // to have its atlas as soon as it is returned.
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
    // The handle becomes empty when its object is destroyed. The raw pointer would dangle after
    // the scene is loaded again, so from there on only the handle is asked.
    const eng::Handle<FooterManager> firstHandle(first);

    h.engine().loadScene("MyPage");
    h.step();
    EXPECT_FALSE(firstHandle.get()) << "the holder went with its scene";
    FooterManager* second = FooterManager::instance();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->spriteAtlas) << "a new scene gets a new holder with the atlas";
}
