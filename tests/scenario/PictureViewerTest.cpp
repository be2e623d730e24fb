/*
 * Drives the full-screen picture viewer and the character window that opens it, through real input
 * and button clicks. Show() lays the pictures out as pages on a strip, 484 wide each, with dots
 * below when there are several. Swipes, dots and GoPage() choose a target page, and the strip then
 * eases towards it over the following frames. That is why the tests run frames before reading
 * positions, and also after closing or reopening, when old pages are still waiting to be
 * destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "boot/DownloadImgManager.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "scenario/CharaWindowManager.h"
#include "scenario/ItemSlideMove.h"
#include "scenario/ItemZoom.h"
#include "shell/AndroidBackManager.h"
#include "shell/buttonEffect.h"
#include "tests/scenario/PictureViewerFixture.h"

using viewer_test::ViewerWorld;

namespace {

// Destroyed pages stay among the children for a while, so they are left out of the count; each
// living child adds 1 through the negated flag.
size_t pagesOf(ImagePopManager& v) {
    size_t n = 0;
    eng::Object& strip = v.contentImage->object();
    for (size_t i = 0; i < strip.childCount(); ++i) n += !strip.child(i)->isBeingDestroyed();
    return n;
}
size_t dotsOf(ImagePopManager& v) {
    size_t n = 0;
    for (size_t i = 0; i < v.pointRoot->childCount(); ++i) n += !v.pointRoot->child(i)->isBeingDestroyed();
    return n;
}
eng::Color dotColour(ImagePopManager& v, size_t i) { return v.pointRoot->child(i)->getComponent<eng::Graphic>()->color; }
// Counts every child, including one that is waiting for its destruction, so after a second Show()
// a frame has to run before the index fits the new pages.
eng::Object* page(ImagePopManager& v, size_t i) { return v.contentImage->object().child(i); }

}  // namespace

TEST(PictureViewer, ThePageUnderAStripPosition) {
    struct Case {
        float x;
        int pages;
        int page;
    };
    // The page is -x / 484, rounded and then held between 0 and the last page. -300 gives 0.62 and
    // so page 1; -726 gives 1.5 and rounds to the even 2; -2000 gives 4.1 and is held at 2. A
    // strip pulled to the right, such as 100, gives a negative value and stays on page 0.
    const Case cases[] = {
        {0, 3, 0},        {-300, 3, 1},  {-242, 3, 0} /* a half rounds to even */,
        {-726, 3, 2},     {-1210, 3, 2}, {-2000, 3, 2} /* past the last page */,
        {100, 3, 0},      {-484, 1, 0},  {-968, 2, 1},
        {-1452, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " of " << c.pages);
        EXPECT_EQ(ImagePopManager::PageAt(c.x, c.pages), c.page);
    }
}

TEST(PictureViewer, OpensWithAPagePerPictureAndADotPerPageWhenThereAreSeveral) {
    ViewerWorld w;
    ImagePopManager& v = w.viewer();
    v.Show(w.textures(3));
    EXPECT_TRUE(v.object().activeSelf());
    EXPECT_TRUE(popUP_manager::GetInstance()->isPOPing);
    EXPECT_EQ(pagesOf(v), 3u);
    EXPECT_EQ(dotsOf(v), 3u);
    EXPECT_EQ(v.data, (std::vector<std::string>{"page0", "page1", "page2"}));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page(v, i)->name(), std::to_string(i));
        EXPECT_EQ(v.pointRoot->child(i)->name(), std::to_string(i));
        // The width tells the pictures apart: page i must show the one that is 20 + i wide.
        EXPECT_EQ(page(v, i)->getComponentInChildren<eng::RawImage>()->texture->width, 20 + int(i));
    }
    EXPECT_EQ(dotColour(v, 0), v.pointNow) << "the first dot keeps its template colour";
    EXPECT_EQ(dotColour(v, 1), v.pointOther);
    // No frame has run since Show(), so the scale is still at the start of the animation.
    EXPECT_FLOAT_EQ(v.popEffect->object().localScale().x, 0.5f) << "the box pops in";

    // Shown again with one picture: the earlier pages and dots are gone.
    v.Show(w.textures(1));
    // The frame lets the destroyed pages go, so that page 0 below is the new one.
    w.step();
    EXPECT_EQ(pagesOf(v), 1u);
    EXPECT_EQ(dotsOf(v), 0u);
    const ItemSlideMove* slide = page(v, 0)->getComponent<ItemSlideMove>();
    // With no neighbour on either side, neither swipe callback is set.
    EXPECT_FALSE(slide->SlideLeftInEndDragFast) << "a single page turns nowhere";
    EXPECT_FALSE(slide->SlideRightInEndDragFast);
    EXPECT_TRUE(page(v, 0)->getComponentInChildren<ItemZoom>()) << "a single picture can be zoomed";
}

