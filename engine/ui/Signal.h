#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A list of listeners for one UI event (a click, a changed value). A copy
// starts EMPTY: cloning an object copies its settings, never the callbacks that
// code attached to the original. Listeners may add or remove listeners, or
// destroy the sender's object, while the event is being sent.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) = delete;

    // Returns an id for remove().
    int add(Listener fn) {
        auto e = std::make_shared<Entry>();
        e->id = ++m_nextId;
        e->fn = std::move(fn);
        m_entries.push_back(std::move(e));
        return m_nextId;
    }
    void remove(int id) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i]->id == id) {
                m_entries[i]->removed = true;
                m_entries.erase(m_entries.begin() + long(i));
                return;
            }
        }
    }
    void removeAll() {
        for (auto& e : m_entries) e->removed = true;
        m_entries.clear();
    }
    size_t listenerCount() const { return m_entries.size(); }

    // Calls the listeners present when the call began, in the order added; one
    // removed meanwhile is skipped.
    template <class... A>
    void invoke(const A&... args) {
        auto snapshot = m_entries;
        for (auto& e : snapshot) {
            if (!e->removed && e->fn) e->fn(args...);
        }
    }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        Listener fn;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    int m_nextId = 0;
};

}  // namespace eng
