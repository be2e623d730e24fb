#pragma once

#include "engine/core/Engine.h"

namespace eng {

// The main camera of the scene as world-space drawing sees it: its
// orthographic size is half the screen's height in world units. The 2D user
// interface is drawn in reference pixels and does not use it; players that
// size themselves in world units (vector animations) read it.
class MainCamera final : public EngineService {
public:
    // 1280 reference pixels at 100 pixels to the unit.
    static constexpr float kDefaultOrthographicSize = 6.4f;

    explicit MainCamera(Engine&) {}

    static MainCamera& of(Engine& engine) { return engine.service<MainCamera>(); }

    float orthographicSize = kDefaultOrthographicSize;
};

}  // namespace eng
