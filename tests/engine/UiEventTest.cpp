/*
 * Feeds finger input to the engine frame by frame and checks which graphic is hit and which
 * handlers and listeners run as a result. The Ui fixture joins a Harness and one canvas; its down,
 * move and up calls hand an event to Input and then step the engine so that EventSystem can
 * dispatch it. Results come back through counters and string logs that live in the test and are
 * written by button listeners or by PointerProbe. Hit tests skip the input path and ask
 * EventSystem directly for the graphics under a point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/UiBuilders.h"

using namespace eng;
using testing_support::Harness;
using testing_support::box;
using testing_support::makeCanvas;

namespace {

using Lines = std::vector<std::string>;

// A 4 x 4 picture opaque in its left half and all but clear (alpha 0.05) in
// its right half, top-left pixel row first.
void halfClearSprite(Object* o, float threshold) {
    // The object must already have an Image, as those made by box do. Stretched over a 200 x 200
    // box, the picture is opaque left of x = 100 and nearly clear right of it, which is why the
    // cases probe x = 50 and x = 150.
    auto t = std::make_shared<Texture>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, x < 2 ? Color::white() : Color::white().withAlpha(0.05f));
    auto* img = o->getComponent<Image>();
    img->sprite = std::make_shared<Sprite>("half", t);
    img->alphaHitTestMinimumThreshold = threshold;
}

// Adds a Button to a box and counts its clicks. The listener keeps the bare pointer, so the
// counter has to outlive the button. A null counter adds no listener at all, which leaves the
// first place in the click list to the test.
Button* button(Object* parent, const char* name, Rect r, int* clicks) {
    Object* o = box(parent, name, r);
    auto* b = o->addComponent<Button>();
    b->targetGraphic = o->getComponent<Image>();
    if (clicks) b->onClick.add([clicks] { ++*clicks; });
    return b;
}

// Records every pointer event it gets.
struct PointerProbe : Component,
                      PointerDownHandler,
                      PointerUpHandler,
                      PointerClickHandler,
                      BeginDragHandler,
                      DragHandler,
                      EndDragHandler {
    ENG_COMPONENT(PointerProbe)
    Lines* log = nullptr;
    // Optional hook that gets the same word as the log, used to act on the tree in the middle of a
    // dispatch.
    std::function<void(const std::string&)> onEvent;
    void rec(const std::string& what) {
        // Logging comes before the hook, so an event whose hook destroys the object is still on
        // record.
        if (log) log->push_back(what);
        if (onEvent) onEvent(what);
    }
    void onPointerDown(const PointerEvent&) override { rec("down"); }
    void onPointerUp(const PointerEvent&) override { rec("up"); }
    void onPointerClick(const PointerEvent&) override { rec("click"); }
    void onBeginDrag(const PointerEvent&) override { rec("begin-drag"); }
    // Logs the vertical change since the previous pointer position, cut to a whole number.
    void onDrag(const PointerEvent& e) override { rec("drag " + std::to_string(int(e.delta.y))); }
    void onEndDrag(const PointerEvent&) override { rec("end-drag"); }
};

// A canvas and a finger driven one frame per event.
struct Ui {
    // Members are initialised in the order they are declared, so the harness must stay above the
    // canvas, whose initialiser already creates an object in it.
    Harness h;
    Object* canvas = makeCanvas("canvas");

    Input& input() { return h.engine().service<Input>(); }
    EventSystem& events() { return h.engine().service<EventSystem>(); }
    // Each call is one frame: the event is queued first and the step then dispatches it. A test
    // that needs two events in the same frame has to use input() itself.
    void down(Vec2 p, int finger = 0) {
        input().pointerDown(p, finger);
        h.step();
    }
    void move(Vec2 p, int finger = 0) {
        input().pointerMove(p, finger);
        h.step();
    }
    void up(Vec2 p, int finger = 0) {
        input().pointerUp(p, finger);
        h.step();
    }
    // The press and the release fall in separate frames.
    void tap(Vec2 p) {
        down(p);
        up(p);
    }
    std::string topName(Vec2 p) {
        // The hits come top-most first, so the front one is what a touch would reach. An empty
        // result becomes the word "none", which the cases can compare like a name.
        const auto hits = events().raycastAll(p);
        return hits.empty() ? "none" : hits.front()->objectName();
    }
};

}  // namespace

TEST(UiEvents, HitTestingFindsTheTopMostGraphicThatCatchesTouches) {
    struct Case {
        const char* name;
        // The setup receives the upper box. Its parent is the layer, so masks and groups put there
        // affect that box but not the one below.
        std::function<void(Ui&, Object* above)> setup;
        Vec2 point;
        const char* hit;
    };
    const Case cases[] = {
        {"the later sibling", [](Ui&, Object*) {}, {100, 100}, "above"},
        {"a graphic that does not catch touches", [](Ui&, Object* a) { a->getComponent<Image>()->raycastTarget = false; },
         {100, 100}, "below"},
        {"an inactive object", [](Ui&, Object* a) { a->setActive(false); }, {100, 100}, "below"},
        {"a disabled graphic", [](Ui&, Object* a) { a->getComponent<Image>()->setEnabled(false); }, {100, 100},
         "below"},
        {"a group that lets touches through",
         [](Ui&, Object* a) { a->parent()->addComponent<CanvasGroup>()->blocksRaycasts = false; }, {100, 100}, "below"},
        {"a fully transparent graphic still catches",
         [](Ui&, Object* a) { a->parent()->addComponent<CanvasGroup>()->alpha = 0; }, {100, 100}, "above"},
        {"outside an ancestor mask",
         [](Ui&, Object* a) {
             // The layer shrinks to 50 x 50 while the box in it keeps its 200 x 200 size. The mask
             // then cuts off the point (100, 100), which the box itself still covers.
             a->parent()->getComponent<RectTransform>()->sizeDelta = {50, 50};
             a->parent()->addComponent<RectMask2D>();
         },
         {100, 100}, "below"},
        {"inside an ancestor mask",
         [](Ui&, Object* a) {
             // The same mask as in the case before; here the point (25, 25) lies inside the 50 x
             // 50 that is left.
             a->parent()->getComponent<RectTransform>()->sizeDelta = {50, 50};
             a->parent()->addComponent<RectMask2D>();
         },
         {25, 25}, "above"},
        {"below a canvas of higher order", [](Ui&, Object*) { box(makeCanvas("over", 1), "over", {0, 0, 200, 200}); },
         {100, 100}, "over"},
        {"the opaque part of a picture hit only where it shows", [](Ui&, Object* a) { halfClearSprite(a, 0.1f); },
         {50, 100}, "above"},
        {"its nearly clear part lets the touch through", [](Ui&, Object* a) { halfClearSprite(a, 0.1f); },
         {150, 100}, "below"},
        {"a threshold below the clear part's alpha catches it", [](Ui&, Object* a) { halfClearSprite(a, 0.04f); },
         {150, 100}, "above"},
        {"no threshold: the whole picture catches", [](Ui&, Object* a) { halfClearSprite(a, 0); }, {150, 100},
         "above"},
        {"a threshold without a picture catches everywhere",
         [](Ui&, Object* a) { a->getComponent<Image>()->alphaHitTestMinimumThreshold = 0.5f; }, {150, 100}, "above"},
        {"outside everything", [](Ui&, Object*) {}, {500, 500}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        box(ui.canvas, "below", {0, 0, 200, 200});
        // The layer has no graphic of its own, so it can never be the hit.
        Object* layer = Object::create("layer", ui.canvas);
        auto* rt = layer->addComponent<RectTransform>();
        // Anchors and pivot at the bottom-left keep the layer's corner at (0, 0) when a case
        // changes its size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {720, 1280};
        Object* above = box(layer, "above", {0, 0, 200, 200});
        c.setup(ui, above);
        EXPECT_EQ(ui.topName(c.point), c.hit);
    }
}

TEST(UiEvents, RaycastAllListsEverythingUnderThePointTopMostFirst) {
    Ui ui;
    Object* a = box(ui.canvas, "a", {0, 0, 200, 200});
    box(a, "a-child", {0, 0, 50, 50});
    box(ui.canvas, "b", {0, 0, 100, 100});
    box(ui.canvas, "elsewhere", {300, 300, 10, 10});
    Lines got;
    // At (20, 20) the order is the reverse of drawing: a is drawn first, then its child, then b,
    // so b leads. The box at (300, 300) is not under the point and must be missing.
    for (Graphic* g : ui.events().raycastAll({20, 20})) got.push_back(g->objectName());
    EXPECT_EQ(got, (Lines{"b", "a-child", "a"}));
}

TEST(UiEvents, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    enum Kind { Down, Move, Up };
    // The steps are played one per frame. The point (150, 50) lies in the gap between the buttons,
    // so sliding there leaves A without reaching B; coming back to A before the release still
    // counts as a click.
    struct Step {
        Kind kind;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicksA;
        int clicksB;
    };
    // A spans x 0..100, B x 200..300; nothing here handles drags.
    const Case cases[] = {
        {"tap on A", {{Down, {50, 50}}, {Up, {50, 50}}}, 1, 0},
        {"press on A, release on B", {{Down, {50, 50}}, {Up, {250, 50}}}, 0, 0},
        {"press on A, slide to B and release", {{Down, {50, 50}}, {Move, {250, 50}}, {Up, {250, 50}}}, 0, 0},
        {"press on A, slide off and release", {{Down, {50, 50}}, {Move, {150, 50}}, {Up, {150, 50}}}, 0, 0},
        {"press on A, slide off and back", {{Down, {50, 50}}, {Move, {150, 50}}, {Move, {60, 50}}, {Up, {60, 50}}}, 1, 0},
        {"press on A, wobble within it", {{Down, {50, 50}}, {Move, {80, 20}}, {Up, {80, 20}}}, 1, 0},
        {"release without a press", {{Up, {50, 50}}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int a = 0, b = 0;
        button(ui.canvas, "A", {0, 0, 100, 100}, &a);
        button(ui.canvas, "B", {200, 0, 100, 100}, &b);
        for (const Step& s : c.steps) {
            if (s.kind == Down) ui.down(s.at);
            if (s.kind == Move) ui.move(s.at);
            if (s.kind == Up) ui.up(s.at);
        }
        // Two more frames give a late click the chance to show up before the counts are read.
        ui.h.step(2);
        EXPECT_EQ(a, c.clicksA);
        EXPECT_EQ(b, c.clicksB);
    }
}

TEST(UiEvents, ADragInAScrollViewDoesNotClickTheButtonItStartedOn) {
    Ui ui;
    Object* view = box(ui.canvas, "view", {0, 0, 400, 400});
    view->addComponent<RectMask2D>();
    Object* content = Object::create("content", view);
    auto* crt = content->addComponent<RectTransform>();
    // The content hangs from the top-left of the view. At 1000 high in a 400 high view it reaches
    // from y = -600 to 400, so the row at 900 to 1000 inside it appears at 300 to 400 on the
    // screen, under the finger at y = 350.
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
    crt->sizeDelta = {400, 1000};
    crt->setAnchoredPosition({0, 0});
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->content = crt;
    scroll->horizontal = false;
    // Without inertia the content stays where the finger left it, so the final position can be
    // compared exactly.
    scroll->inertia = false;
    int clicks = 0, releases = 0;
    Button* b = button(content, "row", {0, 900, 400, 100}, &clicks);
    b->onRelease.add([&] { ++releases; });

    ui.down({100, 350});
    EXPECT_TRUE(b->isPressed());
    // Five units from the press is too little to start a drag; the move to 380, thirty units away,
    // is enough.
    ui.move({100, 355});
    EXPECT_TRUE(b->isPressed()) << "below the drag threshold nothing starts";
    ui.move({100, 380});
    EXPECT_FALSE(b->isPressed()) << "the drag lets the press go";
    EXPECT_EQ(releases, 1);
    ui.move({100, 370});
    ui.up({100, 370});
    ui.h.step();
    EXPECT_EQ(clicks, 0);
    // The drag already released the button, so lifting the finger must not report a second
    // release.
    EXPECT_EQ(releases, 1);
    EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 0) << "pulled down at its top, the list stays";
    // The content follows the finger from where the drag began.
    ui.down({100, 350});
    ui.move({100, 370});
    ui.move({100, 400});
    ui.up({100, 400});
    // The drag begins at y = 370, so the content moves 400 - 370 = 30. The 20 units between the
    // press and that point are not added.
    EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 30);
}

TEST(UiEvents, DragEventsFollowThePressInOrder) {
    Ui ui;
    Lines log;
    box(ui.canvas, "pad", {0, 0, 300, 300})->addComponent<PointerProbe>()->log = &log;
    ui.down({100, 100});
    // Five units start no drag and log nothing, but they do move the last known position: the next
    // step reports 120 - 105 = 15, not 20.
    ui.move({100, 105});
    ui.move({100, 120});
    ui.move({100, 140});
    // A frame without movement must add no drag entry.
    ui.h.step();
    ui.up({100, 140});
    // The press and the drag went to the same object, so the release still clicks it.
    EXPECT_EQ(log, (Lines{"down", "begin-drag", "drag 15", "drag 20", "up", "click", "end-drag"}));
}

TEST(UiEvents, ControlsThatAreNotInteractableTakeTheTouchButDoNothing) {
    struct Case {
        const char* name;
        std::function<void(Button*)> disable;
    };
    const Case cases[] = {
        {"the button itself", [](Button* b) { b->interactable = false; }},
        {"a canvas group above", [](Button* b) { b->object().parent()->addComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        int under = 0, top = 0;
        button(ui.canvas, "under", {0, 0, 100, 100}, &under);
        Object* layer = box(ui.canvas, "layer", {0, 0, 100, 100});
        // The layer's own image must not catch touches, so that the upper button is the only thing
        // between the finger and the lower one.
        layer->getComponent<Image>()->raycastTarget = false;
        Button* b = button(layer, "top", {0, 0, 100, 100}, &top);
        c.disable(b);
        ui.tap({50, 50});
        ui.h.step();
        EXPECT_EQ(top, 0);
        EXPECT_EQ(under, 0) << "the touch does not fall through";
        // A click made from code returns false when it is refused.
        EXPECT_FALSE(b->click()) << "nor does a tap from code";
    }
}

TEST(UiEvents, EventsRiseFromTheGraphicHitToTheNearestHandler) {
    Ui ui;
    int clicks = 0;
    Button* b = button(ui.canvas, "button", {0, 0, 200, 100}, &clicks);
    Object* label = Object::create("label", &b->object());
    label->addComponent<RectTransform>()->stretchToFill();
    label->addComponent<Text>()->text = "OK";
    // Confirms that the text covers the button. Otherwise the tap would hit the button directly
    // and the test would pass without any event rising.
    ASSERT_EQ(ui.topName({100, 50}), "label");
    ui.tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(UiEvents, AHandlerThatDestroysOrHidesItsObjectMidDispatchIsSafe) {
    struct Case {
        const char* name;
        std::function<void(Button*)> wire;
        // How often the second click listener is expected to run. Destroying the button or its
        // canvas doesn't cut the running dispatch short, so it is 1 there. It is 0 when the press
        // hides the button, since no click follows, and when the first listener removes the second
        // before its turn.
        int secondListenerRuns;
    };
    const Case cases[] = {
        {"click destroys the button",
         [](Button* b) { b->onClick.add([h = b->object().handle()] { Object::destroy(h.get()); }); }, 1},
        {"click destroys the whole canvas",
         [](Button* b) { b->onClick.add([h = b->object().parent()->handle()] { Object::destroy(h.get()); }); }, 1},
        {"press hides the button",
         [](Button* b) { b->onPress.add([h = b->object().handle()] { if (h.get()) h->setActive(false); }); }, 0},
        {"click removes the next listener", [](Button* b) { b->onClick.add([b] { b->onClick.remove(2); }); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        // No counter is passed, so a click listener wired by the case comes before the one the
        // test adds.
        Button* b = button(ui.canvas, "b", {0, 0, 100, 100}, nullptr);
        c.wire(b);
        int second = 0;
        b->onClick.add([&] { ++second; });  // listener id 2
        ui.tap({50, 50});
        ui.h.step(2);
        EXPECT_EQ(second, c.secondListenerRuns);
        // Whatever is left must take further touches without trouble.
        ui.down({50, 50});
        ui.move({50, 90});
        ui.up({50, 90});
        ui.h.step();
        // Once the finger is up no pointer may stay tracked, even if the object it pressed is
        // gone.
        EXPECT_EQ(ui.events().pointerCount(), 0u);
    }
}

TEST(UiEvents, AProbeThatDestroysItselfOnPressGetsNothingMore) {
    Ui ui;
    Lines log;
    Object* pad = box(ui.canvas, "pad", {0, 0, 300, 300});
    auto* probe = pad->addComponent<PointerProbe>();
    probe->log = &log;
    // Captures a handle rather than a pointer, so the hook can check that the object still exists.
    probe->onEvent = [h = pad->handle()](const std::string& what) {
        if (what == "down" && h.get()) h->destroy();
    };
    ui.down({100, 100});
    // On a living probe this move of 50 units would start a drag, and the release would log more
    // entries.
    ui.move({100, 150});
    ui.up({100, 150});
    EXPECT_EQ(log, (Lines{"down"}));
}

TEST(UiEvents, ScriptedTapGoesThroughHitTesting) {
    Ui ui;
    int clicks = 0;
    Button* b = button(ui.canvas, "b", {100, 100, 100, 100}, &clicks);
    scriptedTap(ui.h.engine(), b->object());
    ui.h.step(2);
    EXPECT_EQ(clicks, 1);

    // A blocker on top takes the tap instead.
    box(ui.canvas, "blocker", {0, 0, 720, 1280});
    scriptedTap(ui.h.engine(), b->object());
    ui.h.step(2);
    EXPECT_EQ(clicks, 1);
}

TEST(UiEvents, TwoFingersPressTwoButtonsIndependently) {
    Ui ui;
    int a = 0, b = 0;
    button(ui.canvas, "A", {0, 0, 100, 100}, &a);
    button(ui.canvas, "B", {200, 0, 100, 100}, &b);
    // Both presses go in before a single step, so they arrive in the same frame and only the
    // finger number tells them apart.
    ui.input().pointerDown({50, 50}, 0);
    ui.input().pointerDown({250, 50}, 1);
    ui.h.step();
    // Lifting finger 1 completes the click on B alone, while finger 0 still holds A.
    ui.up({250, 50}, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    ui.up({50, 50}, 0);
    EXPECT_EQ(a, 1);
}

TEST(UiEvents, TappingAFieldFocusesItAndTappingElsewhereEndsTheEdit) {
    Ui ui;
    Object* f = box(ui.canvas, "field", {0, 0, 300, 80});
    auto* field = f->addComponent<InputField>();
    Lines ended;
    field->onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
    ui.tap({50, 40});
    ASSERT_TRUE(field->isFocused());
    ui.events().typeText("名字");
    EXPECT_EQ(field->text(), "名字");
    // Nothing lies under this point. A tap on empty space is enough to take the focus away and
    // report the final text once.
    ui.tap({500, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (Lines{"名字"}));
    ui.events().typeText("x");
    EXPECT_EQ(field->text(), "名字") << "the keyboard types only into the focused field";
}
