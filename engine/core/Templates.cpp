/*
 * Looks up a builder by name, runs it under the staging root and moves the result to its final
 * parent.
 */
#include "engine/core/Templates.h"

#include "engine/core/Log.h"

namespace eng {

Object* Templates::instantiate(std::string_view name, Object* parent) {
    auto it = m_builders.find(std::string(name));
    if (it == m_builders.end()) {
        log::warn("no template named ", name);
        return nullptr;
    }
    // Runs a copy, since a builder may itself replace its map entry through add or decorate.
    Builder builder = it->second;
    Object* top = builder(m_engine.stagingRoot());
    if (!top) return nullptr;
    top->setParent(parent ? parent : &m_engine.sceneRoot());
    return top;
}

}  // namespace eng
