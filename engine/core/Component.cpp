/*
 * Drives a component through awake, enable, disable and destroy, and calls its handlers by name.
 * Changes of the enabled flag go through refreshLifecycle, which compares the wanted state with
 * the hooks already called and runs those that are due. Destruction has two steps: destroy() only
 * queues the component with the engine, and runDestroyHooks() does the teardown. Calls that reach
 * the engine or the object's name need m_object to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

Component::Component() : m_token(std::make_shared<LifeToken>()) {}

// A copy gets its own token, so the end of one component does not mark the other dead. Only the
// enabled flag is taken over; handlers and lifecycle state are not.
Component::Component(const Component& other) : m_token(std::make_shared<LifeToken>()), m_enabled(other.m_enabled) {}

Component::~Component() { m_token->alive = false; }

Engine& Component::engine() const { return m_object->engine(); }

const std::string& Component::objectName() const { return m_object->name(); }

void Component::setEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    refreshLifecycle();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

void Component::destroy() {
    // Repeated calls queue the component once. Until the hooks run it still counts as active,
    // since isActiveAndEnabled does not look at m_pendingDestroy.
    if (m_pendingDestroy || m_destroyed) return;
    m_pendingDestroy = true;
    engine().queueDestroy(*this);
}

RoutineHandle Component::startRoutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& routine) { engine().stopRoutine(routine); }

void Component::stopAllRoutines() { engine().stopRoutinesOf(*this); }

// The three kinds share one map, so registering a name again replaces its handler even if the
// argument type differs.
void Component::registerHandler(std::string name, std::function<void()> fn) { m_handlers[std::move(name)] = std::move(fn); }

void Component::registerHandlerInt(std::string name, std::function<void(int)> fn) {
    m_handlers[std::move(name)] = std::move(fn);
}

void Component::registerHandlerText(std::string name, std::function<void(const std::string&)> fn) {
    m_handlers[std::move(name)] = std::move(fn);
}

bool Component::hasHandler(std::string_view name) const { return m_handlers.count(std::string(name)) != 0; }

// Without an argument, a number handler receives 0 and a text handler an empty string. True means
// the name was found, even if the stored function is empty.
bool Component::invokeHandler(std::string_view name) {
    auto it = m_handlers.find(std::string(name));
    if (it == m_handlers.end()) return false;
    // Copy first: the handler may replace itself.
    Handler h = it->second;
    if (auto* f = std::get_if<std::function<void()>>(&h)) {
        if (*f) (*f)();
        return true;
    }
    if (auto* f = std::get_if<std::function<void(int)>>(&h)) {
        if (*f) (*f)(0);
        return true;
    }
    if (auto* f = std::get_if<std::function<void(const std::string&)>>(&h)) {
        if (*f) (*f)(std::string());
        return true;
    }
    return false;
}

bool Component::invokeHandler(std::string_view name, int arg) {
    auto it = m_handlers.find(std::string(name));
    if (it == m_handlers.end()) return false;
    Handler h = it->second;
    if (auto* f = std::get_if<std::function<void(int)>>(&h)) {
        if (*f) (*f)(arg);
        return true;
    }
    // A handler without parameters is accepted too and the number is dropped; a text handler is
    // refused with a warning.
    if (auto* f = std::get_if<std::function<void()>>(&h)) {
        if (*f) (*f)();
        return true;
    }
    log::warn("handler ", name, " on ", objectName(), " takes no number");
    return false;
}

bool Component::invokeHandler(std::string_view name, const std::string& arg) {
    auto it = m_handlers.find(std::string(name));
    if (it == m_handlers.end()) return false;
    Handler h = it->second;
    if (auto* f = std::get_if<std::function<void(const std::string&)>>(&h)) {
        if (*f) (*f)(arg);
        return true;
    }
    if (auto* f = std::get_if<std::function<void()>>(&h)) {
        if (*f) (*f)();
        return true;
    }
    log::warn("handler ", name, " on ", objectName(), " takes no text");
    return false;
}

void Component::refreshLifecycle() {
    if (m_destroyed || !m_object) return;
    if (m_object->activeInHierarchy() && !m_awoken) {
        // Set before the call, so a setEnabled() inside awake() cannot run it a second time. A
        // disabled component is awoken too, once its object is active.
        m_awoken = true;
        awake();
    }
    // Worked out after awake(), which may have changed the flag: if it disables the component,
    // onEnable() is not called.
    const bool shouldBeEnabled = m_enabled && !m_destroyed && m_object->activeInHierarchy();
    if (shouldBeEnabled && !m_enableCalled) {
        m_enableCalled = true;
        onEnable();
    } else if (!shouldBeEnabled && m_enableCalled) {
        m_enableCalled = false;
        onDisable();
    }
}

void Component::runDestroyHooks() {
    if (m_destroyed) return;
    engine().stopRoutinesOf(*this);
    if (m_enableCalled) {
        m_enableCalled = false;
        onDisable();
    }
    // Set before onDestroy(), so refreshLifecycle() and destroy() called from that hook return at
    // once. A component that never awoke gets no onDestroy().
    m_destroyed = true;
    if (m_awoken) onDestroy();
    // Cleared last, so the token still reads alive while the hooks run.
    m_token->alive = false;
}

}  // namespace eng
