/*
 * Translates SDL events into calls on the engine's Input service and, for typed text and
 * Backspace, on the EventSystem's focused field. The result tells the caller whether the event was
 * used here. The state kept between events is m_pressed, which pairs a forwarded press with one
 * release.
 */
#include "engine/render/WindowInput.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace eng {
namespace {

// Both Enter keys map to one Key, while left and right Shift and Control stay apart.
std::optional<Key> gameKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        default: return std::nullopt;
    }
}

}  // namespace

// With pixelsPerPoint 2, window x 10 becomes (10 + 0.5) * 2 = 21 output pixels before the
// letterbox maps it.
Vec2 WindowInput::toReference(int x, int y, const Letterbox& letterbox, Vec2 pixelsPerPoint) const {
    // The centre of the pixel under the pointer.
    return letterbox.toReference({(float(x) + 0.5f) * pixelsPerPoint.x, (float(y) + 0.5f) * pixelsPerPoint.y});
}

bool WindowInput::handle(const SDL_Event& e, const Letterbox& letterbox, Vec2 pixelsPerPoint) {
    Input& input = m_engine.service<Input>();
    switch (e.type) {
        case SDL_QUIT:
            input.requestQuit();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                input.requestQuit();
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A second left press before the release is dropped, so Input gets one down per up.
            if (e.button.button != SDL_BUTTON_LEFT || m_pressed) return false;
            m_pressed = true;
            input.pointerDown(toReference(e.button.x, e.button.y, letterbox, pixelsPerPoint), kMouseFingerId);
            return true;
        case SDL_MOUSEMOTION:
            // A finger has no hover, so motion without the button held is not a touch.
            if (!m_pressed) return false;
            input.pointerMove(toReference(e.motion.x, e.motion.y, letterbox, pixelsPerPoint), kMouseFingerId);
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not forwarded is not passed on either.
            if (e.button.button != SDL_BUTTON_LEFT || !m_pressed) return false;
            m_pressed = false;
            input.pointerUp(toReference(e.button.x, e.button.y, letterbox, pixelsPerPoint), kMouseFingerId);
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                // Holding the key is one back press, not a stream of them.
                if (!e.key.repeat) input.pressBack();
                return true;
            }
            if (const auto key = gameKey(e.key.keysym.sym)) {
                // A held key repeats its down event; it is still one press.
                if (!e.key.repeat) input.pressKey(*key);
                return true;
            }
            // Unlike the keys above, repeats count here, so holding Backspace keeps deleting. The
            // key is reported as used even when no field has the focus.
            if (e.key.keysym.sym == SDLK_BACKSPACE) {
                if (auto* es = m_engine.findService<EventSystem>()) {
                    if (InputField* f = es->focusedInputField()) f->backspace();
                }
                return true;
            }
            return false;
        case SDL_KEYUP:
            // Escape and Backspace act on key-down alone, so their release ends up as unused.
            if (const auto key = gameKey(e.key.keysym.sym)) {
                input.releaseKey(*key);
                return true;
            }
            return false;
        case SDL_TEXTINPUT:
            if (auto* es = m_engine.findService<EventSystem>()) es->typeText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace eng
