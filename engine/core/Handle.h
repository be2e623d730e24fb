#pragma once

#include <cassert>
#include <memory>
#include <unordered_map>

namespace eng {

// Shared by an object or component and every handle to it; cleared when it dies,
// so a handle reads as gone even if the memory is reused by a new object.
struct LifeToken {
    bool alive = true;
};

// A weak reference to a scene object or component. Resolve it with get() at the
// point of use; a gone target gives nullptr.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Implicit so a live T* can be stored wherever a handle is kept.
    Handle(T* p) : m_ptr(p) {
        if (p) m_token = p->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : m_token(o.token()), m_ptr(o.rawUnchecked()) {}

    T* get() const { return (m_token && m_token->alive) ? m_ptr : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced a gone handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() {
        m_token.reset();
        m_ptr = nullptr;
    }

    // Same target, alive or not.
    bool sameTarget(const Handle& o) const { return m_token == o.m_token; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

    const std::shared_ptr<LifeToken>& token() const { return m_token; }
    T* rawUnchecked() const { return m_ptr; }

private:
    std::shared_ptr<LifeToken> m_token;
    T* m_ptr = nullptr;
};

class Object;
class Component;

// Maps originals to copies while a tree is cloned, so references inside the
// cloned tree can point at the copies.
struct CloneMap {
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;

    template <class T>
    void remap(Handle<T>& h) const;
};

}  // namespace eng
