/*
 * Builds the whole story page, gives the footer a chapter by setting ids, story type, progress and
 * mode data by hand, then presses its buttons and reads back which ones are usable. FooterStage
 * joins the shared StoryStage with a recording end info, and chapterIs has to run before states
 * are compared, because it makes the footer work them out again. Panel tests must also let frames
 * pass, since the panels slide; settle gives them half a second. States are arrays of five flags,
 * indexed by the same numbers that press and ActivateBtns take. The last test renders the page and
 * reads the pictures back.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Roles.h"
#include "engine/render/Renderer.h"
#include "scenario/ImagePopManager.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/TutorialStates.h"
#include "scenario/modes/MemoService.h"
#include "scenario/roles/StoryEndInfo.h"
#include "scenario/templates/PictureViewerTemplates.h"
#include "scenario/templates/TutorialTemplates.h"
#include "shell/AndroidBackManager.h"
#include "tests/scenario/StoryPageFixture.h"
#include "tests/support/Screenshot.h"

using story_test::chapter;
using story_test::Json;
using story_test::StoryStage;
using Footer = footer_Game_controller;
using States = Footer::ButtonStates;

namespace {

// Keeps the callback it is given instead of drawing a page, so a test can press the end info's own
// button later by calling button().
struct RecordingEndInfo final : StoryEndInfo {
    std::vector<std::string> calls;
    std::function<void()> button;
    void showEndInfo(eng::Object* root, std::function<void()> onButton) override {
        calls.push_back("show " + (root ? root->name() : std::string("none")));
        button = std::move(onButton);
    }
    // The stored callback is not run here, so when a test finds the states restored after a close,
    // the footer did that by itself.
    void closeEndInfo() override { calls.push_back("close"); }
    void showLoveEndInfo(int seriesID, int epID) override {
        calls.push_back("love " + std::to_string(seriesID) + " " + std::to_string(epID));
    }
};

struct RecordingMemoView final : MemoView {
    ENG_COMPONENT(RecordingMemoView)
    std::function<void()> onClose;
    void closeNote() override {
        // The callback is moved into a local before it runs, so code it calls may assign onClose
        // again without destroying the function being executed.
        if (auto f = std::move(onClose)) f();
        object().setActive(false);
    }
};

struct RecordingMemo final : MemoService {
    ENG_COMPONENT(RecordingMemo)
    std::vector<std::string> shown;
    // Empty until the first showNote; note() therefore gives null before that.
    eng::Handle<RecordingMemoView> view;
    void showNote(std::string fileName, eng::Handle<eng::Object> canvas_root, std::function<void()> closeCB) override {
        // With memo01.memo and a root called memoLayer this records "memo01.memo under memoLayer";
        // without a root it records the file name alone.
        shown.push_back(fileName + (canvas_root ? " under " + canvas_root->name() : std::string()));
        // One view is made and then reused. Closing only deactivates it, which is why it is
        // activated again on each showing.
        if (!view) view = eng::Object::create("memoView", &object())->addComponent<RecordingMemoView>();
        view->onClose = std::move(closeCB);
        view->object().setActive(true);
    }
    MemoView* note() const override { return view.get(); }
};

// The story page with its footer, for a chapter whose ids, story type and
// mode data are set directly; nothing of the chapter runs.
struct FooterStage {
    // The chapter map is empty because no test here calls start(); the fixture still packs its own
    // mode data files.
    StoryStage s{std::map<std::string, Json>{}};
    std::shared_ptr<RecordingEndInfo> endInfo = std::make_shared<RecordingEndInfo>();

    FooterStage() {
        eng::installRole<StoryEndInfo>(s.engine(), endInfo);
        // Activated by hand, since no chapter is shown that would bring the page up.
        s.page->object().setActive(true);
        s.step();
    }

    Footer& footer() { return *s.in->footerController.get(); }
    GameEvent& ev() { return *s.ev.get(); }

    // Sets ids, story type and progress first and refreshes last, so the refresh sees the new
    // values. The season comes from integer division: series 102 gives season 1. A progress of 2
    // stands for a player past the tutorial, 1 for one still in it. Mode data names have to be set
    // before this call too.
    void chapterIs(int chID, int epID, int seriesID, int storyType, int progress = 2) {
        ev().chID = chID;
        ev().epID = epID;
        ev().seriesID = seriesID;
        ev().seasonID = seriesID / 100;
        ev().storyType = storyType;
        StoryStage::setUser(progress);
        footer().RefreshModeBtn();
    }
    bool usable(const eng::Handle<eng::Button>& b) const { return b && b->interactable; }
    float y(const eng::Handle<eng::FrameAnimation>& panel) const { return panel->object().localPosition().y; }
    // Presses a footer button as a finger would, whether or not it is usable.
    void press(int index) { footer().btns[size_t(index)]->onClick.invoke(); }
    void settle() { s.stepSeconds(0.5); }
    bool backKeyHasFooter() {
        const AndroidBackManager* back = AndroidBackManager::instance();
        for (const auto& o : back->nowObjs)
            if (o.get() == &footer().object()) return true;
        return false;
    }
};

// One-letter flags keep the state tables narrow enough to read as columns.
constexpr bool T = true, F = false;

eng::Rect bounds(const eng::Object& o) { return o.getComponent<eng::RectTransform>()->worldBounds(); }

}  // namespace

TEST(StoryFooter, TheUsableButtonsFollowTheChapterTheStoryTypeAndTheTutorial) {
    struct Case {
        const char* name;
        int chID, epID, seriesID, storyType, progress;
        bool quickFinishDone;
        States expected;
    };
    // The first flag is off only in the row with progress 1. The fourth is on only for the first
    // chapter of episode 2 in series 100 and for love episode 4, where it goes off again once the
    // record says quicklyFinishDone.
    const std::vector<Case> cases{
        {"prologue before the tutorial's end", 10000902, 0, 100, 0, 1, F, {F, T, T, F, T}},
        {"prologue after the tutorial", 10000902, 0, 100, 0, 2, F, {T, T, T, F, T}},
        {"base story, episode 1", 10001003, 1, 100, 0, 2, F, {T, T, T, F, T}},
        {"base story, first chapter of episode 2", 10002001, 2, 100, 0, 2, F, {T, T, T, T, T}},
        {"base story of another series", 10102001, 2, 101, 0, 2, F, {T, T, T, F, T}},
        {"event story", 10302001, 2, 103, 2, 2, F, {T, T, T, F, T}},
        {"card story", 10402001, 2, 104, 3, 2, F, {T, T, T, F, T}},
        {"love story, odd episode", 10203001, 3, 102, 1, 2, F, {T, T, T, F, T}},
        {"love story, even episode", 10204001, 4, 102, 1, 2, F, {T, T, T, T, T}},
        {"love story, even episode quick-finished", 10204001, 4, 102, 1, 2, T, {T, T, T, F, T}},
    };
    FooterStage f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh record set, so one row's quick finish can't reach the next. It is
        // stored before chapterIs because the refresh there depends on it.
        auto records = std::make_shared<ResEpisodeRecords>();
        EpisodeRecord record;
        record.seriesID = c.seriesID;
        record.episodeID = c.epID;
        record.quicklyFinishDone = c.quickFinishDone;
        records->episodeRecords.push_back(record);
        ServerResCache::StoryEpisodeRecords() = records;
        f.chapterIs(c.chID, c.epID, c.seriesID, c.storyType, c.progress);
        EXPECT_EQ(f.footer().buttonStates(), c.expected);
        // Whatever enables buttons applies the same disables.
        f.footer().ActivateAllBtn();
        EXPECT_EQ(f.footer().buttonStates(), c.expected);
        // Naming all five indexes must not bring back a button the chapter rules out: in the first
        // row, 0 and 3 stay off.
        f.footer().ActivateBtns({0, 1, 2, 3, 4});
        EXPECT_EQ(f.footer().buttonStates(), c.expected);
    }
}

TEST(StoryFooter, ThePrologueBeforeTheTutorialsEndGivesTheBackKeyNoWayToMyPage) {
    FooterStage f;
    f.chapterIs(10000902, 0, 100, 0, 1);
    EXPECT_FALSE(f.footer().isMyPageActive());
    EXPECT_FALSE(f.backKeyHasFooter());
    // Changing single buttons must not put the footer on the back key's list as a side effect. The
    // index -1 lies outside the 0 to 4 that the button states use.
    f.footer().ActivateBtn(-1);
    f.footer().DeActivateBtn(2);
    EXPECT_FALSE(f.backKeyHasFooter());

    f.chapterIs(10001001, 1, 100, 0, 2);
    EXPECT_TRUE(f.backKeyHasFooter());
}

TEST(StoryFooter, TheBackKeyWithNoPanelOpenAsksWhetherToReturnToMyPage) {
    FooterStage f;
    f.chapterIs(10001001, 1, 100, 0);
    f.s.engine().service<eng::Input>().pressBack();
    f.s.step(2);
    // question() gives null unless the dialog is active in the hierarchy, so this also checks that
    // the player can see it.
    ASSERT_TRUE(f.s.question());
    EXPECT_EQ(f.s.questionText(), "要返回My Page嗎？");
}

TEST(StoryFooter, TheModeButtonsFollowTheModeDataAndTwoEntriesWaitForTheFirstEpisode) {
    struct Case {
        const char* name;
        ModeDataNames names;
        int epID;
        std::array<bool, 4> modes;  // timeline, chat, memo, evidence
        bool episodeEntries;
    };
    // Only ttDataName is set, and only the second flag, chat, is expected; ffDataName belongs to
    // the first, timeline.
    ModeDataNames chatOnly;
    chatOnly.ttDataName = "chat01.chat";
    ModeDataNames all;
    all.ffDataName = "sns01.sns";
    all.ttDataName = "chat01.chat";
    all.memoDataName = "memo01.memo";
    all.eviDataName = "evi01.evidence";
    const std::vector<Case> cases{
        {"only chat data, prologue episode", chatOnly, 0, {F, T, F, F}, F},
        {"every mode, episode 1", all, 1, {T, T, T, T}, T},
        {"no mode data, episode 2", ModeDataNames{}, 2, {F, F, F, F}, T},
    };
    FooterStage f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.s.in->modeDataNames = c.names;
        // The id is built from the episode: episode 2 gives 10002001 and episode 0 gives 10000001.
        f.chapterIs(10000000 + c.epID * 1000 + 1, c.epID, 100, 0);
        for (size_t m = 0; m < 4; ++m) EXPECT_EQ(f.usable(f.footer().otherModeBtns[m]), c.modes[m]) << "mode " << m;
        EXPECT_EQ(f.usable(f.footer().menuBtns[Footer::kFirstEpisodeEntry]), c.episodeEntries);
        EXPECT_EQ(f.usable(f.footer().menuBtns[Footer::kLastEpisodeEntry]), c.episodeEntries);
        EXPECT_EQ(f.footer().isEvidenceBtnActive(), c.modes[3]);
    }
}

TEST(StoryFooter, EachPanelTakesTheFooterWhileOpenAndGivesBackTheStatesItFound) {
    struct Case {
        const char* name;
        int button;
        // A pointer to member lets one loop body drive either panel; it is applied to the footer
        // with .* below.
        eng::Handle<eng::FrameAnimation> Footer::*panel;
        float closedY;
    };
    const std::vector<Case> cases{
        {"menu", Footer::kMenu, &Footer::menuObj, Footer::kMenuClosedY},
        {"options", Footer::kOption, &Footer::optionObj, Footer::kOptionClosedY},
    };
    FooterStage f;
    f.chapterIs(10002001, 2, 100, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching one button off first makes the states differ from what a refresh computes for
        // this chapter. A panel that recalculated them on closing, instead of restoring them,
        // would fail the last check of the loop.
        f.footer().DeActivateBtn(Footer::kEvidence);
        const States before = f.footer().buttonStates();
        const auto& panel = f.footer().*c.panel;

        f.press(c.button);
        EXPECT_TRUE(f.footer().isBusy());
        // The button that opened the panel is the only one left usable, since it also closes it.
        States only{};
        only[size_t(c.button)] = true;
        EXPECT_EQ(f.footer().buttonStates(), only);
        // A second press while the panel slides is ignored.
        f.s.step();
        f.press(c.button);
        f.settle();
        // Had the second press counted, the panel would be closed or on its way down by now.
        EXPECT_TRUE(f.footer().isOpen);
        // Only the direction is checked, so the open height can change without touching this test.
        EXPECT_GT(f.y(panel), c.closedY);
        EXPECT_EQ(f.footer().buttonStates(), only);

        f.press(c.button);
        f.settle();
        EXPECT_FALSE(f.footer().isOpen);
        EXPECT_FLOAT_EQ(f.y(panel), c.closedY);
        EXPECT_EQ(f.footer().buttonStates(), before);
    }
}

TEST(StoryFooter, ATouchOnTheStoryClosesAnOpenPanelAtOnceAndAnOptionClosesItsPanelFirst) {
    FooterStage f;
    f.chapterIs(10002001, 2, 100, 0);
    const States before = f.footer().buttonStates();
    f.press(Footer::kMenu);
    // Three frames are 50 ms, well short of the half second settle() allows, so the slide is still
    // running.
    f.s.step(3);
    // Mid-slide: the story's touch does not wait for the animation.
    f.s.touch();
    EXPECT_FALSE(f.footer().isBusy());
    EXPECT_FALSE(f.footer().isOpen);
    EXPECT_FLOAT_EQ(f.y(f.footer().menuObj), Footer::kMenuClosedY);
    EXPECT_EQ(f.footer().buttonStates(), before);

    f.press(Footer::kOption);
    f.s.step(3);
    f.footer().BtnChangeAutoMode();
    EXPECT_FALSE(f.s.in->autoMode) << "ignored while the panel slides";
    f.settle();
    // No frame passes between this call and the checks, so the panel must be at its closed height
    // when the call returns rather than slide there.
    f.footer().BtnChangeAutoMode();
    EXPECT_TRUE(f.s.in->autoMode);
    EXPECT_FLOAT_EQ(f.y(f.footer().optionObj), Footer::kOptionClosedY);
    EXPECT_EQ(f.footer().buttonStates(), before);
}

TEST(StoryFooter, SavedStatesComeBackNewestFirstAndARefreshStartsTheStackOver) {
    FooterStage f;
    f.chapterIs(10002001, 2, 100, 0);
    Footer& footer = f.footer();
    const States all = footer.buttonStates();
    // The stack already holds the refresh's save. This save makes two entries and the one after
    // ActivateBtns({0, 1}) makes three; the loads then give back {T, T, F, F, F}, the full states,
    // and the full states once more from the refresh's entry.
    footer.SaveActiveBtn();
    // ActivateBtns replaces the set rather than adding to it: with five buttons on, {0, 1} leaves
    // just those two.
    footer.ActivateBtns({0, 1});
    EXPECT_EQ(footer.buttonStates(), (States{T, T, F, F, F}));
    footer.SaveActiveBtn();
    footer.DeActivateAllBtn();
    EXPECT_EQ(footer.buttonStates(), (States{}));
    footer.LoadActiveBtn();
    EXPECT_EQ(footer.buttonStates(), (States{T, T, F, F, F}));
    footer.LoadActiveBtn();
    EXPECT_EQ(footer.buttonStates(), all);
    // The refresh's own save is the last one left; past it nothing changes.
    footer.ActivateBtns({2});
    footer.LoadActiveBtn();
    EXPECT_EQ(footer.buttonStates(), all);
    footer.ActivateBtns({2});
    footer.LoadActiveBtn();
    EXPECT_EQ(footer.buttonStates(), (States{F, F, T, F, F}));

    // Two saves are left unloaded on purpose. The refresh must drop them and keep its own, giving
    // a size of 1 and not 3.
    footer.SaveActiveBtn();
    footer.SaveActiveBtn();
    f.chapterIs(10002001, 2, 100, 0);
    EXPECT_EQ(footer.lastbtnsActive.size(), 1u);

    // A copy for an investigation mode keeps its own stack.
    eng::Object* made = footer.object().clone(footer.object().parent());
    // The clone is made while the original holds one saved entry, and the load at the end shows
    // that the copy has an entry of its own to restore.
    Footer* copy = made->getComponent<Footer>();
    copy->ActivateBtns({2});
    EXPECT_TRUE(footer.isMyPageActive()) << "the copy's buttons are its own";
    copy->LoadActiveBtn();
    EXPECT_EQ(copy->buttonStates(), all);
}

TEST(StoryFooter, TheEndInfoTakesTheFooterUntilItsButtonOrTheFootersCloseIt) {
    FooterStage f;
    f.chapterIs(10002001, 2, 100, 0);
    const States before = f.footer().buttonStates();
    f.press(Footer::kEndInfo);
    EXPECT_EQ(f.endInfo->calls, std::vector<std::string>{"show popUPLayer"});
    EXPECT_TRUE(f.footer().isEventEndInfo);
    // The fourth flag is the end info button itself, left on so that a second press can close what
    // the first one opened.
    EXPECT_EQ(f.footer().buttonStates(), (States{F, F, F, T, F}));
    f.press(Footer::kEndInfo);
    EXPECT_EQ(f.endInfo->calls, (std::vector<std::string>{"show popUPLayer", "close"}));
    EXPECT_EQ(f.footer().buttonStates(), before);

    f.press(Footer::kEndInfo);
    // Runs the callback from the second showing, as if the player had pressed the button on the
    // end info.
    f.endInfo->button();
    EXPECT_FALSE(f.footer().isEventEndInfo);
    EXPECT_EQ(f.footer().buttonStates(), before);

    // A page that presses its own button at once leaves the footer as it was.
    struct AtOnce final : StoryEndInfo {
        // The callback runs before showEndInfo returns. A footer that took its buttons after the
        // call would stay locked, with isEventEndInfo stuck at true.
        void showEndInfo(eng::Object*, std::function<void()> onButton) override { onButton(); }
        void closeEndInfo() override {}
        void showLoveEndInfo(int, int) override {}
    };
    eng::installRole<StoryEndInfo>(f.s.engine(), std::make_shared<AtOnce>());
    f.press(Footer::kEndInfo);
    EXPECT_FALSE(f.footer().isEventEndInfo);
    EXPECT_EQ(f.footer().buttonStates(), before);
}

TEST(StoryFooter, AnEvenLoveEpisodeShowsTheLoveStorysEndInfo) {
    FooterStage f;
    // The record cache is static, so an empty set keeps an earlier test's quick finish of this
    // episode out.
    ServerResCache::StoryEpisodeRecords() = std::make_shared<ResEpisodeRecords>();
    f.chapterIs(10204001, 4, 102, 1);
    f.press(Footer::kEndInfo);
    EXPECT_EQ(f.endInfo->calls, std::vector<std::string>{"love 102 4"});
    // The love story's end info does not take the footer, so there is nothing to give back.
    EXPECT_FALSE(f.footer().isEventEndInfo);
}

TEST(StoryFooter, TheMemoTakesEveryButtonUntilItCloses) {
    FooterStage f;
    // The maker has to be in place before OpenMemo asks for the service; the static_cast below
    // also relies on it having built a RecordingMemo.
    MemoService::SetMaker([]() -> MemoService* {
        auto* o = eng::Object::create("MemoService");
        o->dontDestroyOnLoad();
        return o->addComponent<RecordingMemo>();
    });
    f.s.in->modeDataNames.memoDataName = "memo01.memo";
    f.chapterIs(10002001, 2, 100, 0);
    const States before = f.footer().buttonStates();
    f.footer().OpenMemo();
    auto* memo = static_cast<RecordingMemo*>(MemoService::GetInstance());
    EXPECT_EQ(memo->shown, std::vector<std::string>{"memo01.memo under memoLayer"});
    EXPECT_EQ(f.footer().buttonStates(), States{});
    // Closing runs the callback that the footer passed to showNote, and that is what brings the
    // buttons back.
    memo->note()->closeNote();
    EXPECT_EQ(f.footer().buttonStates(), before);
}

TEST(StoryFooter, TheProloguesMemoTutorialLeadsFromTheMenuToTheMemo) {
    FooterStage f;
    // The stage does not register the tutorial templates itself, so this comes before the first
    // use of TutorialManager.
    registerTutorialTemplates(f.s.engine().service<eng::Templates>());
    f.s.in->modeDataNames.memoDataName = "memo01.memo";
    f.chapterIs(Footer::kMemoTutorialChapter, 0, 100, 0, 1);
    // A reference into the shared tutorial state, so each advance by the footer shows here: 1
    // becomes 2 on the press, 3 once the menu has slid open and 4 when the memo opens.
    int& step = TutorialStates::current().memo1;
    step = 1;
    TutorialManager::instance()->ShowHandCommon(2, -161, -350, true);

    f.press(Footer::kMenu);
    EXPECT_EQ(step, 2);
    TutorialManager* coach = TutorialManager::existing();
    ASSERT_NE(coach, nullptr);
    // The same hand object is hidden during the slide and shown again after it, so one reference
    // serves both checks.
    const eng::Object& hand = coach->tutorialHand->object();
    EXPECT_FALSE(hand.activeInHierarchy()) << "the first hand went with the overlay";
    EXPECT_TRUE(coach->touchGroup->activeInHierarchy()) << "the mask of the menu";
    f.settle();
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(hand.activeInHierarchy());
    EXPECT_FLOAT_EQ(hand.localPosition().x, 241);

    f.footer().OpenMemo();
    EXPECT_EQ(step, 4);
    EXPECT_FALSE(TutorialManager::IsShown());
}

TEST(StoryFooter, TheSuspectSheetOfSeasonOneEpisodeThreeIsOnePageWithoutDots) {
    FooterStage f;
    registerPictureViewerTemplates(f.s.engine().service<eng::Templates>());
    // Series 100 gives season 1, and with episode 3 the footer asks for WhoisMurkle103. The
    // picture is added to the lookup before the button is pressed.
    f.s.lookup->add(std::move(shell_test::PackageBuilder("advsprite100").texture("WhoisMurkle103", 6, 8)));
    f.chapterIs(10003001, 3, 100, 0);
    f.footer().BtnWhoisMurkle();
    ImagePopManager* viewer = ImagePopManager::existing();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->object().activeInHierarchy());
    EXPECT_EQ(viewer->data, std::vector<std::string>{"WhoisMurkle103"});
    // A single page leaves nothing to leaf through, so no dot is made.
    EXPECT_EQ(viewer->pointRoot->childCount(), 0u);
}

// The footer with the menu open over the story, then with the options open.
TEST(StoryFooterScreenshot, TheMenuAndTheOptionPanels) {
    FooterStage f;
    eng::Renderer& renderer = testing_support::openHeadless(f.s.engine());
    ASSERT_TRUE(renderer.isOpen());
    ModeDataNames names;
    names.ttDataName = "chat01.chat";
    names.ffDataName = "sns01.sns";
    names.eviDataName = "evi01.evidence";
    f.s.in->modeDataNames = names;
    f.chapterIs(10002001, 2, 100, 0);

    f.press(Footer::kMenu);
    f.settle();
    const eng::Texture menu = testing_support::readScreenshot(renderer, "story_footer_menu");
    const eng::Rect chat = bounds(f.footer().otherModeBtns[Footer::kChatMode]->object());
    EXPECT_GT(chat.y, kStoryFooterHeight) << "the panel stands above the footer";
    // The position alone would pass with nothing drawn; a bright pixel inside the button's
    // rectangle shows that the label was rendered.
    EXPECT_GT(testing_support::brightestIn(menu, chat).sum(), 500) << "the chat button's label";

    // The menu is closed first, so the second picture shows the options alone and the final check
    // can find the menu at rest.
    f.press(Footer::kMenu);
    f.settle();
    f.press(Footer::kOption);
    f.settle();
    const eng::Texture option = testing_support::readScreenshot(renderer, "story_footer_options");
    const eng::Rect log = bounds(*f.s.find("option_log"));
    EXPECT_GT(log.y, kStoryFooterHeight);
    EXPECT_GT(testing_support::brightestIn(option, log).sum(), 300);
    const eng::Rect chatNow = bounds(f.footer().otherModeBtns[Footer::kChatMode]->object());
    // World y grows upward, so y + h is the button's top edge; below zero means that no part of it
    // is on the screen.
    EXPECT_LT(chatNow.y + chatNow.h, 0) << "the menu rests below the screen";
}
