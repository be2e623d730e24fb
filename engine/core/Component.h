#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {

class Object;
class Engine;

// Declares the copy used when an object is cloned. Put it in the public part of
// every concrete component class.
#define ENG_COMPONENT(Type)                                                        \
    std::unique_ptr<::eng::Component> cloneComponent() const override {           \
        return std::make_unique<Type>(*this);                                      \
    }                                                                              \
    const char* typeName() const override { return #Type; }

// Behaviour attached to a scene object. The object owns it. Lifecycle hooks run
// in this order: awake (once, when the object is first active in the tree),
// onEnable / onDisable (following active-and-enabled), start (once, before the
// first update), update and lateUpdate every frame, onDestroy at removal.
class Component {
public:
    Component();
    // Copies only what a clone keeps; the derived class's copy constructor copies its fields.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Object& object() const { return *m_object; }
    Engine& engine() const;
    const std::string& objectName() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    Handle<Component> handle() { return Handle<Component>(this); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_token; }

    template <class T>
    T* getComponent() const;

    // Removes this component at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return m_pendingDestroy; }

    // Routines run while the object is active in the tree; deactivating or
    // destroying the object ends them where they stand. Disabling only this
    // component does not.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // Named operations that animation events and messages call by name.
    using Handler = std::variant<std::function<void()>, std::function<void(int)>, std::function<void(const std::string&)>>;
    void registerHandler(std::string name, std::function<void()> fn);
    void registerHandlerInt(std::string name, std::function<void(int)> fn);
    void registerHandlerText(std::string name, std::function<void(const std::string&)> fn);
    bool hasHandler(std::string_view name) const;
    // A handler without a parameter also answers a call with one.
    bool invokeHandler(std::string_view name);
    bool invokeHandler(std::string_view name, int arg);
    bool invokeHandler(std::string_view name, const std::string& arg);

    virtual std::unique_ptr<Component> cloneComponent() const { return nullptr; }
    virtual const char* typeName() const { return "Component"; }
    // Called on the copies after a clone, to point handles at the cloned objects.
    virtual void remapReferences(const CloneMap&) {}

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}

private:
    friend class Object;
    friend class Engine;

    // Brings the hooks in line with the object's and the component's state.
    void refreshLifecycle();
    void runDestroyHooks();

    Object* m_object = nullptr;
    std::shared_ptr<LifeToken> m_token;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;
    bool m_pendingDestroy = false;
    bool m_destroyed = false;
    std::unordered_map<std::string, Handler> m_handlers;
};

template <class T>
void CloneMap::remap(Handle<T>& h) const {
    T* p = h.rawUnchecked();
    if (!p || !h.get()) return;
    if constexpr (std::is_base_of_v<Object, T>) {
        auto it = objects.find(p);
        if (it != objects.end()) h = Handle<T>(static_cast<T*>(it->second));
    } else {
        auto it = components.find(p);
        if (it != components.end()) h = Handle<T>(static_cast<T*>(it->second));
    }
}

}  // namespace eng
