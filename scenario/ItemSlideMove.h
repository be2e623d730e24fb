#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class ScrollRect;
}

// Put on every page of a paged picture row: passes the drags on to the row's
// scroll view and turns them into actions. A movement of the finger to the
// right calls the "Left" actions (towards the page on the left). Every action
// is optional.
class ItemSlideMove final : public eng::Component,
                            public eng::PointerDownHandler,
                            public eng::PointerUpHandler,
                            public eng::InitializePotentialDragHandler,
                            public eng::BeginDragHandler,
                            public eng::DragHandler,
                            public eng::EndDragHandler {
public:
    ENG_COMPONENT(ItemSlideMove)

    using Action = std::function<void()>;
    // A swipe within this long of the press is fast.
    static constexpr double kFastSeconds = 2.0;

    eng::Handle<eng::ScrollRect> compScrollRect;
    eng::Vec2 lastPos;
    double lastTime = 0;
    float imageW = 0;
    float dragAffectDistX = 0;

    // At the start of a drag, by its main direction.
    Action SlideLeft, SlideRight, SlideUp, SlideDown;
    // At the end of a drag longer than a fifth of the page, by its speed.
    Action SlideLeftInEndDragFast, SlideRightInEndDragFast;
    Action SlideLeftInEndDragSlow, SlideRightInEndDragSlow;
    // At the end of any drag that moved sideways.
    Action SlideLeftInEndDrag, SlideRightInEndDrag;
    // At the end of every drag, last.
    Action DragEnd;
    // A release that moved less than a fifth of the page.
    Action TouchImage;
    // At the press, when a drag may follow.
    Action InitDrag;

    ItemSlideMove() = default;
    // A copy keeps the scroll view, not the actions.
    ItemSlideMove(const ItemSlideMove& o) : eng::Component(o), compScrollRect(o.compScrollRect) {}

    void onPointerDown(const eng::PointerEvent& e) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onInitializePotentialDrag(const eng::PointerEvent& e) override;
    void onBeginDrag(const eng::PointerEvent& e) override;
    void onDrag(const eng::PointerEvent& e) override;
    void onEndDrag(const eng::PointerEvent& e) override;

    void remapReferences(const eng::CloneMap& map) override;
};
