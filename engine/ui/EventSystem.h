#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class InputField;
class Object;

// Turns the touches of the frame into pointer events on the UI. It reads Input
// at the start of each frame (Input is made by the engine before any other
// service, so its hook runs first). The first Canvas to wake makes it;
// engine.service<EventSystem>() makes it earlier if wanted.
//
// Hit testing goes through the graphics top-most first, in draw order: only
// active, enabled graphics with raycastTarget, inside every mask above them,
// and not below a canvas group that lets touches through. The top hit takes
// the press; events go up from it to the nearest object that handles them.
// A click fires on release over the object that took the press. Moving more
// than kDragThreshold from the press point starts a drag on the nearest drag
// handler; when that is not the pressed object, the press is let go and no
// click follows, as on a phone.
class EventSystem final : public EngineService {
public:
    static constexpr float kDragThreshold = 10;
    // The finger scriptedTap uses, apart from real fingers.
    static constexpr int kScriptedFingerId = 90;

    explicit EventSystem(Engine& engine) : m_engine(engine) {}

    void beginFrame() override;

    // Every hit graphic under the point, top-most first; the pointers hold
    // until the end of the frame. Runs the layout first.
    std::vector<Graphic*> raycastAll(Vec2 point);

    // The field the keyboard types into.
    InputField* focusedInputField() const { return m_focused.get(); }
    void setFocusedInputField(InputField* field);
    void typeText(std::string_view text);

    // Fingers down on the UI right now.
    size_t pointerCount() const { return m_pointers.size(); }

private:
    struct Pointer {
        int fingerId = 0;
        Vec2 pressPosition;
        Vec2 position;
        Handle<Object> pressedObject;
        Handle<Object> press;  // took the press (and the click)
        Handle<Object> drag;   // takes a drag
        bool dragging = false;
        bool eligibleForClick = true;
    };

    std::vector<Graphic*> hitsAt(Vec2 point);
    Object* topHit(Vec2 point);
    PointerEvent eventFor(const Pointer& p, Vec2 delta, Object* current) const;
    void pressed(int fingerId, Vec2 position);
    void moved(Pointer& p, Vec2 position, Vec2 delta);
    void released(Pointer& p, Vec2 position, Vec2 delta, bool canceled);

    Engine& m_engine;
    std::vector<Pointer> m_pointers;
    Handle<InputField> m_focused;
};

// The centre of an element on the screen (runs its tree's layout first).
Vec2 tapPoint(Object& element);
// Feeds a press and a release at the element's centre through Input, so the
// tap takes the same way through hit testing as a finger. The press is seen
// in the next frame and the release in the one after.
void scriptedTap(Engine& engine, Object& element);

}  // namespace eng
