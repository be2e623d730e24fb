/*
 * Runs a particle layer from the texts of a command. StartParticleEffect turns the texts into a
 * sorting order, a rate and a speed taken from the layer's ParticleParams, and StartEffect applies
 * them with the loaded texture. EndEffect only deactivates the object, so the same layer can be
 * started again.
 */
#include "scenario/Particles.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/FileManager.h"

void ParticleBase::Init() {
    particleSystem = object().getComponent<eng::ParticleEmitter>();
    psRender = particleSystem;
    sortingGroup = object().getComponent<eng::Canvas>();
    if (!particleSystem) eng::log::error("particle layer ", object().path(), " has no particle emitter");
    if (!sortingGroup) eng::log::error("particle layer ", object().path(), " has no sorting group");
}

void ParticleBase::StartEffect(const std::string& texName, int layer, int vol, float speed) {
    // Looks the components up on the first start. A layer without an emitter comes through here on
    // every start and logs the error each time.
    if (!psRender) Init();
    // Activating an active layer would restart nothing, and must not: its
    // particles in the air stay.
    if (!object().activeSelf()) object().setActive(true);
    // The old rain name is swapped before loading; other names pass unchanged.
    const std::string name = texName == kOldRainTexture ? std::string(kRainTexture) : texName;
    eng::TexturePtr texture = FileManager::LoadADVSpriteTexture(name, kTextureSeries);
    if (eng::ParticleEmitter* r = psRender.get()) r->setTexture(std::move(texture));
    if (eng::Canvas* g = sortingGroup.get()) g->sortingOrder = layer;
    if (eng::ParticleEmitter* ps = particleSystem.get()) {
        ps->setRate(float(vol));
        ps->setGravityScale(speed);
    }
}

void ParticleBase::EndEffect() { object().setActive(false); }

void ParticleBase::remapReferences(const eng::CloneMap& map) {
    map.remap(particleSystem);
    map.remap(psRender);
    map.remap(sortingGroup);
}

namespace {

// A command written with fewer than four texts reads the missing ones as empty.
const std::string& textAt(const std::vector<std::string>& data, size_t i) {
    // Static, so the returned reference outlives the call.
    static const std::string kEmpty;
    return i < data.size() ? data[i] : kEmpty;
}

}  // namespace

void StartParticleEffect(ParticleBase& layer, const std::vector<std::string>& data) {
    eng::log::info("粒子特效開始");
    const std::string& texName = textAt(data, 0);
    // A layer without its own parameters gets a component with the default ones.
    ParticleParams* params = layer.object().getOrAddComponent<ParticleParams>();

    const std::string& layerTag = textAt(data, 1);
    // Any text but FRONT, a missing one included, takes entry 0.
    const int order = layerTag == "FRONT" ? params->layer[1] : params->layer[0];

    const std::string& volTag = textAt(data, 2);
    // The middle entry serves missing and unknown texts. A command with FRONT and MUCH but no
    // fourth text gets layer[1], vol[0] and speed[1].
    int vol = params->vol[1];
    if (volTag == "MUCH")
        vol = params->vol[0];
    else if (volTag == "LITTLE")
        vol = params->vol[2];

    const std::string& speedTag = textAt(data, 3);
    float speed = params->speed[1];
    if (speedTag == "FAST")
        speed = params->speed[0];
    else if (speedTag == "SLOW")
        speed = params->speed[2];

    layer.StartEffect(texName, order, vol, speed);
}
