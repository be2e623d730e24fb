#pragma once

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"

union SDL_Event;

namespace eng {

class Engine;

// Turns window events into the engine's input, the way a phone would give
// them: the left mouse button is one finger (press, move, release) in
// reference pixels, Escape is the back key, Return and the Shift keys are the
// game's keys, closing the window asks to quit, typed text and Backspace go to
// the focused input field.
class WindowInput {
public:
    // The finger the mouse plays.
    static constexpr int kMouseFingerId = 0;

    explicit WindowInput(Engine& engine) : m_engine(engine) {}

    // pixelsPerPoint: output pixels per window coordinate (more than 1 on a
    // high-density display). True when the event meant something here.
    bool handle(const SDL_Event& event, const Letterbox& letterbox, Vec2 pixelsPerPoint);

    bool pressed() const { return m_pressed; }

private:
    Vec2 toReference(int x, int y, const Letterbox& letterbox, Vec2 pixelsPerPoint) const;

    Engine& m_engine;
    bool m_pressed = false;
};

}  // namespace eng
