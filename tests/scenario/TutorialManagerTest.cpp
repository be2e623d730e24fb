/*
 * Drives the tutorial overlay in a stepped engine and checks what it shows, which touches and
 * back-key presses get past it, and how one help leads to the next. Each test builds a fresh
 * TutorialWorld, calls the Show methods of TutorialManager, steps frames where the pop or the
 * input needs them, then reads the overlay's objects directly. Two holds on the back key are
 * covered: the canControl flag, which a shown piece turns off, and the homeTutorialShown hook,
 * which asks whether the overlay object itself is active. CloseAll releases both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenario/TutorialStates.h"
#include "shell/AndroidBackComp.h"
#include "shell/DialogHooks.h"
#include "shell/buttonEffect.h"
#include "shell/popUP_setting.h"
#include "tests/scenario/TutorialFixture.h"
#include "tests/support/UiBuilders.h"

using tutorial_test::handSize;
using tutorial_test::TutorialWorld;

namespace {

// Needs every parent active as well, so a piece that is switched on inside a hidden overlay counts
// as not shown. A null object counts as not shown too.
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
template <class C>
bool shown(const eng::Handle<C>& c) {
    // The handle is tested before it is followed, so an empty one gives false.
    return c && shown(&c->object());
}
// As a plain function this wins over the template for object handles, which have to go straight to
// the pointer form.
bool shown(const eng::Handle<eng::Object>& o) { return shown(o.get()); }

// Presses the help's OK button as a finger would, once the box has popped in.
void pressOK(TutorialWorld& w) {
    // A failed ASSERT leaves this helper only; the calling test carries on with its own checks.
    ASSERT_TRUE(w.overlay().transBtnOK);
    // Eight frames of 1/60 s, about 0.13 s, let the box grow from half size before the tap is
    // aimed at the button.
    w.step(8);
    eng::scriptedTap(w.engine(), *w.overlay().transBtnOK);
    w.step(2);
}

}  // namespace

// instance() builds the overlay on first use, as a child of the dialog canvas and inactive, and
// later calls return the same object. Asking for it must therefore not make IsShown true.
TEST(TutorialOverlay, IsMadeOnceHiddenUnderTheDialogLayer) {
    TutorialWorld w;
    TutorialManager* first = TutorialManager::instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().parent(), popUP_manager::GetInstance()->Canvas_root.get());
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_EQ(TutorialManager::instance(), first);
    EXPECT_FALSE(TutorialManager::IsShown());
}

// Types 0 to 3 each pick a fixed height for the OK button. Any other type must leave the manager
// as it was: overlay hidden and the stored action untouched.
TEST(TutorialOverlay, HelpButtonHeightByType) {
    struct Case {
        int type;
        std::optional<float> buttonY;
    };
    const Case cases[] = {{0, -420}, {1, -100}, {2, -285}, {3, -258}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TutorialWorld w;
        TutorialManager& t = w.overlay();
        int firstRan = 0, secondRan = 0;
        // This first help uses another picture and height 77, so values left over from it cannot
        // pass for those of the call under test.
        t.ShowHelp("tutorial_help_b", 77, [&] { ++firstRan; }, 0, 0, 100);
        t.CloseAll();
        // Stored by hand after CloseAll, so the check holds whether or not closing clears the
        // action. For type 4 the OK below then runs this one and firstRan becomes 1; for type 2
        // ShowHelpCommon has replaced it and secondRan becomes 1.
        t.helpCallback = [&] { ++firstRan; };
        t.ShowHelpCommon("tutorial_help_a", c.type, [&] { ++secondRan; }, 30, -40, 100);
        if (c.buttonY) {
            EXPECT_TRUE(shown(t.helpGroup));
            EXPECT_FLOAT_EQ(t.transBtnOK->localPosition().y, *c.buttonY);
            EXPECT_FLOAT_EQ(t.transBtnOK->localPosition().x, 0);
            // The offset (30, -40) moves the box, while the button keeps its own x of 0 inside it.
            EXPECT_EQ(t.helpBox->object().localPosition(), eng::Vec3(30, -40, 0));
            EXPECT_EQ(t.imageHelp->sprite->name.find("tutorial_help_a") != std::string::npos, true);
            EXPECT_EQ(t.imageHelp->rectTransform()->size(), eng::Vec2(500, 600)) << "sized to the picture";
        } else {
            EXPECT_FALSE(t.object().activeSelf()) << "nothing is shown";
        }
        // Called directly rather than tapped, because with an unknown type there is no visible
        // button to tap.
        t.BtnOK();
        EXPECT_EQ(firstRan, c.buttonY ? 0 : 1) << "an unknown type keeps the earlier action";
        EXPECT_EQ(secondRan, c.buttonY ? 1 : 0);
    }
}

TEST(TutorialOverlay, AHelpShowsItsPictureOverItsBackgroundAndPopsIn) {
    TutorialWorld w;
    TutorialManager& t = w.overlay();
    // No background is named, so the default one is used. The number 102 must still lead to the
    // pictures registered under advsprite100.
    t.ShowHelp("tutorial_help_a", -420, {}, 0, 0, 102, std::nullopt);
    ASSERT_TRUE(t.helpGroup->sprite);
    EXPECT_NE(t.helpGroup->sprite->name.find(TutorialManager::kDefaultHelpBackground), std::string::npos);
    EXPECT_FLOAT_EQ(t.helpBox->object().localScale().x, 0.5f) << "the box starts its pop";
    // Ten frames are about 0.17 s, by which time the pop must have ended at exactly full size.
    w.step(10);
    EXPECT_FLOAT_EQ(t.helpBox->object().localScale().x, 1.0f);
    EXPECT_EQ(t.imageHelp->color, eng::Color::white());

    // A background that is not among the pictures leaves a plain shade, and
    // a missing help picture shows nothing rather than a white sheet.
    t.ShowHelp("tutorial_missing", -420, {}, 0, 0, 100, std::string("bg_missing"));
    // The sprite of the earlier help has to be cleared here, or the old background would stay
    // behind the new help.
    EXPECT_FALSE(t.helpGroup->sprite);
    EXPECT_EQ(t.helpGroup->color, TutorialManager::kMissingBackground);
    EXPECT_EQ(t.imageHelp->color.a, 0);
}

// The types are laid out like a number keypad: 7 is upper left, 2 is down, 6 is right, and 5 has
// no hand. The pivot is a fraction of the picture from its lower-left corner, so {0.75, 1} is
// three quarters along the top edge.
TEST(TutorialOverlay, HandPictureAndPivotByDirection) {
    struct Case {
        int type;
        const char* picture;
        eng::Vec2 pivot;
        const char* animation;
    };
    const Case cases[] = {
        {1, "object_tutorial_arrow_lower_left", {0.45f, 1}, "TutorialHand"},
        {2, "object_tutorial_arrow_down", {0.45f, 1}, "TutorialHand"},
        {3, "object_tutorial_arrow_lower_right", {0.5f, 1}, "TutorialHand"},
        {4, "object_tutorial_arrow_left", {0.5f, 0.9f}, "TutorialHandLR"},
        {6, "object_tutorial_arrow_right", {0.5f, 0.9f}, "TutorialHandLR"},
        {7, "object_tutorial_arrow_upper_left", {0.25f, 1}, "TutorialHand"},
        {8, "object_tutorial_arrow_up", {0.43f, 1}, "TutorialHand"},
        {9, "object_tutorial_arrow_upper_right", {0.75f, 1}, "TutorialHand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TutorialWorld w;
        TutorialManager& t = w.overlay();
        t.ShowHandCommon(c.type, 241, -226, c.type == 7);
        TutorialHand& hand = *t.tutorialHand;
        EXPECT_TRUE(shown(&hand.object()));
        EXPECT_EQ(hand.object().localPosition(), eng::Vec3(241, -226, 0));
        eng::Image& img = *hand.imgHand;
        ASSERT_TRUE(img.sprite);
        EXPECT_NE(img.sprite->name.find(c.picture), std::string::npos);
        // Sizes differ by type, so this also proves which picture was loaded: type 4 gives 60 + 16
        // by 80 + 8, that is 76 x 88.
        EXPECT_EQ(img.rectTransform()->size(), handSize(c.type));
        EXPECT_EQ(img.rectTransform()->pivot, c.pivot);
        EXPECT_TRUE(img.object().getComponent<eng::FrameAnimation>()->isPlaying(c.animation));
        EXPECT_EQ(shown(hand.highlightObj), c.type == 7);
        EXPECT_FALSE(w.backStack().canControl);

        // The pivot point of the picture lies on the place asked for.
        const eng::Rect r = img.rectTransform()->worldBounds();
        // Overlay positions count from the middle of the 720 x 1280 screen with y upwards, so
        // (241, -226) is the screen point (601, 414).
        const eng::Vec2 screen{360 + 241, 640 - 226};
        // For type 9 the picture is 96 wide, so its pivot lies 72 to the right of its left edge.
        EXPECT_NEAR(r.x + c.pivot.x * r.w, screen.x, 0.5f);
        EXPECT_NEAR(r.y + c.pivot.y * r.h, screen.y, 0.5f);
    }
}

// These numbers have no direction. The overlay and its touch group still open, but the hand stays
// hidden even with the highlight asked for, and the back key must stay free or the player would be
// held with nothing to follow.
TEST(TutorialOverlay, AHandTypeOutsideTheKeypadShowsTheGroupEmpty) {
    for (int type : {0, 5, 10, -7}) {
        SCOPED_TRACE(type);
        TutorialWorld w;
        TutorialManager& t = w.overlay();
        t.ShowHandCommon(type, 10, 10, true);
        EXPECT_TRUE(t.object().activeSelf());
        EXPECT_TRUE(shown(t.touchGroup));
        EXPECT_FALSE(shown(t.tutorialHand));
        EXPECT_TRUE(w.backStack().canControl) << "only a hand that shows holds the key";
    }
}

// Where a touch lands with the hole mask shown over a full-screen button.
TEST(TutorialOverlay, TheTouchMaskLetsTouchesThroughItsHoleOnly) {
    // The mask is stretched ten times, so each point maps to one of its texels. (305, 585) is
    // column 30, row 69 from the top, the last row of the hole; (290, 640) is column 29 and (360,
    // 710) is row 57, both one texel outside. The nearly clear texels of the hole let the touch by
    // and the dark ones stop it.
    struct Case {
        const char* name;
        const char* mask;
        eng::Vec2 point;
        bool reachesButton;
    };
    const Case cases[] = {
        {"the middle of the hole", "bg_tutorial_mask_hole", {360, 640}, true},
        {"the hole's lower-left corner", "bg_tutorial_mask_hole", {305, 585}, true},
        {"just left of the hole", "bg_tutorial_mask_hole", {290, 640}, false},
        {"just above the hole", "bg_tutorial_mask_hole", {360, 710}, false},
        {"far from the hole", "bg_tutorial_mask_hole", {100, 1100}, false},
        {"a missing mask takes no touches", "bg_tutorial_mask_missing", {100, 1100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialWorld w;
        // The page canvas lies under the overlay, so the button gets a touch only if the mask
        // gives it up.
        eng::Object* page = testing_support::makeCanvas("page", -10);
        int clicks = 0;
        eng::Object* below = testing_support::box(page, "below", {0, 0, 720, 1280});
        below->addComponent<eng::Button>()->onClick.add([&] { ++clicks; });
        w.overlay().ShowTouchMask(c.mask, 100);
        w.step();
        eng::Input& input = w.engine().service<eng::Input>();
        // Press and release fall in separate frames, so the button can see a whole click.
        input.pointerDown(c.point);
        w.step();
        input.pointerUp(c.point);
        w.step();
        EXPECT_EQ(clicks == 1, c.reachesButton);
    }
}

// A press while a piece is shown must be swallowed without using up the page's entry on the stack:
// the same entry answers the second press. The blink holds the key although it leaves the overlay
// object itself inactive.
TEST(TutorialOverlay, TheBackKeyWaitsWhileAPieceIsShown) {
    struct Case {
        const char* name;
        std::function<void(TutorialManager&)> show;
    };
    const Case cases[] = {
        {"a help", [](TutorialManager& t) { t.ShowHelpCommon("tutorial_help_a", 0, {}, 0, 0, 100); }},
        {"a hand", [](TutorialManager& t) { t.ShowHandCommon(8, 0, 0, false); }},
        {"a touch mask", [](TutorialManager& t) { t.ShowTouchMask("bg_tutorial_mask_hole", 100); }},
        {"a blink", [](TutorialManager& t) { t.ShowBlink("tutorial_help_b", 10, 20, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialWorld w;
        int backs = 0;
        eng::Object* page = eng::Object::create("page");
        w.backStack().Push_withCall(page, [&] { ++backs; });
        c.show(w.overlay());
        w.pressBack();
        EXPECT_EQ(backs, 0);
        w.overlay().CloseAll();
        w.pressBack();
        EXPECT_EQ(backs, 1) << "after closing the key works again";
    }
}

// OK must close first and run the action second. The other way round, closing would hide the help
// that the action has just opened and free the back key under it.
TEST(TutorialOverlay, OKClosesEverythingAndRunsTheActionThatOpensTheNextHelp) {
    TutorialWorld w;
    TutorialManager& t = w.overlay();
    std::vector<std::string> order;
    // A hand and a blink are opened too, so the action can see that OK closes more than the help.
    t.ShowHandCommon(2, 0, 0, true);
    t.ShowBlink("tutorial_help_b", 10, 20, 100);
    t.ShowHelpCommon(
        "tutorial_help_a", 0,
        [&] {
            order.push_back("next help");
            EXPECT_FALSE(shown(t.tutorialHand)) << "the whole overlay closed first";
            EXPECT_FALSE(shown(t.blinkGroup));
            // This stores a new action while the old one is still running, so BtnOK has to cope
            // with helpCallback being replaced during the call.
            t.ShowHelpCommon("tutorial_help_b", 1, [&] { order.push_back("last"); }, 0, 0, 100);
        },
        0, 0, 100);
    // Reading the sounds also empties the record, so the later check sees just those made by the
    // tap.
    w.sounds();
    pressOK(w);
    EXPECT_EQ(order, std::vector<std::string>{"next help"});
    EXPECT_TRUE(shown(t.helpGroup)) << "the next help is open";
    EXPECT_NE(t.imageHelp->sprite->name.find("tutorial_help_b"), std::string::npos);
    EXPECT_FLOAT_EQ(t.transBtnOK->localPosition().y, -100);
    EXPECT_FALSE(w.backStack().canControl);
    EXPECT_EQ(w.sounds(), std::vector<std::string>{"se_01"});

    // The last action opens nothing, so this time the overlay stays closed and the back key comes
    // back.
    pressOK(w);
    EXPECT_EQ(order, (std::vector<std::string>{"next help", "last"}));
    EXPECT_FALSE(t.object().activeSelf());
    EXPECT_TRUE(w.backStack().canControl);
}

TEST(TutorialOverlay, PiecesStayUntilCloseAllAndTheBlinkNeedsTheOverlayShown) {
    TutorialWorld w;
    TutorialManager& t = w.overlay();
    t.ShowBlink("tutorial_help_b", 10, 20, 100);
    // The piece's own flag is read here, since shown() would be false under the hidden overlay.
    // Once the help activates the overlay below, the blink appears with it.
    EXPECT_TRUE(t.blinkGroup->activeSelf());
    EXPECT_FALSE(t.object().activeSelf()) << "a blink alone does not show the overlay";
    EXPECT_EQ(t.blinkImg->object().localPosition(), eng::Vec3(10, 20, 0));
    EXPECT_EQ(t.blinkImg->rectTransform()->size(), eng::Vec2(400, 300));

    t.ShowHelpCommon("tutorial_help_a", 0, {}, 0, 0, 100);
    t.ShowTouchMask("bg_tutorial_mask_hole", 100);
    t.ShowHandCommon(4, 0, 0, false);
    for (bool on : {shown(t.helpGroup), shown(t.touchMask), shown(t.tutorialHand), shown(t.blinkGroup)})
        EXPECT_TRUE(on) << "showing one piece hides none shown earlier";
    t.CloseTouchGroup();
    EXPECT_FALSE(shown(t.touchGroup));
    EXPECT_TRUE(shown(t.helpGroup));
    t.CloseAll();
    // Own flags are checked instead of shown(), which would be false for every piece once the
    // overlay is hidden. A flag left on would bring that piece back with the next help.
    for (bool on : {t.helpGroup->object().activeSelf(), t.touchMask->object().activeSelf(),
                    t.tutorialHand->object().activeSelf(), t.blinkGroup->activeSelf(), t.object().activeSelf()})
        EXPECT_FALSE(on);
}

// Later siblings are drawn above earlier ones. Showing a piece moves the overlay to the last place
// in the dialog layer, and a dialog opened afterwards gets a higher index again.
TEST(TutorialOverlay, ShowingAPieceBringsTheOverlayInFrontAndALaterDialogLiesAbove) {
    TutorialWorld w;
    popUP_manager& dialogs = *popUP_manager::GetInstance();
    TutorialManager& t = w.overlay();
    dialogs.show_small_popUp("先開的", popUP_setting::buttonType::onlyOK, {});
    t.ShowHelpCommon("tutorial_help_a", 0, {}, 0, 0, 100);
    eng::Object& layer = *dialogs.Canvas_root;
    EXPECT_EQ(t.object().siblingIndex(), layer.childCount() - 1);
    dialogs.show_large_popUp("後開的", {});
    EXPECT_GT(dialogs.large_popUp->siblingIndex(), t.object().siblingIndex());
}

TEST(TutorialOverlay, TheBackKeyStackHoldsTheKeyInTheHomeSceneWhileTheOverlayShows) {
    TutorialWorld w;
    // The stack asks about the overlay through this hook, so the test connects it to IsShown
    // itself. The hold applies in the MyPage scene, which is why that scene is loaded and given a
    // frame to start.
    w.backStack().homeTutorialShown = &TutorialManager::IsShown;
    w.engine().loadScene("MyPage");
    w.step();
    int backs = 0;
    eng::Object* page = eng::Object::create("page");
    w.backStack().Push_withCall(page, [&] { ++backs; });
    // Only the overlay object is shown: no piece blocks the key by itself.
    w.overlay().object().setActive(true);
    w.pressBack();
    EXPECT_EQ(backs, 0);
    w.overlay().CloseAll();
    w.pressBack();
    EXPECT_EQ(backs, 1);
}

// Closing the gift summary calls GiftInfoClosed through the dialog hook. At 3 it closes the
// overlay, moves the counter to 4 and shows the right-pointing hand with its highlight; the
// neighbours 2 and 4 and the start value 0 must change nothing.
TEST(TutorialOverlay, TheGiftSummaryCloseTakesTheGiftStepAtCounterThreeOnly) {
    for (int counter : {0, 2, 3, 4}) {
        SCOPED_TRACE(counter);
        TutorialWorld w;
        DialogHooks::of(w.engine()).giftInfoClosed = &TutorialManager::GiftInfoClosed;
        TutorialStates::current().gift1 = counter;
        TutorialManager& t = w.overlay();
        t.ShowHelpCommon("tutorial_help_a", 0, {}, 0, 0, 100);
        popUP_manager::GetInstance()->show_getItem_popUp();
        popUP_manager::GetInstance()->getItem_popUp->getComponent<popUP_setting>()->CloseGiftInfo();
        if (counter == 3) {
            EXPECT_EQ(TutorialStates::current().gift1, 4);
            EXPECT_FALSE(shown(t.helpGroup)) << "the overlay was closed first";
            ASSERT_TRUE(shown(t.tutorialHand));
            EXPECT_EQ(t.tutorialHand->object().localPosition(), eng::Vec3(-149, -410, 0));
            EXPECT_NE(t.tutorialHand->imgHand->sprite->name.find("object_tutorial_arrow_right"), std::string::npos);
            EXPECT_TRUE(shown(t.tutorialHand->highlightObj));
        } else {
            EXPECT_EQ(TutorialStates::current().gift1, counter);
            EXPECT_TRUE(shown(t.helpGroup)) << "nothing changed";
        }
    }
}

TEST(TutorialOverlay, CountersStartAtZeroInEveryRun) {
    {
        // The inner scope ends the first world before the second starts, so the values set here
        // must go away with it.
        TutorialWorld first;
        TutorialStates& s = TutorialStates::current();
        s.memo1 = 3;
        s.gift1 = 4;
        s.epClear1 = 1;
    }
    TutorialWorld second;
    TutorialStates& s = TutorialStates::current();
    EXPECT_EQ(s.memo1 + s.gift1 + s.epClear1 + s.ff1 + s.tt1 + s.ticket1 + s.evidence1 + s.searchroom1 +
                  s.charaselect1 + s.select1 + s.motedo1,
              0);
}
