/*
 * Checks how the page switcher makes, keeps and opens pages, and that an opening which cannot go
 * through leaves no loading overlay behind. Tests build a PageStage and register templates on it;
 * the stage counts builds by template name, which tells a kept page from one made anew. The
 * loading tests compare the pointers, parents and build counts that LoadPage leads to. The
 * switching tests go through ChangePage or one of the Open functions, and where the overlay has to
 * end they step the engine two frames before looking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Roles.h"
#include "engine/ui/Image.h"
#include "shell/fade_controller.h"
#include "shell/popUP_manager.h"
#include "shell/roles/CardCollectionPage.h"
#include "shell/roles/LoveStoryPage.h"
#include "tests/shell/PageFixture.h"

using namespace page_test;

namespace {

// A page kind that records its operations.
class ProbePage final : public PageBase {
public:
    ENG_COMPONENT(ProbePage)
    static inline std::vector<std::string>* record = nullptr;
    // Writes its entry before handing over to PageBase, so "open" comes ahead of whatever the base
    // call does. With a null record the entry is skipped and the page still opens.
    void Open(Action before, Action after) override {
        if (record) record->push_back("open");
        PageBase::Open(std::move(before), std::move(after));
    }
};

// An event home page as the page switcher opens it: the actions around
// showing itself, then the overlay ended.
class EventProbePage final : public PageBase {
public:
    ENG_COMPONENT(EventProbePage)
    void Open(Action before, Action after) override {
        // Either action may be empty, as the second opening in the tests passes {} for the later
        // one, so both are tested before being called. This one runs ahead of setActive, the other
        // after it.
        if (before) before();
        object().setActive(true);
        if (after) after();
        // Comes last, so both actions have run by the time the end of the overlay is asked for.
        testing_support::endOverlay();
    }
    // Drops both actions and hides the object without destroying it, so the switcher can hand out
    // the same page again.
    void Close(Action, Action) override { object().setActive(false); }
};

}  // namespace

TEST(PageLoad, MakesThePageOnceAndReusesItUnderTheGivenLayer) {
    PageStage s;
    s.pageTemplate<ProbePage>("probe");
    PageManager* pages = PageManager::instance();
    ProbePage* first = pages->LoadPage<ProbePage>("probe", s.midLayer());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().parent(), s.midLayer());
    EXPECT_FALSE(first->isActive()) << "made as the template has it, not opened";
    s.step();
    // Asks with a different layer on purpose: the layer counts when a page is made, and a later
    // request neither moves the page nor builds a second one.
    EXPECT_EQ(pages->LoadPage<ProbePage>("probe", s.backLayer()), first);
    EXPECT_EQ(s.built["probe"], 1);
    EXPECT_EQ(first->object().parent(), s.midLayer()) << "a kept page stays where it was made";
}

TEST(PageLoad, PageThatWentWithTheSceneIsMadeAgainAfterTheSceneReloads) {
    PageStage s;
    s.pageTemplate<ProbePage>("probe");
    PageManager* pages = PageManager::instance();
    // A handle, not a plain pointer, because the page is destroyed by the scene load below. The
    // handle then tests false, where a pointer would dangle and could not be checked.
    eng::Handle<ProbePage> first = pages->LoadPage<ProbePage>("probe", s.midLayer());
    ASSERT_TRUE(first);
    s.engine().loadScene("MyPage");
    s.step();
    EXPECT_FALSE(first) << "the page went with the scene";
    EXPECT_EQ(PageManager::instance(), pages) << "the switcher outlives the scene";
    ProbePage* again = pages->LoadPage<ProbePage>("probe", s.midLayer());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(s.built["probe"], 2);
    EXPECT_EQ(again->object().parent(), s.midLayer());
    // Two pages were built by now, yet one entry remains: the new page replaces the entry of the
    // one that went with the scene.
    EXPECT_EQ(pages->pages.size(), 1u);
}

TEST(PageLoad, GivesNothingDuringThePrologueForAMissingTemplateOrTheWrongKind) {
    // An empty setUp leaves the stage as built, and a null logged text means the log is not
    // checked, as in the prologue case. In the last case the template exists but carries an
    // EventProbePage while a ProbePage is asked for.
    struct Case {
        const char* name;
        std::function<void(PageStage&)> setUp;
        const char* templateName;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"prologue", [](PageStage& s) { s.home().prologue = true; }, "probe", nullptr},
        {"missing template", {}, "nowhere", "找不到prefab：nowhere"},
        {"another kind of page", {}, "storyPage", "has no component of the kind asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        s.pageTemplate<ProbePage>("probe");
        s.pageTemplate<EventProbePage>("storyPage");
        if (c.setUp) c.setUp(s);
        EXPECT_EQ(PageManager::instance()->LoadPage<ProbePage>(c.templateName, s.midLayer()), nullptr);
        // A refused request must not leave an entry, or a later request for the same name would
        // find it.
        EXPECT_TRUE(PageManager::instance()->pages.empty());
        if (c.logged) {
            EXPECT_TRUE(s.log.contains(c.logged));
        }
        // The layer is counted after a frame, which gives a pending removal time to happen.
        s.step();
        EXPECT_EQ(s.midLayer()->childCount(), 0u) << "nothing is left behind";
    }
}

TEST(PageSwitch, ChangePageShowsTheOverlayAndRunsTheActionInTheSameCall) {
    PageStage s;
    bool overlayWhenRun = false;
    // The flag is set from inside the action, so it becomes true only if the action ran before
    // ChangePage returned and the overlay was already up at that moment.
    PageManager::instance()->ChangePage([&] { overlayWhenRun = PageStage::loading(); });
    EXPECT_TRUE(overlayWhenRun);
    EXPECT_FALSE(PageManager::instance()->IsPageChanging());
}

TEST(PageSwitch, OpeningTheEventHomePageTwiceMakesItOnceAndOpensItEachTime) {
    PageStage s;
    s.pageTemplate<EventProbePage>(PageManager::kEventMypageTemplate);
    std::vector<std::string> order;
    PageManager* pages = PageManager::instance();
    pages->OpenEvMypage([&] { order.push_back("before"); }, [&] { order.push_back("after"); });
    // The page is already kept, so the null layer is not used; the call merely fetches the
    // pointer. The parent checked next is the layer OpenEvMypage chose.
    auto* page = pages->LoadPage<EventProbePage>(PageManager::kEventMypageTemplate, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->object().parent(), s.backLayer());
    EXPECT_TRUE(page->isActive());
    EXPECT_EQ(order, (std::vector<std::string>{"before", "after"}));
    s.step(2);
    EXPECT_FALSE(PageStage::loading());

    // Hides the page first, so that finding it active further down can come only from the second
    // opening.
    page->Close({}, {});
    pages->OpenEvMypage([&] { order.push_back("before"); }, {});
    EXPECT_EQ(s.built[PageManager::kEventMypageTemplate], 1);
    EXPECT_EQ(pages->LoadPage<EventProbePage>(PageManager::kEventMypageTemplate, nullptr), page);
    EXPECT_TRUE(page->isActive()) << "the same page opened again";
    // Two entries from the first opening and one from the second, whose later action is empty.
    EXPECT_EQ(order.size(), 3u);
}

TEST(PageSwitch, EventHomePageThatCannotBeMadeLeavesNoOverlayOrBlock) {
    PageStage s;
    s.pageTemplate<EventProbePage>(PageManager::kEventMypageTemplate);
    // Puts a fade controller on the stage, so that blockScreen has an image whose raycastTarget
    // can be read at the end.
    s.templates().instantiate(kFadeTemplate, s.backLayer());
    // The template is registered, so it is the prologue that makes the page unobtainable here, as
    // in the prologue case of the loading test.
    s.home().prologue = true;
    // The overlay and the screen block are both raised by hand before the call, so the failed
    // opening has something to clear and the checks below could fail.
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
        std::function<void(eng::Engine&)> install;
        std::function<void()> open;
    };
    // Builds a factory that returns null. The typed null argument is there for its type alone: it
    // fixes what the factory returns. It is captured by value, so the factory stays usable after
    // this call is over.
    auto nothing = [](auto* none) { return [none] { return none; }; };
    // Covers two ways of not getting a page: no factory installed, and a factory that answers
    // null. The help and shop cases install an empty factory to take away the ones the stage
    // brings, which the last test uses; the first and fourth cases need no set-up.
    const std::vector<Case> cases = {
        {"no collection installed", {}, [] { PageManager::instance()->OpenZukan(); }},
        {"collection refused",
         [&](eng::Engine& e) {
             eng::installRole<CardCollectionPage>(e, nothing(static_cast<CardCollectionPage*>(nullptr)));
         },
         [] { PageManager::instance()->OpenZukan(); }},
        {"no love story installed", {}, [] { PageManager::instance()->OpenLovePart(false); }},
        {"love story refused",
         [&](eng::Engine& e) { eng::installRole<LoveStoryPage>(e, nothing(static_cast<LoveStoryPage*>(nullptr))); },
         [] { PageManager::instance()->OpenLovePart(false); }},
        {"no help page installed", [](eng::Engine& e) { eng::installRole<HelpPage>(e, {}); },
         [] { PageManager::instance()->OpenHelp(); }},
        {"no shop installed", [](eng::Engine& e) { eng::installRole<ShopEntry>(e, {}); },
         [] { PageManager::instance()->OpenShop(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageStage s;
        if (c.install) c.install(s.engine());
        // Returns without a page in every case, so no page is there to end the overlay and the
        // opener has to do it.
        c.open();
        s.step(2);
        EXPECT_FALSE(PageStage::loading());
    }
}

TEST(PageSwitch, HelpAndShopAreOpenedBehindTheOverlay) {
    PageStage s;
    // The two openings follow each other with no frame between them; both must be recorded, in
    // this order, and neither may leave the overlay up.
    PageManager::instance()->OpenHelp();
    PageManager::instance()->OpenShop();
    EXPECT_EQ(s.neighbours.calls(), (std::vector<std::string>{"showHelp", "showShopSelect"}));
    s.step(2);
    EXPECT_FALSE(PageStage::loading()) << "each ended the overlay it was opened behind";
}
