/*
 * Passes the drag events to the scroll view and compares the finger's position with the press to
 * choose which actions run. The press stores the start point, the time and the swipe threshold
 * that the later handlers rely on. At the end of a drag the swipe actions run before DragEnd, an
 * order ImagePopManager needs: its Dragend checks whether a swipe has already chosen a page.
 */
#include "scenario/ItemSlideMove.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

// A copy, so that an action may replace the actions or destroy the page.
void run(const ItemSlideMove::Action& action) {
    // Calling an empty std::function throws, and ImagePopManager leaves several actions unset.
    if (!action) return;
    ItemSlideMove::Action a = action;
    a();
}

}  // namespace

void ItemSlideMove::onPointerDown(const eng::PointerEvent& e) {
    lastPos = e.position;
    if (auto* rt = object().getComponent<eng::RectTransform>()) imageW = rt->size().x;
    // For a page 484 wide this is 96.8: a sideways move of 97 is a swipe, one of 90 a tap.
    dragAffectDistX = imageW / 5;
}

void ItemSlideMove::onInitializePotentialDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* s = compScrollRect.get()) s->onInitializePotentialDrag(e);
    lastPos = e.position;
    lastTime = engine().time().time;
    run(InitDrag);
}

void ItemSlideMove::onBeginDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* s = compScrollRect.get()) s->onBeginDrag(e);
    const eng::Vec2 d = e.position - lastPos;
    // An exact diagonal counts as sideways.
    if (std::fabs(d.x) >= std::fabs(d.y))
        run(d.x >= 0 ? SlideLeft : SlideRight);
    else
        run(d.y > 0 ? SlideDown : SlideUp);
}

void ItemSlideMove::onDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* s = compScrollRect.get()) s->onDrag(e);
}

void ItemSlideMove::onEndDrag(const eng::PointerEvent& e) {
    if (eng::ScrollRect* s = compScrollRect.get()) s->onEndDrag(e);
    // onDrag leaves lastPos alone, so this is the travel since the press; dragging out and back
    // again gives no swipe.
    const float dx = e.position.x - lastPos.x;
    if (std::fabs(dx) > dragAffectDistX) {
        const bool fast = engine().time().time - lastTime <= kFastSeconds;
        if (fast)
            run(dx >= 0 ? SlideLeftInEndDragFast : SlideRightInEndDragFast);
        else
            run(dx >= 0 ? SlideLeftInEndDragSlow : SlideRightInEndDragSlow);
    }
    if (dx != 0) run(dx > 0 ? SlideLeftInEndDrag : SlideRightInEndDrag);
    run(DragEnd);
}

void ItemSlideMove::onPointerUp(const eng::PointerEvent& e) {
    if (std::fabs(e.position.x - lastPos.x) <= dragAffectDistX) run(TouchImage);
}

void ItemSlideMove::remapReferences(const eng::CloneMap& map) { map.remap(compScrollRect); }
