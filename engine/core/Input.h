#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // in reference pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // movement since the last frame
};

// Touches, the back key and the quit request as the frame sees them. Window
// backends and scripts feed events at any time; they take effect at the start
// of the next frame. A back-key press is seen only during its frame.
class Input final : public EngineService {
public:
    explicit Input(Engine&) {}

    // Feeding.
    void pointerDown(Vec2 position, int fingerId = 0);
    void pointerMove(Vec2 position, int fingerId = 0);
    void pointerUp(Vec2 position, int fingerId = 0);
    void pressBack() { m_pendingBack = true; }
    void requestQuit() { m_pendingQuit = true; }

    // Reading.
    int touchCount() const { return int(m_touches.size()); }
    const std::vector<Touch>& touches() const { return m_touches; }
    const Touch* touch(int index) const {
        return index >= 0 && index < int(m_touches.size()) ? &m_touches[size_t(index)] : nullptr;
    }
    bool backKeyDown() const { return m_backDown; }
    bool quitRequested() const { return m_quit; }

    void beginFrame() override;

private:
    struct Event {
        enum Kind { Down, Move, Up } kind;
        Vec2 position;
        int fingerId;
    };
    std::vector<Event> m_events;
    std::vector<Touch> m_touches;
    bool m_pendingBack = false;
    bool m_backDown = false;
    bool m_pendingQuit = false;
    bool m_quit = false;
};

}  // namespace eng
