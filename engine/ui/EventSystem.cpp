/*
 * Turns the touches of a frame into pointer events on UI objects. beginFrame lays out the trees,
 * then passes each touch to pressed, moved or released, which hit-test the point and send events
 * to the handlers found. A Pointer record per finger links these phases and remembers who took the
 * press and who takes a drag. Those targets are handles, because a handler may destroy objects
 * while events are still being sent.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace eng {
namespace {

// A disabled component does not count, so the search in handlerFor goes on to the parent.
template <class I>
bool handles(const Object& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<const I*>(c.get()) && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The nearest object from start upwards with an active handler of kind I.
template <class I>
Object* handlerFor(Object* start) {
    for (Object* o = start; o; o = o->parent()) {
        if (o->activeInHierarchy() && handles<I>(*o)) return o;
    }
    return nullptr;
}

// Sends to every active handler of kind I on the object; handlers may change
// the object, so they are collected first and checked before each call.
template <class I, class F>
void sendTo(Object* target, F&& call) {
    if (!target) return;
    std::vector<Handle<Component>> list;
    for (const auto& c : target->components()) {
        if (dynamic_cast<I*>(c.get())) list.push_back(c->handle());
    }
    for (auto& h : list) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<I*>(c));
    }
}

}  // namespace

// Works on the frames as they stand; beginFrame and raycastAll rebuild the layouts beforehand.
std::vector<Graphic*> EventSystem::hitsAt(Vec2 point) {
    std::vector<Graphic*> hits;
    forEachGraphicInDrawOrder(m_engine, [&](const UiGraphicVisit& v) {
        // The visit's drawn flag is not asked for, so a graphic that is not drawn can still take a
        // touch.
        if (!v.graphic->raycastTarget || !v.context->blocksRaycasts) return;
        if (!frameContains(v.context->frame, point) || !insideClips(v.context->clips, point)) return;
        if (!v.graphic->raycastLocationValid(point, v.context->frame)) return;
        hits.push_back(v.graphic);
    });
    // The walk goes bottom first, while callers want the top-most hit at the front.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::vector<Graphic*> EventSystem::raycastAll(Vec2 point) {
    rebuildAllLayouts(m_engine);
    return hitsAt(point);
}

Object* EventSystem::topHit(Vec2 point) {
    const auto hits = hitsAt(point);
    return hits.empty() ? nullptr : &hits.front()->object();
}

void EventSystem::setFocusedInputField(InputField* field) {
    InputField* old = m_focused.get();
    // Stored before the old field is deactivated, so code run by deactivate() already sees the new
    // focus.
    m_focused = field;
    if (old && old != field) old->deactivate();
}

void EventSystem::typeText(std::string_view text) {
    if (InputField* f = m_focused.get()) f->typeText(text);
}

PointerEvent EventSystem::eventFor(const Pointer& p, Vec2 delta, Object* current) const {
    PointerEvent e;
    e.fingerId = p.fingerId;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pressedObject = p.pressedObject;
    e.currentObject = current;
    e.dragging = p.dragging;
    return e;
}

void EventSystem::beginFrame() {
    rebuildAllLayouts(m_engine);
    // Copied: handlers may feed Input while we dispatch.
    const std::vector<Touch> touches = m_engine.service<Input>().touches();
    for (const Touch& t : touches) {
        auto it = std::find_if(m_pointers.begin(), m_pointers.end(), [&](const Pointer& p) { return p.fingerId == t.fingerId; });
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger that begins again while on record loses the old record without an up
                // event, which keeps one record per finger.
                if (it != m_pointers.end()) m_pointers.erase(it);
                pressed(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (it != m_pointers.end()) moved(*it, t.position, t.deltaPosition);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it != m_pointers.end()) {
                    // Copied and erased before the handlers run, so pointerCount() no longer
                    // includes this finger when they ask.
                    Pointer p = *it;
                    m_pointers.erase(it);
                    released(p, t.position, t.deltaPosition, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
}

void EventSystem::pressed(int fingerId, Vec2 position) {
    Object* hit = topHit(position);
    Pointer p;
    p.fingerId = fingerId;
    p.pressPosition = p.position = position;
    p.pressedObject = hit;
    // A press on nothing, or on an object that is neither the focused field nor below it, ends the
    // typing.
    if (InputField* f = m_focused.get()) {
        const Object& fo = f->object();
        if (!hit || (hit != &fo && !hit->isChildOf(&fo))) f->deactivate();
    }
    Object* press = handlerFor<PointerDownHandler>(hit);
    Object* drag = handlerFor<DragHandler>(hit);
    // Without a down handler on the way up, the nearest click handler takes the press. It gets no
    // down event but can still be clicked.
    p.press = press ? press : handlerFor<PointerClickHandler>(hit);
    p.drag = drag;
    // Recorded before any handler runs, so pointerCount() already includes the finger.
    m_pointers.push_back(p);
    const PointerEvent e = eventFor(p, {}, hit);
    sendTo<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    sendTo<InitializePotentialDragHandler>(drag, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(e); });
}

void EventSystem::moved(Pointer& p, Vec2 position, Vec2 delta) {
    // Handlers cannot reach m_pointers, so p stays valid while they run.
    p.position = position;
    Object* current = topHit(position);
    // Measured from the press point, not the last position, so a slow drag adds up too. A move of
    // (6, 8) has length 10 and starts the drag.
    if (!p.dragging && p.drag.get() && (position - p.pressPosition).length() >= kDragThreshold) {
        p.dragging = true;
        Object* drag = p.drag.get();
        Object* press = p.press.get();
        const PointerEvent e = eventFor(p, delta, current);
        // The press is let go when another object takes the drag. An object that takes both keeps
        // its press, and a click can still follow the drag.
        if (press != drag) {
            p.press.reset();
            p.eligibleForClick = false;
            sendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
        }
        sendTo<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
    }
    if (!p.dragging) return;
    // The frame that starts a drag sends onBeginDrag and then onDrag. The handle is read again
    // because onBeginDrag may have destroyed the target.
    const PointerEvent e = eventFor(p, delta, current);
    sendTo<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(e); });
}

void EventSystem::released(Pointer& p, Vec2 position, Vec2 delta, bool canceled) {
    p.position = position;
    Object* current = topHit(position);
    const PointerEvent e = eventFor(p, delta, current);
    Object* press = p.press.get();
    // Sent for a cancelled touch too, so a pressed control can return to rest; only the click is
    // withheld.
    sendTo<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // Releasing on another part of the same button still clicks, as both parts lead up to it. If a
    // child that handles only down events took the press, its clickable parent does not match and
    // gets no click. The pointer is only compared here; the handle is read again for sending,
    // since onPointerUp may have destroyed the object.
    if (!canceled && p.eligibleForClick && press && press == handlerFor<PointerClickHandler>(current))
        sendTo<PointerClickHandler>(p.press.get(), [&](PointerClickHandler& h) { h.onPointerClick(e); });
    if (p.dragging) sendTo<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(e); });
}

Vec2 tapPoint(Object& element) {
    // Layout starts at the root because the element's place depends on its ancestors.
    Object* top = &element;
    while (top->parent()) top = top->parent();
    rebuildLayout(*top);
    const ElementFrame f = frameOf(element);
    return f.world.apply(f.rect.center());
}

void scriptedTap(Engine& engine, Object& element) {
    // Makes the service if no canvas has done so yet, so that the touches below are picked up.
    engine.service<EventSystem>();
    const Vec2 p = tapPoint(element);
    Input& input = engine.service<Input>();
    input.pointerDown(p, EventSystem::kScriptedFingerId);
    input.pointerUp(p, EventSystem::kScriptedFingerId);
}

}  // namespace eng
