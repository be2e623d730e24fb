#pragma once

#include <functional>

#include "engine/core/Engine.h"

// What the title scene needs of the layers above the start-up: when it runs
// again after a failure, the pop-ups and pages that their persistent managers
// may still show are closed. The app installs the hook; it closes only what
// exists and makes nothing to close it. One per running engine.
class TitleHooks final : public eng::EngineService {
public:
    explicit TitleHooks(eng::Engine&) {}

    static TitleHooks& of(eng::Engine& engine) { return engine.service<TitleHooks>(); }

    std::function<void()> closeManagerPopups;
};
