#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/SpriteAtlas.h"

// Services of the app frame that are filled in by other parts of the client
// at start-up. They live in the running engine, so a test's fresh engine
// starts with none installed.
class ShellHooks final : public eng::EngineService {
public:
    explicit ShellHooks(eng::Engine&) {}

    static ShellHooks& of(eng::Engine& engine) { return engine.service<ShellHooks>(); }

    // The sprite atlas of that name from the downloaded content, or nullptr.
    // The asset access installs it; until then every atlas reads as missing.
    std::function<eng::SpriteAtlasPtr(const std::string& name)> loadSpriteAtlas;

    eng::SpriteAtlasPtr spriteAtlas(const std::string& name) const {
        return loadSpriteAtlas ? loadSpriteAtlas(name) : nullptr;
    }
};
