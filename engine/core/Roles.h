#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"

namespace eng {

// Where a lower layer finds the implementation of an interface it owns and a
// higher layer installs at start-up. There is one slot per interface in each
// running engine, so a test's fresh engine starts with none and a test can
// install a scripted one.
template <class Role>
class RoleSlot final : public EngineService {
public:
    explicit RoleSlot(Engine&) {}

    // The implementation, made on first use where it is made lazily; nullptr
    // when none can be had.
    std::function<Role*()> obtain;
    // The implementation only when it exists already; never makes one.
    std::function<Role*()> existing;
    // An implementation that the slot owns, kept alive with the engine.
    std::shared_ptr<void> owned;
};

// Installs an implementation reached through functions (a component made on
// first use, say). Without `existing`, `obtain` answers both questions.
template <class Role>
void installRole(Engine& engine, std::function<Role*()> obtain, std::function<Role*()> existing = {}) {
    RoleSlot<Role>& slot = engine.service<RoleSlot<Role>>();
    slot.owned.reset();
    slot.existing = existing ? std::move(existing) : obtain;
    slot.obtain = std::move(obtain);
}

// Installs an implementation that the engine keeps for its whole life.
template <class Role, class Impl>
void installRole(Engine& engine, std::shared_ptr<Impl> impl) {
    Role* role = impl.get();
    installRole<Role>(engine, [role] { return role; });
    engine.service<RoleSlot<Role>>().owned = std::move(impl);
}

// The installed implementation (made on first use), or nullptr when none is
// installed, none can be had or no engine runs.
template <class Role>
Role* role() {
    Engine* engine = Engine::currentOrNull();
    const RoleSlot<Role>* slot = engine ? engine->findService<RoleSlot<Role>>() : nullptr;
    return slot && slot->obtain ? slot->obtain() : nullptr;
}

// The installed implementation only when it exists already.
template <class Role>
Role* existingRole() {
    Engine* engine = Engine::currentOrNull();
    const RoleSlot<Role>* slot = engine ? engine->findService<RoleSlot<Role>>() : nullptr;
    return slot && slot->existing ? slot->existing() : nullptr;
}

}  // namespace eng
