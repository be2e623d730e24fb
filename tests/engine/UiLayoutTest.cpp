/*
 * Checks where layout groups and the size fitter put their children, by building a small tree
 * under a canvas, running a layout pass and comparing exact rectangles. Positions are world
 * coordinates with y pointing up, so a list that fills from the top has falling y values. Layout
 * runs either inside a frame, through the harness's step, or at once through rebuildLayout.
 * Settings and children have to be in place before that pass, because the expected numbers are
 * read straight after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::element;
using testing_support::makeCanvas;

namespace {

// The component is used without a null check, so the object passed in must have a RectTransform.
Rect bounds(Object* o) { return o->getComponent<RectTransform>()->worldBounds(); }

}  // namespace

TEST(UiLayout, VerticalGroupStacksActiveChildrenAndSkipsInactiveOnes) {
    Harness h;
    Object* panel = element(makeCanvas(), "panel", {0, 0, 300, 600});
    auto* g = panel->addComponent<VerticalLayoutGroup>();
    // The third value is the top padding: the first child's top edge lies at 600 - 10 = 590.
    g->padding = {5, 5, 10, 0};
    g->spacing = 20;
    // Both flags are needed for the 290 width: the group takes over the child's own width of 10
    // and stretches it to 300 - 5 - 5.
    g->controlChildWidth = true;
    g->forceExpandWidth = true;
    Object* a = element(panel, "a", {0, 0, 10, 100});
    Object* b = element(panel, "b", {0, 0, 10, 50});
    Object* c = element(panel, "c", {0, 0, 10, 80});
    b->setActive(false);
    h.step();
    // a spans 490 to 590. The hidden b takes neither height nor spacing, so c starts one gap
    // lower: 490 - 20 - 80 = 390.
    EXPECT_EQ(bounds(a), (Rect{5, 490, 290, 100}));
    EXPECT_EQ(bounds(c), (Rect{5, 390, 290, 80}));

    b->setActive(true);
    h.step();
    // Once active again, b gets its slot back between the two: 490 - 20 - 50 = 420, which pushes c
    // down to 420 - 20 - 80 = 320.
    EXPECT_EQ(bounds(b), (Rect{5, 420, 290, 50}));
    EXPECT_EQ(bounds(c), (Rect{5, 320, 290, 80}));

    a->destroy();
    h.step(2);
    // With a gone, b becomes the first child and moves up under the padding: 590 - 50 = 540.
    EXPECT_EQ(bounds(b), (Rect{5, 540, 290, 50}));
}

TEST(UiLayout, HorizontalGroupAlignsItsRowInTheMiddle) {
    Harness h;
    Object* panel = element(makeCanvas(), "panel", {0, 0, 400, 100});
    auto* g = panel->addComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    g->childAlignment = Alignment::MiddleCenter;
    std::vector<Object*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(element(panel, n, {0, 0, 50, 40}));
    rebuildLayout(*panel);
    // The row is 3 * 50 + 2 * 10 = 170 wide, so half of the remaining 230 goes to its left.
    // Vertically, (100 - 40) / 2 gives 30.
    EXPECT_EQ(bounds(kids[0]), (Rect{115, 30, 50, 40}));
    EXPECT_EQ(bounds(kids[2]), (Rect{235, 30, 50, 40}));
}

TEST(UiLayout, ForceExpandSharesTheFreeRoomAlongTheRow) {
    struct Case {
        const char* name;
        // Decides who owns the child's width. When false the slot still widens to 150, but the
        // child stays 50 wide inside it.
        bool control;
        Rect first;
        Rect second;
    };
    // Two children 50 wide in a 300-wide row: 200 left over, 100 each.
    const Case cases[] = {
        {"slots widen, children keep their size", false, {0, 0, 50, 40}, {150, 0, 50, 40}},
        {"controlled children grow with their slots", true, {0, 0, 150, 40}, {150, 0, 150, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* panel = element(makeCanvas(), "panel", {0, 0, 300, 40});
        auto* g = panel->addComponent<HorizontalLayoutGroup>();
        g->forceExpandWidth = true;
        g->controlChildWidth = c.control;
        Object* a = element(panel, "a", {0, 0, 50, 40});
        Object* b = element(panel, "b", {0, 0, 50, 40});
        if (c.control) {
            // Controlled children take their preferred size first: a 50-wide sprite.
            auto sprite = std::make_shared<Sprite>("s", std::make_shared<Texture>(50, 40));
            a->addComponent<Image>()->sprite = sprite;
            b->addComponent<Image>()->sprite = sprite;
        }
        rebuildLayout(*panel);
        EXPECT_EQ(bounds(a), c.first);
        EXPECT_EQ(bounds(b), c.second);
    }
}

TEST(UiLayout, GridFillsRowsFromTheTopLeft) {
    Harness h;
    Object* panel = element(makeCanvas(), "panel", {0, 0, 400, 400});
    auto* g = panel->addComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<Object*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(element(panel, "cell", {0, 0, 1, 1}));
    rebuildLayout(*panel);
    // Rows fill downwards from the top edge: 400 - 50 = 350 for the first, then 350 - 5 - 50 = 295
    // for the second. Columns are 100 + 10 apart, so the third starts at 220.
    EXPECT_EQ(bounds(kids[0]), (Rect{0, 350, 100, 50}));
    EXPECT_EQ(bounds(kids[2]), (Rect{220, 350, 100, 50}));
    EXPECT_EQ(bounds(kids[3]), (Rect{0, 295, 100, 50}));
    EXPECT_EQ(bounds(kids[4]), (Rect{110, 295, 100, 50}));

    // The column count now comes from the width: two columns need 210 and three need 320, so at
    // 250 the third cell opens the second row.
    g->constraint = GridLayoutGroup::Constraint::Flexible;
    panel->getComponent<RectTransform>()->sizeDelta = {250, 400};
    rebuildLayout(*panel);
    EXPECT_EQ(bounds(kids[2]), (Rect{0, 295, 100, 50})) << "two columns fit in 250";
}

TEST(UiLayout, ContentSizeFitterGrowsAListToItsRows) {
    Harness h;
    Object* list = element(makeCanvas(), "list", {0, 0, 300, 10});
    auto* rt = list->getComponent<RectTransform>();
    // The pivot is the point that stays put when the height changes. With it on the top edge at y
    // = 1000, a height of 350 puts the bottom at 650.
    rt->pivot = {0, 1};
    rt->setAnchoredPosition({0, 1000});
    auto* g = list->addComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 10, 30};
    g->spacing = 5;
    list->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) element(list, "row", {0, 0, 300, 100});
    Object* hidden = element(list, "hidden", {0, 0, 300, 100});
    hidden->setActive(false);
    rebuildLayout(*list);
    // Top padding, three rows, two gaps and bottom padding make 350. The hidden row adds neither
    // its height nor a third gap.
    EXPECT_FLOAT_EQ(rt->rect().h, 10 + 100 * 3 + 5 * 2 + 30);
    EXPECT_EQ(bounds(list), (Rect{0, 650, 300, 350})) << "it grows downwards from its top pivot";
}

TEST(UiLayout, WrappedTextTakesTheHeightItsGroupsWidthGivesIt) {
    Harness h;
    Object* column = element(makeCanvas(), "column", {0, 0, 200, 800});
    auto* g = column->addComponent<VerticalLayoutGroup>();
    // The width has to be settled before the height, as the number of lines depends on it. Without
    // height control the label would keep its own height of 10.
    g->controlChildWidth = g->controlChildHeight = true;
    g->forceExpandWidth = true;
    Object* label = element(column, "label", {0, 0, 10, 10});
    auto* t = label->addComponent<Text>();
    t->fontSize = 20;
    t->text = "中文中文中文中文中文中文";  // 12 characters, 10 to a 200-wide line
    h.step();
    // Twelve characters need two lines of 24, so the label is 48 high and hangs from the top: 800
    // - 48 = 752.
    EXPECT_EQ(bounds(label), (Rect{0, 752, 200, 48}));
    t->text += "中文中文中文中文中文";
    h.step();
    // 22 characters at 10 to a line need three lines, 3 * 24 = 72. A height kept from the first
    // pass would still read 48.
    EXPECT_FLOAT_EQ(bounds(label).h, 72) << "a changed text is measured again";
}

TEST(UiLayout, FitterSizesATextToItsWidth) {
    Harness h;
    Object* label = element(makeCanvas(), "label", {0, 0, 1, 1});
    auto* t = label->addComponent<Text>();
    t->fontSize = 20;
    t->text = "abcd 中";
    auto* f = label->addComponent<ContentSizeFitter>();
    f->horizontalFit = f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    h.step();
    // Five ASCII characters, the space included, at 10 each plus one full-width character at 20
    // make 70. One line at size 20 is 24 high.
    EXPECT_EQ(label->getComponent<RectTransform>()->size(), (Vec2{70, 24}));
}

TEST(UiLayout, AChildAddedInCodeIsPlacedByRebuildLayoutAtOnce) {
    Harness h;
    Object* panel = element(makeCanvas(), "panel", {0, 0, 300, 300});
    panel->addComponent<VerticalLayoutGroup>();
    element(panel, "first", {0, 0, 300, 100});
    h.step();
    Object* second = element(panel, "second", {0, 0, 300, 100});
    // Adding a child does not lay out its parent by itself, so until the next pass the child sits
    // where it was created.
    EXPECT_EQ(bounds(second), (Rect{0, 0, 300, 100})) << "not placed yet";
    rebuildLayout(*panel);
    EXPECT_EQ(bounds(second), (Rect{0, 100, 300, 100}));
}
