/*
 * Builds small object trees and checks the flat list of draw items that collectDrawList makes from
 * them: the order, and the rectangle, texture window, colour and clips of the items. The tests
 * start a Harness before creating objects, because canvases and boxes are made without naming an
 * engine and must land in the one being inspected. They then collect the list and either compare
 * its object names or look up one item by name. Several tests change the tree and collect again,
 * since a list describes the tree only at the moment it was collected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::box;
using testing_support::makeCanvas;

namespace {

std::vector<std::string> names(const std::vector<DrawItem>& items) {
    std::vector<std::string> out;
    // An item whose object handle is empty becomes "?", so a comparison fails with a readable list
    // instead of dereferencing null.
    for (const auto& i : items) out.push_back(i.object.get() ? i.object->name() : "?");
    return out;
}

// Returns the first match, or null when no item has that name. The pointer leads into the caller's
// vector, so tests keep the collected list in a local variable and don't pass a temporary whose
// result they use later.
const DrawItem* find(const std::vector<DrawItem>& items, const std::string& name) {
    for (const auto& i : items) {
        if (i.object.get() && i.object->name() == name) return &i;
    }
    return nullptr;
}

using Names = std::vector<std::string>;

// A full-screen particle layer as the story stage makes one: its own canvas
// with its own order, and an emitter that waits for a burst.
ParticleEmitter* particleLayer(Object* parent, const char* name, int order) {
    Object* o = Object::create(name, parent);
    o->addComponent<RectTransform>()->stretchToFill();
    auto* c = o->addComponent<Canvas>();
    // Under another canvas the order below counts only with this flag set; without it the layer
    // would draw at its place in the parent canvas.
    c->overrideSorting = true;
    c->sortingOrder = order;
    auto* e = o->addComponent<ParticleEmitter>();
    // With the emitter stopped, the particles come from the explicit emit calls, so a test can
    // expect an exact count.
    e->stop();
    e->setLifetime(10);
    ParticleLook look;
    // The area is measured from the centre of the layer: x from -300 to 300 and y from -500 to
    // 500, which stays inside the 720 x 1280 screen.
    look.area = {-300, -500, 600, 1000};
    look.sizeMin = {2, 30};
    look.sizeMax = {4, 60};
    // The alpha of 0.6 is what the particle test halves with a group to get 0.3.
    look.startColor = {0.8f, 0.9f, 1, 0.6f};
    e->setLook(look);
    return e;
}

}  // namespace

TEST(UiDrawList, ParentsDrawBeforeChildrenAndLaterSiblingsOnTop) {
    Harness h;
    Object* canvas = makeCanvas("canvas");
    Object* a = box(canvas, "a");
    box(a, "a1");
    box(a, "a2");
    box(canvas, "b");
    EXPECT_EQ(names(collectDrawList(h.engine())), (Names{"a", "a1", "a2", "b"}));
    // Moving a behind b takes its children along, as the walk finishes one subtree before it goes
    // to the next sibling.
    a->setAsLastSibling();
    EXPECT_EQ(names(collectDrawList(h.engine())), (Names{"b", "a", "a1", "a2"}));
}

TEST(UiDrawList, CanvasesDrawByLayerThenSortingOrderThenTreeOrder) {
    Harness h;
    // The canvases are created in nearly the reverse of the expected order, so creation order
    // alone can't give the right result. Only the two canvases with order 0 tie, and those keep
    // their tree order.
    box(makeCanvas("top", -5, OverlayLayer::TopMost), "top-item");
    box(makeCanvas("high", 100), "high-item");
    box(makeCanvas("low-first", 0), "low-first-item");
    box(makeCanvas("low-second", 0), "low-second-item");
    // A top-most canvas with a low order still covers a normal one with a high order.
    EXPECT_EQ(names(collectDrawList(h.engine())),
              (Names{"low-first-item", "low-second-item", "high-item", "top-item"}));
}

TEST(UiDrawList, NestedCanvasWithOverrideSortingDrawsInItsOwnPlace) {
    Harness h;
    Object* outer = makeCanvas("outer", 0);
    box(outer, "outer-item");
    // The nested canvas sits between outer-item and outer-after in the tree. With its own order 5
    // it moves behind the middle canvas, whose order is 3; without the override it returns to
    // exactly that spot between the two siblings.
    Object* nested = makeCanvas("nested", 5, OverlayLayer::Normal, outer);
    nested->getComponent<Canvas>()->overrideSorting = true;
    box(nested, "nested-item");
    box(outer, "outer-after");
    box(makeCanvas("middle", 3), "middle-item");
    EXPECT_EQ(names(collectDrawList(h.engine())), (Names{"outer-item", "outer-after", "middle-item", "nested-item"}));

    // Without override it is part of its parent canvas and its order does not count.
    nested->getComponent<Canvas>()->overrideSorting = false;
    EXPECT_EQ(names(collectDrawList(h.engine())), (Names{"outer-item", "nested-item", "outer-after", "middle-item"}));
}

TEST(UiDrawList, NestedOverrideCanvasKeepsItsAncestorsPlacementAlphaAndMasks) {
    Harness h;
    Object* outer = makeCanvas("outer");
    // The mask and the group sit on the panel, above the nested canvas. Sorting on its own changes
    // only when the nested content is drawn, so the offset, the alpha and the clip must still
    // reach the inner box.
    Object* panel = box(outer, "panel", {100, 200, 300, 300});
    panel->addComponent<RectMask2D>();
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    Object* nested = makeCanvas("nested", 9, OverlayLayer::Normal, panel);
    nested->getComponent<Canvas>()->overrideSorting = true;
    box(nested, "inner", {10, 10, 20, 20});
    const auto items = collectDrawList(h.engine());
    const DrawItem* inner = find(items, "inner");
    ASSERT_NE(inner, nullptr);
    // An item's rect is in the element's own space and world maps it to the screen. The corner
    // lands at 100 + 10 and 200 + 10.
    EXPECT_EQ(inner->world.apply({inner->rect.x, inner->rect.y}), (Vec2{110, 210}));
    EXPECT_FLOAT_EQ(inner->color.a, 0.5f);
    // The size is asserted first because the next check indexes the vector.
    ASSERT_EQ(inner->clips.size(), 1u);
    EXPECT_EQ(inner->clips[0].worldBounds(), (Rect{100, 200, 300, 300}));
    EXPECT_EQ(inner->sortingOrder, 9);
}

TEST(UiDrawList, SkipsInactiveObjectsDisabledGraphicsAndDisabledCanvases) {
    Harness h;
    Object* canvas = makeCanvas("canvas");
    box(canvas, "shown");
    Object* hidden = box(canvas, "hidden");
    // This box is itself active and enabled; it is left out only because its parent is inactive.
    box(hidden, "under-hidden");
    hidden->setActive(false);
    box(canvas, "disabled")->getComponent<Image>()->setEnabled(false);
    Object* off = makeCanvas("off");
    box(off, "off-item");
    // The item under this canvas stays active with an enabled graphic, so the disabled canvas is
    // the only thing that can remove it.
    off->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(names(collectDrawList(h.engine())), (Names{"shown"}));
}

TEST(UiDrawList, ColourCarriesTheTintAndEveryGroupAlphaAbove) {
    Harness h;
    Object* canvas = makeCanvas("canvas");
    canvas->addComponent<CanvasGroup>()->alpha = 0.5f;
    Object* panel = box(canvas, "panel");
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    Object* item = box(panel, "item");
    auto* img = item->getComponent<Image>();
    img->color = {1, 0.5f, 0, 0.8f};
    // The tint multiplies the image colour per channel: red is 1 x 0.5 and green 0.5 x 1. Alpha
    // takes both groups as well: 0.8 x 1 x 0.5 x 0.5 = 0.2.
    img->setTransitionTint({0.5f, 1, 1, 1});
    const auto items = collectDrawList(h.engine());
    const DrawItem* d = find(items, "item");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->color.r, 0.5f);
    EXPECT_FLOAT_EQ(d->color.g, 0.5f);
    EXPECT_FLOAT_EQ(d->color.a, 0.2f);
    // A group also affects the graphic on its own object, so the panel gets its own 0.5 as well as
    // the canvas's, which makes 0.25.
    EXPECT_FLOAT_EQ(find(items, "panel")->color.a, 0.25f);
}

TEST(UiDrawList, MasksStackTheirClipsOutermostFirstAndCanHideTheirOwnGraphic) {
    Harness h;
    Object* canvas = makeCanvas("canvas");
    Object* outer = box(canvas, "outer", {0, 0, 400, 400});
    // Hiding the mask graphic drops outer from the list, yet its clip must still apply to
    // everything below it.
    outer->addComponent<Mask>()->showMaskGraphic = false;
    Object* inner = box(outer, "inner", {50, 50, 100, 100});
    inner->addComponent<RectMask2D>();
    // The leaf runs past both masks, so its item has to carry both clips, with the outermost at
    // index 0.
    box(inner, "leaf", {10, 10, 500, 500});
    const auto items = collectDrawList(h.engine());
    EXPECT_EQ(names(items), (Names{"inner", "leaf"}));
    const DrawItem* leaf = find(items, "leaf");
    ASSERT_EQ(leaf->clips.size(), 2u);
    EXPECT_EQ(leaf->clips[0].worldBounds(), (Rect{0, 0, 400, 400}));
    EXPECT_EQ(leaf->clips[1].worldBounds(), (Rect{50, 50, 100, 100}));
    ASSERT_EQ(find(items, "inner")->clips.size(), 1u) << "a mask clips its children, not itself";
}

TEST(UiDrawList, FilledImageCutsTheQuadAndTheTextureTogether) {
    // Each case gives the fill and the expected quad and texture window. The sprite starts at 32
    // of 64 pixels, so its full window is x 0.5, width 0.5. A quarter fill leaves 200 x 0.25 = 50
    // units of quad and 0.5 x 0.25 = 0.125 of texture. Filled from the right, both start later:
    // the quad at 200 - 50 = 150 and the window at 1 - 0.125 = 0.875. Amounts outside 0 to 1 are
    // clamped.
    struct Case {
        const char* name;
        FillOrigin origin;
        float amount;
        Rect rect;
        Rect uv;
    };
    // A 200 x 100 element showing the right half of a 64 x 32 texture.
    const Case cases[] = {
        {"full", FillOrigin::Left, 1, {0, 0, 200, 100}, {0.5f, 0, 0.5f, 1}},
        {"a quarter from the left", FillOrigin::Left, 0.25f, {0, 0, 50, 100}, {0.5f, 0, 0.125f, 1}},
        {"a quarter from the right", FillOrigin::Right, 0.25f, {150, 0, 50, 100}, {0.875f, 0, 0.125f, 1}},
        {"more than full", FillOrigin::Left, 3, {0, 0, 200, 100}, {0.5f, 0, 0.5f, 1}},
        {"empty", FillOrigin::Left, -1, {0, 0, 0, 100}, {0.5f, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine for each case keeps the bar of the previous case out of the list.
        Harness h;
        Object* o = box(makeCanvas("canvas"), "bar", {0, 0, 200, 100});
        auto* img = o->getComponent<Image>();
        auto tex = std::make_shared<Texture>(64, 32, "gauge");
        img->sprite = std::make_shared<Sprite>("gauge-right", tex, Rect{32, 0, 32, 32});
        img->type = ImageType::Filled;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        const auto items = collectDrawList(h.engine());
        // Even the empty fill yields an item; it just has zero width.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].rect, c.rect);
        EXPECT_EQ(items[0].uv, c.uv);
        EXPECT_EQ(items[0].texture, tex);
    }
}

TEST(UiDrawList, PreserveAspectShrinksTowardsThePivot) {
    Harness h;
    Object* o = box(makeCanvas("canvas"), "pic", {0, 0, 300, 100});
    auto* img = o->getComponent<Image>();
    img->sprite = std::make_shared<Sprite>("sq", std::make_shared<Texture>(50, 50));
    img->preserveAspect = true;
    const auto items = collectDrawList(h.engine());
    // A square picture in a 300 x 100 element is limited by the height, so it becomes 100 x 100.
    EXPECT_EQ(items[0].rect, (Rect{0, 0, 100, 100})) << "pivot at the left keeps the left edge";
    // The rect is measured from the pivot. With the pivot in the middle the element spans -150 to
    // 150, and the 100 wide picture shrinks to -50 to 50.
    o->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    EXPECT_EQ(collectDrawList(h.engine())[0].rect, (Rect{-50, -50, 100, 100}));
}

TEST(UiDrawList, TextsAndRawImagesCarryWhatTheRendererNeeds) {
    Harness h;
    Object* canvas = makeCanvas("canvas");
    Object* label = Object::create("label", canvas);
    label->addComponent<RectTransform>();
    auto* t = label->addComponent<Text>();
    // The item must carry this string unchanged, with its markup tags and multi-byte characters,
    // as the check below compares it with the component's own text.
    t->text = "<b>你好</b> world";
    t->fontSize = 32;
    t->alignment = Alignment::MiddleCenter;
    Object* photo = Object::create("photo", canvas);
    photo->addComponent<RectTransform>();
    auto* raw = photo->addComponent<RawImage>();
    raw->texture = std::make_shared<Texture>(4, 4);
    raw->uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
    const auto items = collectDrawList(h.engine());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DrawKind::Text);
    EXPECT_EQ(items[0].text, t->text);
    EXPECT_EQ(items[0].textSettings.fontSize, 32);
    EXPECT_EQ(items[0].textSettings.alignment, Alignment::MiddleCenter);
    EXPECT_EQ(items[1].kind, DrawKind::RawImage);
    EXPECT_EQ(items[1].texture, raw->texture);
    EXPECT_EQ(items[1].uv, (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
}

TEST(UiDrawList, EveryLiveParticleIsAQuadAtItsPlaceInItsCanvasOrder) {
    // Both rounds expect the same items; only the texture differs, and it is compared with
    // whatever the emitter holds.
    for (const bool textured : {true, false}) {
        SCOPED_TRACE(textured ? "with a picture" : "plain");
        Harness h;
        Object* stage = makeCanvas("stage");
        box(stage, "bg", {0, 0, 720, 1280});
        ParticleEmitter* rain = particleLayer(stage, "rain", 120);
        rain->object().addComponent<CanvasGroup>()->alpha = 0.5f;
        // This child of the layer shows that particles take the place of the emitter's own
        // graphic: after what lies below the layer and before the layer's children.
        box(&rain->object(), "over-rain");
        box(makeCanvas("front", 151), "front-item");
        if (textured) rain->setTexture(std::make_shared<Texture>(4, 16, "rain_drop01"));
        rain->emit(6);

        const auto items = collectDrawList(h.engine());
        EXPECT_EQ(names(items), (Names{"bg", "rain", "rain", "rain", "rain", "rain", "rain", "over-rain", "front-item"}));
        ASSERT_EQ(items.size(), 9u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // Index 0 is the background, so particle i is item 1 + i. The items follow the order
            // of the emitter's particle list.
            const DrawItem& d = items[size_t(1 + i)];
            const Particle& p = rain->particles()[size_t(i)];
            EXPECT_EQ(d.kind, DrawKind::Image);
            // The layer's own space has its origin at the centre of the screen.
            const Vec2 centre = d.world.apply(d.rect.center());
            // Half of the 720 x 1280 screen is added to the particle's position. A particle at
            // (-300, -500) would have its centre at (60, 140).
            EXPECT_NEAR(centre.x, 360 + p.position.x, 1e-3);
            EXPECT_NEAR(centre.y, 640 + p.position.y, 1e-3);
            EXPECT_EQ((Vec2{d.rect.w, d.rect.h}), rain->sizeOf(p));
            EXPECT_FLOAT_EQ(d.color.b, 1);
            // The start alpha 0.6 times the group's 0.5.
            EXPECT_FLOAT_EQ(d.color.a, 0.3f) << "the layer's group alpha counts";
            EXPECT_EQ(d.texture, rain->texture());
            EXPECT_EQ(d.uv, (Rect{0, 0, 1, 1}));
            EXPECT_EQ(d.sortingOrder, 120);
        }

        // "FRONT" puts the layer above the other canvas.
        rain->object().getComponent<Canvas>()->sortingOrder = 160;
        EXPECT_EQ(names(collectDrawList(h.engine())),
                  (Names{"bg", "front-item", "rain", "rain", "rain", "rain", "rain", "rain", "over-rain"}));
    }
}

TEST(UiDrawList, ParticlesOfAHiddenLayerAreNotDrawn) {
    struct Case {
        const char* name;
        // A plain function pointer is enough here, because the lambdas in the table capture
        // nothing.
        void (*hide)(ParticleEmitter&);
    };
    const Case cases[] = {
        {"layer inactive", [](ParticleEmitter& e) { e.object().setActive(false); }},
        {"its canvas disabled", [](ParticleEmitter& e) { e.object().getComponent<Canvas>()->setEnabled(false); }},
        {"emitter disabled", [](ParticleEmitter& e) { e.setEnabled(false); }},
        {"stage hidden above it", [](ParticleEmitter& e) { e.object().parent()->setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Object* stage = makeCanvas("stage");
        ParticleEmitter* rain = particleLayer(stage, "rain", 120);
        rain->emit(5);
        // The stage holds nothing but the layer, so the count is exactly the burst. Checking it
        // before hiding proves that the later zero comes from the hide step.
        ASSERT_EQ(collectDrawList(h.engine()).size(), 5u);
        c.hide(*rain);
        EXPECT_EQ(collectDrawList(h.engine()).size(), 0u);
    }

    Harness h;
    // Created without a parent, this emitter has live particles but no canvas above it.
    auto* loose = Object::create("loose")->addComponent<ParticleEmitter>();
    loose->emit(5);
    EXPECT_EQ(collectDrawList(h.engine()).size(), 0u) << "only what sits under a canvas is drawn";
}
