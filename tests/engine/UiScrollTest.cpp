/*
 * Drives a vertical ScrollRect with scripted pointer input and with direct position calls, then
 * checks where its content ends up. The fixture builds a 400-high view whose content hangs from
 * the top, and the tests watch the content's top edge. That edge starts at 400 and rises as the
 * list scrolls down, up to the content height when the list is longer than the view. The
 * normalized position runs the other way, from 1 at the top to 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::box;
using testing_support::makeCanvas;

namespace {

// A 400 x 400 view at the bottom-left of the screen over a 400 x height list
// that hangs from the view's top.
struct List {
    // The harness lives as long as the fixture. The raw pointers below are only handles, and List
    // frees none of them.
    Harness h;
    Object* canvas;
    Object* view;
    RectTransform* content;
    ScrollRect* scroll;

    explicit List(float height) {
        canvas = makeCanvas();
        view = box(canvas, "view", {0, 0, 400, 400});
        view->addComponent<RectMask2D>();
        Object* c = Object::create("content", view);
        content = c->addComponent<RectTransform>();
        // Anchors and pivot share the top-left corner, so sizeDelta is the plain size, an anchored
        // y of 0 means scrolled to the top, and a positive y means scrolled down.
        content->anchorMin = content->anchorMax = content->pivot = {0, 1};
        content->sizeDelta = {400, height};
        content->setAnchoredPosition({0, 0});
        scroll = view->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Off by default here so that a drag ends exactly where the pointer left it. The inertia
        // test switches it back on.
        scroll->inertia = false;
    }
    Input& input() { return h.engine().service<Input>(); }
    // World y of the content's upper edge, the sum of its bottom and its height.
    float top() const { return content->worldBounds().y + content->worldBounds().h; }
    // Runs one frame after each pointer event, so every point of the path is seen separately. The
    // path must not be empty, since front() and back() are read. The first move only starts the
    // drag, and the content follows from the second point on.
    void drag(std::vector<Vec2> path) {
        input().pointerDown(path.front());
        h.step();
        for (size_t i = 1; i < path.size(); ++i) {
            input().pointerMove(path[i]);
            h.step();
        }
        input().pointerUp(path.back());
        h.step();
    }
};

}  // namespace

TEST(UiScroll, NormalizedPositionIsClampedAndPlacesTheContent) {
    struct Case {
        const char* name;
        float set;
        float read;
        // A 1000-high list has 1000 - 400 = 600 of travel, so half way is 400 + 300 = 700. Values
        // outside 0 to 1 land on the nearer end.
        float top;  // of the 1000-high list, the view's top being 400
    };
    const Case cases[] = {
        {"the top", 1, 1, 400},
        {"the bottom", 0, 0, 1000},
        {"half way", 0.5f, 0.5f, 700},
        {"above the top", 1.5f, 1, 400},
        {"below the bottom", -0.2f, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List l(1000);
        l.h.step();
        l.scroll->setVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), c.read, 1e-4f);
        EXPECT_NEAR(l.top(), c.top, 1e-3f);
    }
}

TEST(UiScroll, DraggingMovesTheContentAndStopsAtItsEnds) {
    List l(1000);
    l.h.step();
    l.drag({{100, 100}, {100, 120}, {100, 320}});
    // Only the move from 120 to 320 counts: 400 + 200 = 600.
    EXPECT_FLOAT_EQ(l.top(), 600);
    // This would carry the top from 600 to 1580, well past the limit of 1000.
    l.drag({{100, 100}, {100, 120}, {100, 1100}});
    EXPECT_FLOAT_EQ(l.top(), 1000) << "the bottom end stops at the view's bottom";
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 0);
    l.drag({{100, 300}, {100, 280}, {100, -900}});
    EXPECT_FLOAT_EQ(l.top(), 400);
}

TEST(UiScroll, DisabledAxesDoNotMove) {
    List l(1000);
    // Makes the content wider than the view too, so only the disabled axis, and not a lack of
    // room, can hold x at 0.
    l.content->sizeDelta = {1000, 1000};
    l.h.step();
    l.drag({{300, 100}, {280, 120}, {180, 220}});
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(l.content->anchoredPosition().y, 100);
}

TEST(UiScroll, ContentShorterThanTheViewStaysAtItsPlace) {
    List l(300);
    l.h.step();
    l.drag({{100, 100}, {100, 120}, {100, 300}});
    EXPECT_FLOAT_EQ(l.top(), 400);
    // With no travel there is nothing to divide by, and the position reads as the top.
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1);
}

TEST(UiScroll, ReportsItsPositionWhenItMoves) {
    List l(1000);
    std::vector<float> seen;
    l.scroll->onValueChanged.add([&](Vec2 p) { seen.push_back(p.y); });
    l.h.step(3);
    // Idle frames must not report anything, even the first one that places the content.
    EXPECT_TRUE(seen.empty());
    l.drag({{100, 100}, {100, 120}, {100, 420}});
    ASSERT_FALSE(seen.empty());
    // The drag moves the content by 420 - 120 = 300 of its 600 travel.
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
}

TEST(UiScroll, InertiaCarriesTheContentOnAfterAQuickReleaseAndSlowsDown) {
    // 4600 of travel leaves the content room to glide on after a release only 80 further up.
    List l(5000);
    l.scroll->inertia = true;
    l.h.step();
    l.drag({{100, 100}, {100, 120}, {100, 160}, {100, 200}});
    const float atRelease = l.top();
    l.h.step();
    const float v1 = l.scroll->velocity().y;
    l.h.step(10);
    EXPECT_GT(l.top(), atRelease);
    EXPECT_GT(v1, 0);
    EXPECT_LT(l.scroll->velocity().y, v1);
    l.h.step(600);
    // The speed must reach zero itself and not just shrink towards it.
    EXPECT_FLOAT_EQ(l.scroll->velocity().y, 0);
}

TEST(UiScroll, RowsAddedThisFrameCountWhenThePositionIsSet) {
    List l(10);
    l.content->object().addComponent<VerticalLayoutGroup>();
    l.content->object().addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    l.h.step();
    for (int i = 0; i < 10; ++i) box(&l.content->object(), "row", {0, 0, 400, 100});
    // No frame has run since the rows were added, so this call has to bring the content height up
    // to 10 * 100 before it places it. With the old height there would be no travel and the top
    // would stay at 400.
    l.scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(l.top(), 1000);
}

TEST(UiScroll, ACopiedListScrollsItsOwnContent) {
    List l(1000);
    l.h.step();
    Object* copy = l.view->clone(l.canvas);
    auto* cs = copy->getComponent<ScrollRect>();
    // The content reference points inside the cloned subtree, so it must be redirected to the
    // copy's own child. Otherwise scrolling the copy would move the original.
    ASSERT_EQ(cs->content.get(), copy->findChild("content")->getComponent<RectTransform>());
    cs->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(l.top(), 400) << "the original stays where it was";
    EXPECT_FLOAT_EQ(cs->content->worldBounds().y, 0);
}
