/*
 * Checks how anchors, pivots, sizes, scales and rotations turn into rectangles on a 720 x 1280
 * screen whose y axis points up. The tests describe an element with a Placement, let place copy it
 * onto the object's RectTransform and transform, and then compare world bounds, local rectangles,
 * corners or point tests. Elements hang under a canvas, directly or through a parent, and their
 * results build on the rectangle above them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::makeCanvas;

namespace {

// The tables fill this by position: anchors, pivot, size, position, scale, rotation. Fields left
// off the end keep the defaults below, a 100 x 100 element at its parent's centre. Reordering the
// fields would change the meaning of the table rows.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Added to the span between the anchors. With both anchors at one point it is the size itself;
    // with stretched anchors it is the difference from the parent, so -20 makes the element 20
    // narrower.
    Vec2 sizeDelta{100, 100};
    Vec2 position{};
    Vec2 scale{1, 1};
    float rotation = 0;
};

// Reuses a RectTransform that is already there, so it also works on a canvas. Scale and rotation
// go to the object itself, because the RectTransform fields hold only the layout.
RectTransform* place(Object* o, const Placement& p) {
    auto* rt = o->getOrAddComponent<RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->sizeDelta = p.sizeDelta;
    rt->setAnchoredPosition(p.position);
    o->setLocalScale({p.scale.x, p.scale.y, 1});
    o->setLocalEulerAngles({0, 0, p.rotation});
    return rt;
}

// Compares with a small tolerance, as turning and scaling leave rounding errors.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.w, want.w, 1e-3f);
    EXPECT_NEAR(got.h, want.h, 1e-3f);
}

}  // namespace

TEST(UiGeometry, AnchorsPivotsAndScalesPlaceElementsOnTheReferenceScreen) {
    struct Case {
        const char* name;
        // Without a value the child goes straight under the canvas.
        std::optional<Placement> parent;
        Placement child;
        // The upright box around the element on the screen. The 100 x 50 element turned by 90
        // degrees about (360, 640) covers 335 to 385 across and 590 to 690 up, so the bounds are
        // 50 x 100.
        Rect worldBounds;
        // Measured from the pivot and untouched by scale and rotation. In the parent scaled twice,
        // the child stays 20 x 20 here but covers 40 x 40 on the screen, starting at 160 + 2 x 10
        // = 180 and 440 + 2 x 10 = 460.
        Rect localRect;
    };
    const Case cases[] = {
        {"stretched over the canvas", std::nullopt, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}}, {0, 0, 720, 1280},
         {-360, -640, 720, 1280}},
        {"stretched with insets", std::nullopt, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}}, {10, 20, 700, 1240},
         {-350, -620, 700, 1240}},
        {"top-right corner, pivot at the corner", std::nullopt, {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}},
         {610, 1220, 100, 50}, {-100, -50, 100, 50}},
        {"bottom-left corner", std::nullopt, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 6}}, {5, 6, 10, 10},
         {0, 0, 10, 10}},
        {"centred", std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}}, {310, 590, 100, 100},
         {-50, -50, 100, 100}},
        {"pivot at the top-left", std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}}, {360, 590, 100, 50},
         {0, -50, 100, 50}},
        {"stretched across the top, pivot moved", std::nullopt, {{0, 1}, {1, 1}, {0.25f, 1}, {-40, 80}, {0, -20}},
         {10, 1180, 680, 80}, {-170, -80, 680, 80}},  // the inset splits by the pivot: 10 left, 30 right
        {"inside a parent scaled twice", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}, {2, 2}},
         {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {10, 10}}, {180, 460, 40, 40}, {0, 0, 20, 20}},
        {"stretched inside a scaled, offset parent",
         Placement{{0, 0}, {0, 0}, {0, 0}, {100, 50}, {100, 200}, {0.5f, 0.5f}},
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}}, {100, 200, 50, 25}, {-50, -25, 100, 50}},
        {"turned a quarter", std::nullopt, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {}, {1, 1}, 90},
         {335, 590, 50, 100}, {-50, -25, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* canvas = makeCanvas();
        Object* parent = canvas;
        if (c.parent) {
            parent = Object::create("parent", canvas);
            place(parent, *c.parent);
        }
        Object* child = Object::create("child", parent);
        RectTransform* rt = place(child, c.child);
        expectRect(rt->worldBounds(), c.worldBounds);
        expectRect(rt->rect(), c.localRect);
    }
}

TEST(UiGeometry, CornersRunFromBottomLeftClockwise) {
    Harness h;
    Object* o = Object::create("e", makeCanvas());
    // With anchors and pivot at the bottom-left, the position is the first corner. The others
    // follow by adding the size: 2 + 20 = 22 upwards, then 1 + 10 = 11 to the right.
    place(o, {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {1, 2}});
    const auto c = o->getComponent<RectTransform>()->worldCorners();
    EXPECT_EQ(c[0], (Vec2{1, 2}));
    EXPECT_EQ(c[1], (Vec2{1, 22}));
    EXPECT_EQ(c[2], (Vec2{11, 22}));
    EXPECT_EQ(c[3], (Vec2{11, 2}));
}

TEST(UiGeometry, ContainsScreenPointFollowsRotationAndScale) {
    struct Case {
        const char* name;
        float rotation;
        Vec2 scale;
        // The unturned bar spans x 310 to 410 and y 630 to 650, so (420, 640) is just past its
        // end; scaled twice it reaches 460 and contains the point. After a quarter turn it spans y
        // 590 to 690, and the point at 690 on its very end still counts. Scaled to nothing, it
        // doesn't even contain its own centre.
        Vec2 point;
        bool inside;
    };
    // A 100 x 20 bar at the centre of the screen (360, 640).
    const Case cases[] = {
        {"along the bar, unturned", 0, {1, 1}, {400, 640}, true},
        {"above the bar, unturned", 0, {1, 1}, {360, 690}, false},
        {"along the old axis after a quarter turn", 90, {1, 1}, {400, 640}, false},
        {"along the new axis after a quarter turn", 90, {1, 1}, {360, 690}, true},
        {"past the end, unscaled", 0, {1, 1}, {420, 640}, false},
        {"past the end of the bar scaled twice", 0, {2, 1}, {420, 640}, true},
        {"scaled to nothing", 0, {0, 0}, {360, 640}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* o = Object::create("bar", makeCanvas());
        RectTransform* rt = place(o, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 20}, {}, c.scale, c.rotation});
        EXPECT_EQ(rt->containsScreenPoint(c.point), c.inside);
    }
}

TEST(UiGeometry, TheAnchoredPositionIsTheObjectsLocalPosition) {
    Harness h;
    Object* o = Object::create("e", makeCanvas());
    RectTransform* rt = place(o, {{0, 0}, {0, 0}, {0, 0}, {10, 10}});
    // Writes through the object and reads through the RectTransform, then the other way round
    // below; both must see one shared position.
    o->setLocalPosition({30, 40, 0});
    expectRect(rt->worldBounds(), {30, 40, 10, 10});
    rt->setAnchoredPosition({5, 6});
    EXPECT_EQ(o->localPosition(), (Vec3{5, 6, 0}));
}

TEST(UiGeometry, SetSizeWithStretchedAnchorsGivesThatSize) {
    Harness h;
    Object* parent = Object::create("p", makeCanvas());
    place(parent, {{0, 0}, {0, 0}, {0, 0}, {400, 300}});
    Object* o = Object::create("e", parent);
    RectTransform* rt = place(o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}});
    // The anchors span the 400 x 300 parent, so the delta has to become 300 - 400 = -100 and 100 -
    // 300 = -200. The centred pivot leaves 50 free at each side and 100 above and below.
    rt->setSize({300, 100});
    EXPECT_EQ(rt->sizeDelta, (Vec2{-100, -200}));
    expectRect(rt->worldBounds(), {50, 100, 300, 100});
    rt->stretchToFill();
    expectRect(rt->worldBounds(), {0, 0, 400, 300});
}

TEST(UiGeometry, RootCanvasFillsTheScreenWhateverItsOwnSettings) {
    Harness h;
    Object* canvas = makeCanvas();
    // Anchors, size, position, scale and rotation are all set to values that would shift the
    // rectangle if the root canvas honoured them.
    place(canvas, {{0.2f, 0.2f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {5, 5}, {77, 88}, {3, 3}, 45});
    expectRect(canvas->getComponent<RectTransform>()->worldBounds(), {0, 0, 720, 1280});
}

TEST(UiGeometry, AnObjectWithoutRectTransformCarriesItsParentsRectangleAndItsTransform) {
    Harness h;
    Object* parent = Object::create("p", makeCanvas());
    place(parent, {{0, 0}, {0, 0}, {0, 0}, {200, 100}});
    Object* holder = Object::create("plain", parent);
    // The plain object has no rectangle of its own. The stretched child takes its 200 x 100 size
    // from the grandparent, while the offset of 50 still moves it.
    holder->setLocalPosition({50, 0, 0});
    Object* o = Object::create("e", holder);
    RectTransform* rt = place(o, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}});
    expectRect(rt->worldBounds(), {50, 0, 200, 100});
}
