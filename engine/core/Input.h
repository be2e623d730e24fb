#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keyboard keys the game reads (a desktop window or a phone's hardware keyboard).
enum class Key { Return, LeftShift, RightShift, LeftControl, RightControl };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // in reference pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // movement since the last frame
};

// Touches, the back key, a few keyboard keys and the quit request as the
// frame sees them. Window backends and scripts feed events at any time; they
// take effect at the start of the next frame. A back-key press, and a key
// going down, is seen only during its frame; a held key reads as held until
// its release takes effect.
class Input final : public EngineService {
public:
    explicit Input(Engine&) {}

    // Feeding.
    void pointerDown(Vec2 position, int fingerId = 0);
    void pointerMove(Vec2 position, int fingerId = 0);
    void pointerUp(Vec2 position, int fingerId = 0);
    void pressBack() { m_pendingBack = true; }
    void requestQuit() { m_pendingQuit = true; }
    void pressKey(Key key);
    void releaseKey(Key key);

    // Reading.
    int touchCount() const { return int(m_touches.size()); }
    const std::vector<Touch>& touches() const { return m_touches; }
    const Touch* touch(int index) const {
        return index >= 0 && index < int(m_touches.size()) ? &m_touches[size_t(index)] : nullptr;
    }
    bool backKeyDown() const { return m_backDown; }
    bool quitRequested() const { return m_quit; }
    // The key went down in this frame.
    bool keyDown(Key key) const { return m_keys[index(key)].down; }
    bool keyHeld(Key key) const { return m_keys[index(key)].held; }

    void beginFrame() override;

private:
    struct Event {
        enum Kind { Down, Move, Up } kind;
        Vec2 position;
        int fingerId;
    };
    struct KeyState {
        bool down = false;
        bool held = false;
    };
    static constexpr size_t kKeyCount = 5;
    static size_t index(Key key) { return size_t(key); }

    std::vector<Event> m_events;
    // Presses (true) and releases (false) fed since the last frame, in order.
    std::vector<std::pair<Key, bool>> m_keyEvents;
    std::array<KeyState, kKeyCount> m_keys{};
    std::vector<Touch> m_touches;
    bool m_pendingBack = false;
    bool m_backDown = false;
    bool m_pendingQuit = false;
    bool m_quit = false;
};

}  // namespace eng