TEST(PictureViewer, SwipesAndTapsByDistanceAndSpeed) {
    struct Case {
        const char* name;
        int startPage;
        float dx;     // finger movement
        int moves;    // frames of movement
        double dt;    // length of each
        int page;     // where the strip rests
    };
    // A fast swipe turns one page once it covers a fifth of the width, 484 / 5 = 96.8, so 200
    // turns and 90 doesn't. A slow drag rests on the page nearest to where the strip was left. Its
    // first step isn't followed: 200 in steps of 40 leaves the strip at -160, nearest to page 0,
    // and 700 in steps of 100 leaves it at -600, nearest to page 1.
    const Case cases[] = {
        {"finger to the left, fast, on page 0", 0, -200, 5, 1.0 / 60, 1},
        {"finger to the right, fast, on page 1", 1, 200, 5, 1.0 / 60, 0},
        {"finger to the right on page 0: nothing to the left", 0, 200, 5, 1.0 / 60, 0},
        {"finger to the left on the last page", 2, -200, 5, 1.0 / 60, 2},
        {"less than a fifth of the page", 0, -90, 5, 1.0 / 60, 0},
        // The strip starts to follow once the finger has gone one step (60), so it stops at -300.
        {"slow, strip dragged to -300: the nearest page", 0, -360, 6, 0.5, 1},
        {"slow, 200 to the left: back to the nearest", 0, -200, 5, 0.5, 0},
        {"slow, 700 to the left from page 0", 0, -700, 7, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWorld w;
        ImagePopManager& v = w.viewer();
        v.Show(w.textures(3));
        v.GoPage(c.startPage);
        // Forty frames are ample for the strip to arrive. The position is asserted because the
        // drag means nothing if it starts from a moving strip.
        w.step(40);
        ASSERT_FLOAT_EQ(w.stripX(), -484.f * float(c.startPage));
        w.drag(c.dx, c.moves, c.dt);
        w.step(40);
        EXPECT_EQ(v.nowPageIndex, c.page);
        EXPECT_FLOAT_EQ(w.stripX(), -484.f * float(c.page));
        // Both flags have to be clear again after the gesture, whether or not the page turned.
        EXPECT_FALSE(v.isDraging);
        EXPECT_FALSE(v.isAutoScrollLock) << "settled";
    }
}

TEST(PictureViewer, TheStripEasesByHalvesWithAStepOfAtLeastTen) {
    ViewerWorld w;
    ImagePopManager& v = w.viewer();
    v.Show(w.textures(3));
    w.step();
    // Puts the strip at an uneven distance from page 1, so that both the halving and the smallest
    // step show. Only x is changed.
    v.contentImage->setAnchoredPosition({-300, v.contentImage->anchoredPosition().y});
    v.GoPage(1);
    std::vector<float> seen;
    for (int i = 0; i < 7; ++i) {
        w.step();
        seen.push_back(w.stripX());
    }
    // The strip has 184 to go and covers half of the rest each frame: 92, 46, 23, 11.5. Then half
    // would be 5.75, so it takes the least step of 10 to -482.5, and the last 1.5 ends exactly on
    // -484 instead of overshooting. The seventh value shows that it stays. Halves have exact float
    // forms, so plain equality works.
    EXPECT_EQ(seen, (std::vector<float>{-392, -438, -461, -472.5f, -482.5f, -484, -484}));
    EXPECT_FALSE(v.isAutoScrollLock);
    EXPECT_EQ(dotColour(v, 1), v.pointNow);
}

TEST(PictureViewer, ADotJumpsToItsPageAndTakesTheCurrentColour) {
    ViewerWorld w;
    ImagePopManager& v = w.viewer();
    v.Show(w.textures(3));
    w.step(10);
    ASSERT_TRUE(v.pointRoot->child(2)->getComponent<eng::Button>()->click());
    w.step(40);
    EXPECT_FLOAT_EQ(w.stripX(), -968);
    // The colours are written out here instead of compared with pointNow and pointOther, so a
    // change in the template shows up.
    EXPECT_EQ(dotColour(v, 2), (eng::Color{0.94f, 0, 0.49f, 1}));
    EXPECT_EQ(dotColour(v, 0), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(dotColour(v, 1), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST(PictureViewer, ATapOpensThePagesLinkAndAnEmptyLinkOnlyLogs) {
    struct Case {
        const char* name;
        ImagePopManager::Links links;
        bool opens;
        bool logsEmpty;
    };
    // Only a link that exists and is empty is logged. A missing list and a list without an entry
    // for the page are both quiet, and nothing opens in any of these cases.
    const Case cases[] = {
        {"a link", std::vector<std::string>{"https://example.tw/news"}, true, false},
        {"an empty link", std::vector<std::string>{""}, false, true},
        {"a list too short for the page", std::vector<std::string>{}, false, false},
        {"no list", std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWorld w;
        ImagePopManager& v = w.viewer();
        v.Show(w.textures(1), c.links);
        w.step(10);
        // Drops the sounds of the opening, so that the comparison below sees only what the tap
        // caused.
        w.sounds();
        // A movement of 5 in a single frame is short enough to count as a tap and not as a drag.
        w.drag(5, 1, 1.0 / 60);
        popUP_manager& dialogs = *popUP_manager::GetInstance();
        // The web view's handle may still be empty if it was never opened, so it is checked before
        // use.
        const bool opened = dialogs.webView_popUP && dialogs.webView_popUP->activeInHierarchy();
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(w.log.has(ImagePopManager::kEmptyLink), c.logsEmpty);
        // The click sound belongs to opening: the list must be exactly one "se_01" when the page
        // opens and something else when it doesn't.
        EXPECT_EQ(w.sounds() == std::vector<std::string>{"se_01"}, c.opens);
    }
}

TEST(PictureViewer, TheCloseButtonAndTheBackKeyCloseItAndDestroyThePages) {
    // Both ways must end in the same state, down to the one closing sound, so they share all the
    // checks.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        ViewerWorld w;
        ImagePopManager& v = w.viewer();
        v.Show(w.textures(2));
        w.step(10);
        w.sounds();
        if (byBackKey) {
            w.input().pressBack();
            // A key press takes effect only when a frame runs, unlike click(), which acts at once.
            w.step();
        } else {
            ASSERT_TRUE(v.popEffect->object().findChild("btnClose")->getComponent<eng::Button>()->click());
        }
        // childCount() includes pages that are waiting for their destruction, so this frame has to
        // pass before the counts can be 0.
        w.step();
        EXPECT_FALSE(v.object().activeSelf());
        EXPECT_FALSE(popUP_manager::GetInstance()->isPOPing);
        EXPECT_TRUE(v.data.empty());
        EXPECT_EQ(v.contentImage->object().childCount(), 0u);
        EXPECT_EQ(v.pointRoot->childCount(), 0u);
        EXPECT_EQ(w.sounds(), std::vector<std::string>{"se_02"});
    }
}

TEST(PictureViewer, PicturesByAddressLeaveTheCallersListAsItWas) {
    ViewerWorld w;
    ImagePopManager& v = w.viewer();
    const std::vector<std::string> urls = {w.pictureFile("a", 12, 7, {1, 0, 0, 1}),
                                           w.pictureFile("b", 13, 7, {0, 1, 0, 1})};
    // The copy is what goes into the viewer, and urls stays aside as the reference for the
    // comparison after closing.
    const std::vector<std::string> mine = urls;
    v.Show(mine);
    w.settleDownloads();
    EXPECT_EQ(page(v, 0)->getComponentInChildren<eng::RawImage>()->texture->width, 12);
    EXPECT_EQ(page(v, 1)->getComponentInChildren<eng::RawImage>()->texture->width, 13);
    v.BtnClose();
    EXPECT_EQ(mine, urls) << "closing empties the viewer's copy only";
    EXPECT_TRUE(v.data.empty());
}

TEST(PictureViewer, APictureArrivingAfterTheViewerClosedReachesNothing) {
    ViewerWorld w;
    ImagePopManager& v = w.viewer();
    const std::string url = w.pictureFile("late", 9, 9, {0, 0, 1, 1});
    v.Show(std::vector<std::string>{url});
    // Closed before any frame has run, so the picture arrives when its page is already gone. The
    // late result must not touch that page.
    v.BtnClose();
    w.settleDownloads();
    EXPECT_EQ(DownloadImgManager::GetInstance()->GetBannerList().count(url), 1u) << "the cache still keeps it";
    // Opening the same address again shows that the late arrival did no harm to the viewer and
    // that the picture can still be shown.
    v.Show(std::vector<std::string>{url});
    w.settleDownloads();
    EXPECT_EQ(page(v, 0)->getComponentInChildren<eng::RawImage>()->texture->width, 9);
}

TEST(PictureViewer, PinchZoomsBetweenOneAndFour) {
    struct Case {
        const char* name;
        float startScale;
        float spreadBy;  // the fingers' distance grows by this much
        float scale;
    };
    // The scale changes by the spread divided by 500 and is added, not multiplied: 250 gives 1 +
    // 0.5 = 1.5, and -100 gives 2 - 0.2 = 1.8. The other two pass the limits and are held there:
    // 1.2 - 0.4 = 0.8 becomes 1, and 3.8 + 0.8 = 4.6 becomes 4.
    const Case cases[] = {
        {"wider by 250 from 1", 1, 250, 1.5f},
        {"narrower by 100 from 2", 2, -100, 1.8f},
        {"narrower below 1", 1.2f, -200, 1},
        {"wider past 4", 3.8f, 400, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWorld w;
        ImagePopManager& v = w.viewer();
        v.Show(w.textures(1));
        w.step(10);
        eng::Object& picture = page(v, 0)->getComponentInChildren<ItemZoom>()->object();
        picture.setLocalScale({c.startScale, c.startScale, 1});
        eng::Input& input = w.input();
        input.pointerDown({260, 640}, 0);
        w.step();
        input.pointerDown({460, 640}, 1);
        w.step();
        EXPECT_FLOAT_EQ(picture.localScale().x, c.startScale) << "the second finger's first frame only remembers";
        w.step();
        EXPECT_FLOAT_EQ(picture.localScale().x, c.startScale) << "fingers that do not move change nothing";
        // Each finger takes half of the spread, and both move before the same frame, so the whole
        // change is seen in one step.
        input.pointerMove({260 - c.spreadBy / 2, 640}, 0);
        input.pointerMove({460 + c.spreadBy / 2, 640}, 1);
        w.step();
        EXPECT_NEAR(picture.localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(picture.localScale().y, c.scale, 1e-4);
        EXPECT_FLOAT_EQ(picture.localScale().z, 1);
    }
}

TEST(PictureViewer, OneFingerPansAZoomedPictureWithinItsReach) {
    struct Case {
        const char* name;
        float scale;
        eng::Vec2 move;
        eng::Vec2 position;
    };
    // The picture is 484 x 760: at scale 2 it may move up to 484 sideways and 760 up or down.
    const Case cases[] = {
        {"not zoomed: it stays", 1, {120, 80}, {0, 0}},
        {"zoomed: it follows", 2, {120, -80}, {120, -80}},
        {"zoomed: held at its reach", 2, {600, 900}, {484, 760}},
        {"zoomed a little: a short reach", 1.25f, {-300, 0}, {-121, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerWorld w;
        ImagePopManager& v = w.viewer();
        v.Show(w.textures(1));
        w.step(10);
        eng::Object& picture = page(v, 0)->getComponentInChildren<ItemZoom>()->object();
        picture.setLocalScale({c.scale, c.scale, 1});
        eng::Input& input = w.input();
        input.pointerDown({360, 640});
        w.step();
        input.pointerMove({360 + c.move.x, 640 + c.move.y});
        w.step();
        EXPECT_NEAR(picture.localPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(picture.localPosition().y, c.position.y, 1e-3);
        input.pointerUp({360 + c.move.x, 640 + c.move.y});
        w.step();
    }
}

TEST(PictureViewer, TheCharacterWindowOpensTheViewerOnItsCharacter) {
    ViewerWorld w;
    CharaWindowManager* window = CharaWindowManager::GetInstance("CharaWindow100");
    ASSERT_TRUE(window);
    // Asking again with the same template name must return the same window and not build another.
    EXPECT_EQ(CharaWindowManager::GetInstance("CharaWindow100"), window);
    window->Show();
    EXPECT_TRUE(window->object().activeSelf());
    w.step(10);
    ASSERT_TRUE(window->object().findDescendant("chara2")->getComponent<eng::Button>()->click());
    ImagePopManager& v = w.viewer();
    EXPECT_EQ(pagesOf(v), 3u);
    // The page index is set at once by the click, while the strip still needs the frames below to
    // ease to 2 * -484 = -968.
    EXPECT_EQ(v.nowPageIndex, 2);
    w.step(40);
    EXPECT_FLOAT_EQ(w.stripX(), -968);
    EXPECT_EQ(page(v, 2)->getComponentInChildren<eng::RawImage>()->texture->width, 60) << "the third character";

    // The back key closes the viewer first, then the window.
    w.input().pressBack();
    // One press is handled by one layer only: the window must still be open after this frame and
    // takes the second press.
    w.step();
    EXPECT_FALSE(v.object().activeSelf());
    EXPECT_TRUE(window->object().activeSelf());
    w.input().pressBack();
    w.step();
    EXPECT_FALSE(window->object().activeSelf());
}

TEST(PictureViewer, AskingForAnotherCharacterWindowReplacesTheFirst) {
    ViewerWorld w;
    // The second name uses the same builder, so the two windows differ only in the name they were
    // asked for by.
    w.engine().service<eng::Templates>().add("CharaWindowOther",
                                              [](eng::Object& parent) { return buildCharaWindow(parent); });
    CharaWindowManager* first = CharaWindowManager::GetInstance("CharaWindow100");
    // The handle turns empty once its object is destroyed, which the raw pointer can't show. After
    // the frame below, first must not be dereferenced any more.
    const eng::Handle<CharaWindowManager> held(first);
    CharaWindowManager* second = CharaWindowManager::GetInstance("CharaWindowOther");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(CharaWindowManager::TemplateName(), "CharaWindowOther");
    w.step();
    EXPECT_FALSE(held.get()) << "the first window is destroyed";
    // A name without a registered template gives null.
    EXPECT_FALSE(CharaWindowManager::GetInstance("Nowhere"));
}
