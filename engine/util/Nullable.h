#pragma once

#include <cassert>
#include <optional>
#include <utility>

namespace eng::json {

// A field that can be missing, explicitly null or hold a value: for protocol
// fields where "not sent", "sent as null" and "sent as 0" mean different things.
template <class T>
class Nullable {
public:
    using value_type = T;
    enum class State { Absent, Null, Value };

    Nullable() = default;
    Nullable(T value) : m_state(State::Value), m_value(std::move(value)) {}
    static Nullable null() {
        Nullable n;
        n.m_state = State::Null;
        return n;
    }

    State state() const { return m_state; }
    bool isAbsent() const { return m_state == State::Absent; }
    bool isNull() const { return m_state == State::Null; }
    bool hasValue() const { return m_state == State::Value; }

    const T& value() const {
        assert(hasValue());
        return *m_value;
    }
    T& value() {
        assert(hasValue());
        return *m_value;
    }
    T valueOr(T fallback) const { return hasValue() ? *m_value : std::move(fallback); }

    Nullable& operator=(T value) {
        m_state = State::Value;
        m_value = std::move(value);
        return *this;
    }
    void setNull() {
        m_state = State::Null;
        m_value.reset();
    }
    void reset() {
        m_state = State::Absent;
        m_value.reset();
    }

    friend bool operator==(const Nullable& a, const Nullable& b) {
        return a.m_state == b.m_state && (a.m_state != State::Value || *a.m_value == *b.m_value);
    }

private:
    State m_state = State::Absent;
    std::optional<T> m_value;
};

}  // namespace eng::json
