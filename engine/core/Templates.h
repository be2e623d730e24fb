#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace eng {

// UI templates: named builders that make an object tree with its components
// and fields set. A copy is built under the inactive staging holder and then
// moved under its parent, so its created and enabled hooks run inside the
// instantiate call, once the whole tree exists.
class Templates final : public EngineService {
public:
    // Builds the tree under parent and returns its top object.
    using Builder = std::function<Object*(Object& parent)>;

    explicit Templates(Engine& engine) : m_engine(engine) {}

    void add(const std::string& name, Builder builder) { m_builders[name] = std::move(builder); }
    bool has(std::string_view name) const { return m_builders.find(std::string(name)) != m_builders.end(); }
    // Adds a step to what the template of that name builds: after its builder,
    // `extra` runs on the top object it made, inside the same build. False
    // when no template has that name.
    bool decorate(const std::string& name, std::function<void(Object& top)> extra) {
        auto it = m_builders.find(name);
        if (it == m_builders.end()) return false;
        it->second = [inner = std::move(it->second), extra = std::move(extra)](Object& parent) {
            Object* top = inner(parent);
            if (top) extra(*top);
            return top;
        };
        return true;
    }

    // A new copy under parent (the top of the active scene when nullptr); nullptr
    // with a log line when no template has that name.
    Object* instantiate(std::string_view name, Object* parent = nullptr);

private:
    Engine& m_engine;
    std::map<std::string, Builder> m_builders;
};

}  // namespace eng
