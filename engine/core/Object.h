#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Engine;

// A scene object: a named node of the scene tree with a local transform and
// components. Its parent owns it; the top-level objects of a scene belong to
// the scene (or, once marked persistent, to the engine across scene loads).
class Object {
public:
    // Makes an object under parent, or at the top of the active scene.
    static Object* create(std::string name = "GameObject", Object* parent = nullptr);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Engine& engine() const { return *m_engine; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // The parent, or nullptr for a top-level object.
    Object* parent() const;
    // Moves the object under a new parent (nullptr: to the top of its scene),
    // keeping its local position, scale and rotation. Refuses to make a cycle.
    void setParent(Object* newParent);

    size_t childCount() const { return m_children.size(); }
    // nullptr (and a log line) when the index is out of range.
    Object* child(size_t index) const;
    // A direct child by name, or a path of names separated by "/".
    Object* findChild(std::string_view nameOrPath) const;
    // The first object of that name anywhere below, depth first.
    Object* findDescendant(std::string_view name) const;
    bool isChildOf(const Object* ancestor) const;

    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsLastSibling();
    void setAsFirstSibling();

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInTree; }
    void setActive(bool active);

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) { m_localPosition = p; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) { m_localScale = s; }
    // Euler angles in degrees; 2D drawing uses z.
    Vec3 localEulerAngles() const { return m_localEuler; }
    void setLocalEulerAngles(Vec3 e) { m_localEuler = e; }
    // Local-to-parent 2D transform (translation, rotation about z, scale).
    Affine localTransform2D() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getOrAddComponent();
    // Searches this object and then its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Searches this object and then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Destroys the object with its children at the end of the frame.
    void destroy();
    static void destroy(Object* object) {
        if (object) object->destroy();
    }
    bool isBeingDestroyed() const { return m_pendingDestroy; }

    // Keeps the object across scene loads (it becomes a top-level persistent object).
    void dontDestroyOnLoad();
    bool persistent() const;

    Handle<Object> handle() { return Handle<Object>(this); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_token; }

    // A copy of the object with its children and components (callbacks are not
    // copied), made under parent or at the top of the active scene. Its hooks
    // run inside this call.
    Object* clone(Object* parent = nullptr) const;

    // Calls the named handler on every component of this object that has one.
    bool sendMessage(std::string_view name);
    bool sendMessage(std::string_view name, int arg);
    bool sendMessage(std::string_view name, const std::string& arg);

    // Slash-separated names from the top of the tree, for log lines.
    std::string path() const;

private:
    friend class Engine;
    friend class Component;

    Object(Engine& engine, std::string name);
    void attachComponent(std::unique_ptr<Component> c);
    void refreshActiveInTree();
    void stopRoutinesInTree();
    void forEachInTree(const std::function<void(Object&)>& fn);
    std::unique_ptr<Object> detachFromParent();
    Object* cloneInto(Object& parent, CloneMap& map) const;

    Engine* m_engine;
    std::string m_name;
    std::string m_tag;
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<LifeToken> m_token;
    bool m_activeSelf = true;
    bool m_activeInTree = false;
    bool m_hiddenRoot = false;
    bool m_dying = false;
    bool m_pendingDestroy = false;
    Vec3 m_localPosition{};
    Vec3 m_localScale{1, 1, 1};
    Vec3 m_localEuler{};
};

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

template <class T>
T* Object::getComponent() const {
    for (const auto& c : m_components) {
        if (c->m_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->m_destroyed) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getOrAddComponent() {
    if (T* t = getComponent<T>()) return t;
    return addComponent<T>();
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInTree) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : m_children) {
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInTree) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const auto& ch : m_children) {
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent()) {
        if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return m_object->getComponent<T>();
}

}  // namespace eng
