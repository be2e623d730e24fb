#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// How the scenario engine gets the single instance of a service that a
// higher layer implements (the episode-result host, the memo host): the app
// installs a maker at start-up; the first GetInstance runs it and keeps the
// result until that object is gone. Makers live in the running engine.
template <class T>
class InstanceMaker final : public eng::EngineService {
public:
    explicit InstanceMaker(eng::Engine&) {}

    std::function<T*()> make;
};

// The registered instance of T, or one made by the installed maker (and
// registered); nullptr, with a log line, when there is no maker or it made nothing.
template <class T>
T* madeInstance(const char* what) {
    eng::Engine& engine = eng::Engine::current();
    if (T* existing = engine.manager<T>()) return existing;
    const auto& make = engine.service<InstanceMaker<T>>().make;
    T* made = make ? make() : nullptr;
    if (!made) {
        eng::log::error(what, ": no instance could be made");
        return nullptr;
    }
    if (engine.manager<T>() != made) engine.setManager<T>(made);
    return made;
}
