#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Object;

// One finger as the UI sees it, in reference pixels.
struct PointerEvent {
    int fingerId = 0;
    Vec2 position;
    Vec2 delta;          // movement since the last frame
    Vec2 pressPosition;  // where the finger went down
    Handle<Object> pressedObject;  // the graphic hit when the finger went down
    Handle<Object> currentObject;  // the graphic under the finger now
    bool dragging = false;
};

// Components implement these to receive pointer events. An event goes to the
// nearest object, from the graphic hit upwards, that has an active, enabled
// component implementing the interface (to every such component on it).
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

// Sent on release over the object that took the press, unless a drag began.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

// Sent at the press to the object that would take a drag, before any movement.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(const PointerEvent& e) = 0;
};

class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
};

class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& e) = 0;
};

}  // namespace eng
