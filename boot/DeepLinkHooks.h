#pragma once

#include <functional>

#include "engine/core/Engine.h"

// What deciding when to act on a deep link needs of the scenario layer above:
// whether a chapter or the tutorial is showing. The app installs it at
// start-up; it lives in the running engine, so a test's fresh engine starts
// without it, and without it the answer is "no".
class DeepLinkHooks final : public eng::EngineService {
public:
    explicit DeepLinkHooks(eng::Engine&) {}

    static DeepLinkHooks& of(eng::Engine& engine) { return engine.service<DeepLinkHooks>(); }

    // A chapter is being played or the tutorial is showing.
    std::function<bool()> storyOrTutorialRunning;
};
