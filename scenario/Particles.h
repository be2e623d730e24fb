#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Canvas.h"

// The values a particle command's tags stand for, on the layer's object. A
// template may set its own; these are the values it is created with.
class ParticleParams final : public eng::Component {
public:
    ENG_COMPONENT(ParticleParams)

    // Drawing order: "BACK", "FRONT".
    std::array<int, 2> layer{120, 151};
    // Particles per second: "MUCH", "NORMAL", "LITTLE".
    std::array<int, 3> vol{80, 40, 10};
    // Gravity multiplier: "FAST", "MIDDLE", "SLOW".
    std::array<float, 3> speed{1.5f, 1.0f, 0.5f};
};

// A particle layer of the story stage (rain, drops, smoke, fire, sparks) on
// an object with the engine's particle emitter and a canvas that gives the
// layer its own drawing order.
class ParticleBase : public eng::Component {
public:
    ENG_COMPONENT(ParticleBase)

    // The picture that replaces the old rain texture name.
    static constexpr const char* kOldRainTexture = "ef_001.png";
    static constexpr const char* kRainTexture = "rain_drop01";
    // Particle pictures always come from this series' scenario pictures.
    static constexpr const char* kTextureSeries = "100";

    eng::Handle<eng::ParticleEmitter> particleSystem;
    // The engine's emitter carries its own picture, so the renderer is the
    // emitter itself; kept apart so that "taken yet" reads as it is meant.
    eng::Handle<eng::ParticleEmitter> psRender;
    // The drawing-order group of the layer's object.
    eng::Handle<eng::Canvas> sortingGroup;

    // Takes the emitter and the sorting group of the own object.
    virtual void Init();
    // Activates the layer (an active one keeps its particles) and sets its
    // texture, drawing order, emission rate and gravity.
    virtual void StartEffect(const std::string& texName, int layer, int vol, float speed);
    // Deactivates the layer's object, which stops and removes its particles.
    virtual void EndEffect();

    void remapReferences(const eng::CloneMap& map) override;
};

// The rain layer; it behaves as every layer does.
class ParticleRain final : public ParticleBase {
public:
    ENG_COMPONENT(ParticleRain)
};

// The drop layer; it behaves as every layer does.
class ParticleDrop final : public ParticleBase {
public:
    ENG_COMPONENT(ParticleDrop)
};

// A particle command: `data` is the texture name, the layer tag, the amount
// tag and the speed tag. The tags are looked up in the layer's ParticleParams
// (added with its stock values when the object has none); an unknown or
// missing tag reads as "BACK", "NORMAL" or "MIDDLE".
void StartParticleEffect(ParticleBase& layer, const std::vector<std::string>& data);
