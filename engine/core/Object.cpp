/*
 * Keeps the scene tree: who owns whom, in what order siblings stand, and which objects are active.
 * Ownership moves as unique_ptrs between the child lists, with m_parent as the raw link back, so
 * both must change together. Hidden roots held by the engine top the trees, and parent() conceals
 * them. Whatever can change an object's effective activity ends in refreshActiveInTree(), which
 * passes the change on to components and then children.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Object::Object(Engine& engine, std::string name)
    : m_engine(&engine), m_name(std::move(name)), m_token(std::make_shared<LifeToken>()) {}

// The tokens are marked dead before anything is freed, so code that runs while children and
// components are torn down already sees this object and its components as gone.
Object::~Object() {
    m_token->alive = false;
    for (auto& c : m_components) c->m_token->alive = false;
    // Children and components go with their owner.
    m_children.clear();
    m_components.clear();
}

Object* Object::create(std::string name, Object* parent) {
    Engine& e = Engine::current();
    Object* target = parent ? parent : &e.sceneRoot();
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<Object> o(new Object(e, std::move(name)));
    Object* raw = o.get();
    raw->m_parent = target;
    target->m_children.push_back(std::move(o));
    // Comes after the object is linked in, because its activity depends on the parent's.
    raw->refreshActiveInTree();
    return raw;
}

Object* Object::parent() const { return (m_parent && !m_parent->m_hiddenRoot) ? m_parent : nullptr; }

// Strict: an object is not its own child. The walk uses m_parent, so it also reaches the hidden
// root.
bool Object::isChildOf(const Object* ancestor) const {
    for (const Object* o = m_parent; o; o = o->m_parent) {
        if (o == ancestor) return true;
    }
    return false;
}

bool Object::persistent() const {
    const Object* o = this;
    while (o->m_parent) o = o->m_parent;
    return o == &m_engine->persistentRoot();
}

// Hands ownership to the caller, who must put the object into another child list and set m_parent;
// dropping the result destroys the object with its subtree. Activity is not refreshed here.
std::unique_ptr<Object> Object::detachFromParent() {
    assert(m_parent);
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    assert(it != siblings.end());
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    return self;
}

void Object::setParent(Object* newParent) {
    if (m_hiddenRoot) return;
    // A cycle would cut the subtree off from its root and make the upward walks endless.
    if (newParent == this || (newParent && newParent->isChildOf(this))) {
        log::error("cannot put ", m_name, " under its own descendant");
        return;
    }
    Object* target = newParent;
    // With no parent given, the object stays in the tree it is in, persistent or scene.
    if (!target) target = persistent() ? &m_engine->persistentRoot() : &m_engine->sceneRoot();
    if (target == m_parent) return;
    auto self = detachFromParent();
    m_parent = target;
    target->m_children.push_back(std::move(self));
    refreshActiveInTree();
}

Object* Object::child(size_t index) const {
    if (index >= m_children.size()) {
        log::warn("child ", index, " of ", m_name, " does not exist (", m_children.size(), " children)");
        return nullptr;
    }
    return m_children[index].get();
}

// For "Panel/Title" the first pass matches "Panel", drops six characters and searches that child
// for "Title". Each step takes the first child of that name and never goes back, so a second
// "Panel" is not tried.
Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& c : cur->m_children) {
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return const_cast<Object*>(next);
        cur = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

Object* Object::findDescendant(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name) return c.get();
        if (Object* o = c->findDescendant(name)) return o;
    }
    return nullptr;
}

size_t Object::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return i;
    }
    return 0;
}

// The index is the final position, and one past the end means last. Moving A in [A, B, C, D] to 2
// first leaves [B, C, D], then inserts to give [B, C, A, D].
void Object::setSiblingIndex(size_t index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    const size_t from = siblingIndex();
    if (index >= s.size()) index = s.size() - 1;
    if (from == index) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + long(from));
    s.insert(s.begin() + long(index), std::move(self));
}

void Object::setAsLastSibling() {
    if (m_parent) setSiblingIndex(m_parent->m_children.size() - 1);
}

void Object::setAsFirstSibling() { setSiblingIndex(0); }

// Sets only the object's own flag; under an inactive parent the effective state stays off until
// the parent is switched on.
void Object::setActive(bool active) {
    if (m_hiddenRoot || m_activeSelf == active) return;
    m_activeSelf = active;
    refreshActiveInTree();
}

// A point is scaled first, then rotated, then moved, so the position is not affected by the
// object's own scale or rotation.
Affine Object::localTransform2D() const {
    return Affine::translate(m_localPosition.xy()) * Affine::rotateDegrees(m_localEuler.z) *
           Affine::scale({m_localScale.x, m_localScale.y});
}

// The component knows its object and is in the list before its lifecycle starts, so hooks can
// already look it up.
void Object::attachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_object = this;
    m_components.push_back(std::move(c));
    raw->refreshLifecycle();
}

// Brings the cached activity in line with the parent's and tells components, then children. An
// unchanged result ends the walk, since children depend only on this object's flag and their own
// state.
void Object::refreshActiveInTree() {
    bool now;
    if (m_hiddenRoot)
        now = m_activeSelf;
    else
        now = !m_dying && m_activeSelf && m_parent && m_parent->m_activeInTree;
    if (now == m_activeInTree) return;
    m_activeInTree = now;
    if (!now) {
        // Routines stop before the components hear of the deactivation.
        for (size_t i = 0; i < m_components.size(); ++i) m_engine->stopRoutinesOf(*m_components[i]);
    }
    // Hooks may add components or children, or change activity again; indexes keep this safe.
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->refreshLifecycle();
    // A hook changed the activity again; that nested call has already dealt with the children, and
    // going on would use an outdated state.
    if (m_activeInTree != now) return;
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->refreshActiveInTree();
}

void Object::forEachInTree(const std::function<void(Object&)>& fn) {
    fn(*this);
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->forEachInTree(fn);
}

void Object::destroy() {
    // The flag keeps a second call from queueing the object twice.
    if (m_pendingDestroy || m_hiddenRoot) return;
    m_pendingDestroy = true;
    m_engine->queueDestroy(*this);
}

void Object::dontDestroyOnLoad() {
    Object& root = m_engine->persistentRoot();
    if (m_parent == &root) return;
    // A nested object leaves its parent and takes its own subtree along.
    auto self = detachFromParent();
    m_parent = &root;
    root.m_children.push_back(std::move(self));
    refreshActiveInTree();
}

// Copies the subtree depth first and records each original with its copy in map. References inside
// components are left for clone() to redirect.
Object* Object::cloneInto(Object& parent, CloneMap& map) const {
    std::unique_ptr<Object> o(new Object(*m_engine, m_name));
    Object* copy = o.get();
    copy->m_tag = m_tag;
    copy->m_activeSelf = m_activeSelf;
    copy->m_localPosition = m_localPosition;
    copy->m_localScale = m_localScale;
    copy->m_localEuler = m_localEuler;
    copy->m_parent = &parent;
    parent.m_children.push_back(std::move(o));
    map.objects[this] = copy;
    for (const auto& c : m_components) {
        if (c->m_destroyed) continue;
        auto cc = c->cloneComponent();
        if (!cc) {
            log::warn("component ", c->typeName(), " on ", m_name, " cannot be copied; the copy goes without it");
            continue;
        }
        map.components[c.get()] = cc.get();
        copy->attachComponent(std::move(cc));
    }
    for (const auto& ch : m_children) ch->cloneInto(*copy, map);
    return copy;
}

Object* Object::clone(Object* parent) const {
    CloneMap map;
    // Built under the inactive staging holder so no hook runs before the copy is whole.
    Object* copy = cloneInto(m_engine->stagingRoot(), map);
    // Waits for the full map, because a component on the first child may refer to the second,
    // which is copied later.
    for (auto& [orig, made] : map.components) made->remapReferences(map);
    // Moving out of the inactive holder is what activates the copy and lets its hooks run.
    copy->setParent(parent ? parent : &m_engine->sceneRoot());
    return copy;
}

bool Object::sendMessage(std::string_view name) {
    bool any = false;
    // The handler call stands left of ||, so later components still get the message after one has
    // handled it. The index loop allows handlers to add components.
    for (size_t i = 0; i < m_components.size(); ++i) any = m_components[i]->invokeHandler(name) || any;
    return any;
}

bool Object::sendMessage(std::string_view name, int arg) {
    bool any = false;
    for (size_t i = 0; i < m_components.size(); ++i) any = m_components[i]->invokeHandler(name, arg) || any;
    return any;
}

bool Object::sendMessage(std::string_view name, const std::string& arg) {
    bool any = false;
    for (size_t i = 0; i < m_components.size(); ++i) any = m_components[i]->invokeHandler(name, arg) || any;
    return any;
}

std::string Object::path() const {
    std::string p = m_name;
    for (const Object* o = parent(); o; o = o->parent()) p = o->m_name + "/" + p;
    return p;
}

}  // namespace eng
