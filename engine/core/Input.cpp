#include "engine/core/Input.h"

#include <algorithm>

namespace eng {

void Input::pointerDown(Vec2 p, int id) { m_events.push_back({Event::Down, p, id}); }
void Input::pointerMove(Vec2 p, int id) { m_events.push_back({Event::Move, p, id}); }
void Input::pointerUp(Vec2 p, int id) { m_events.push_back({Event::Up, p, id}); }

void Input::pressKey(Key key) { m_keyEvents.emplace_back(key, true); }
void Input::releaseKey(Key key) { m_keyEvents.emplace_back(key, false); }

void Input::beginFrame() {
    for (KeyState& k : m_keys) k.down = false;
    // A press and a release fed together still count as a press in this frame.
    for (const auto& [key, pressed] : m_keyEvents) {
        KeyState& k = m_keys[index(key)];
        if (pressed && !k.held) k.down = true;
        k.held = pressed;
    }
    m_keyEvents.clear();

    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // A press and a release fed together are seen in two frames, in the order fed.
    std::vector<Event> later;
    std::vector<int> changed;
    for (const Event& ev : m_events) {
        auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == ev.fingerId; });
        const bool seen = std::find(changed.begin(), changed.end(), ev.fingerId) != changed.end();
        if (seen || !later.empty()) {
            // Moves within a frame fold into one; a press or release waits for its own frame.
            if (seen && later.empty() && ev.kind == Event::Move && it != m_touches.end() &&
                it->phase != TouchPhase::Ended) {
                it->deltaPosition += ev.position - it->position;
                it->position = ev.position;
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
            } else {
                later.push_back(ev);
            }
            continue;
        }
        switch (ev.kind) {
            case Event::Down:
                if (it == m_touches.end()) m_touches.push_back({ev.fingerId, TouchPhase::Began, ev.position, {}});
                break;
            case Event::Move:
                if (it != m_touches.end()) {
                    it->deltaPosition = ev.position - it->position;
                    it->position = ev.position;
                    it->phase = TouchPhase::Moved;
                }
                break;
            case Event::Up:
                if (it != m_touches.end()) {
                    it->deltaPosition = ev.position - it->position;
                    it->position = ev.position;
                    it->phase = TouchPhase::Ended;
                }
                break;
        }
        changed.push_back(ev.fingerId);
    }
    m_events = std::move(later);
    m_backDown = m_pendingBack;
    m_pendingBack = false;
    m_quit = m_quit || m_pendingQuit;
    m_pendingQuit = false;
}

}  // namespace eng
