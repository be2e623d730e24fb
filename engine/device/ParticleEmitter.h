#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/image/Texture.h"

namespace eng {

// A particle system as far as the game sees it: particles are emitted at a rate
// while playing (or in bursts) and each lives for a fixed time on the scaled
// frame clock. Only their number is kept; the renderer reads the settings.
// Like a freshly shown effect, it plays when enabled, and deactivating its
// object stops it and removes its particles.
class ParticleEmitter final : public Component {
public:
    ENG_COMPONENT(ParticleEmitter)

    static constexpr int kDefaultMaxParticles = 1000;

    float rate() const { return m_rate; }
    void setRate(float particlesPerSecond) { m_rate = particlesPerSecond < 0 ? 0 : particlesPerSecond; }
    float lifetime() const { return m_lifetime; }
    void setLifetime(float seconds) { m_lifetime = seconds < 0 ? 0 : seconds; }
    int maxParticles() const { return m_maxParticles; }
    void setMaxParticles(int n) { m_maxParticles = n < 0 ? 0 : n; }
    bool playOnEnable() const { return m_playOnEnable; }
    void setPlayOnEnable(bool on) { m_playOnEnable = on; }
    // For the renderer: the particles' picture and how strongly gravity pulls them.
    const TexturePtr& texture() const { return m_texture; }
    void setTexture(TexturePtr t) { m_texture = std::move(t); }
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float s) { m_gravityScale = s; }

    // Starts emitting at the rate; particles already alive stay.
    void play();
    // Stops emitting; particles alive live out their lifetime.
    void stop();
    void clear() { m_ages.clear(); }
    bool isPlaying() const { return m_playing; }
    // Adds count particles at once, playing or not.
    void emit(int count);
    int particleCount() const { return int(m_ages.size()); }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void add(double age);

    float m_rate = 10;
    float m_lifetime = 1;
    int m_maxParticles = kDefaultMaxParticles;
    bool m_playOnEnable = true;
    TexturePtr m_texture;
    float m_gravityScale = 1;

    bool m_playing = false;
    double m_emitCarry = 0;     // the fraction of a particle owed by the rate so far
    std::deque<double> m_ages;  // oldest first
};

}  // namespace eng
