#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace testing_support {

// A canvas that fills its parent's rectangle; at the top of a tree it covers
// the reference screen.
inline eng::Object* makeCanvas(const char* name = "canvas", int sortingOrder = 0,
                               eng::OverlayLayer layer = eng::OverlayLayer::Normal, eng::Object* parent = nullptr) {
    eng::Object* o = eng::Object::create(name, parent);
    o->addComponent<eng::RectTransform>()->stretchToFill();
    auto* c = o->addComponent<eng::Canvas>();
    c->sortingOrder = sortingOrder;
    c->overlayLayer = layer;
    return o;
}

// An element of r.w x r.h with its bottom-left corner at (r.x, r.y) of its
// parent's rectangle.
inline eng::Object* element(eng::Object* parent, const char* name, eng::Rect r) {
    eng::Object* o = eng::Object::create(name, parent);
    auto* rt = o->addComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {r.w, r.h};
    rt->setAnchoredPosition({r.x, r.y});
    return o;
}

// The same with an image, so that it draws and catches taps.
inline eng::Object* box(eng::Object* parent, const char* name, eng::Rect r = {0, 0, 100, 100}) {
    eng::Object* o = element(parent, name, r);
    o->addComponent<eng::Image>();
    return o;
}

// A page canvas with one 200 x 100 button in its middle that counts its
// clicks, for seeing whether something above the page lets a tap through.
// build() makes it, so that a stage decides where in its set-up it appears.
struct TappablePage {
    eng::Object* root = nullptr;
    eng::Object* button = nullptr;
    int clicks = 0;

    TappablePage() = default;
    TappablePage(const TappablePage&) = delete;
    TappablePage& operator=(const TappablePage&) = delete;

    eng::Object* build(const char* name = "page") {
        root = makeCanvas(name);
        button = eng::Object::create("button", root);
        button->addComponent<eng::RectTransform>()->sizeDelta = {200, 100};
        button->addComponent<eng::Image>();
        button->addComponent<eng::Button>()->onClick.add([this] { ++clicks; });
        return root;
    }
    // Taps the button and steps the frames; true when the tap reached it.
    bool tapReaches(Harness& h, int frames) {
        const int before = clicks;
        eng::scriptedTap(h.engine(), *button);
        h.step(frames);
        return clicks > before;
    }
};

}  // namespace testing_support
