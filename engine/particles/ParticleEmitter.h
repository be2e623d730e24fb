#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/image/Texture.h"

namespace eng {

// How particles are born and how they look over their life. Places, speeds
// and sizes are in the emitter object's own space: reference pixels with y up
// for a UI element, whose origin is its pivot.
struct ParticleLook {
    // Where particles are born, evenly spread over it; a zero-sized area is a point.
    Rect area{0, 0, 0, 0};
    // The start velocity, each axis drawn evenly between the two.
    Vec2 velocityMin{0, 0};
    Vec2 velocityMax{0, 0};
    // Pixels per second squared, before the emitter's gravity scale.
    Vec2 gravity{0, -980};
    // The start size, one draw between the two, so that every particle keeps
    // the shape (a streak stays a streak).
    Vec2 sizeMin{8, 8};
    Vec2 sizeMax{8, 8};
    // The size at the end of the life as a multiple of the start size; linear in between.
    float endScale = 1;
    // The colour at birth and at the end of the life; linear in between.
    Color startColor = Color::white();
    Color endColor = Color::white();
};

// One live particle, in the emitter object's own space.
struct Particle {
    double age = 0;  // seconds on the scaled frame clock
    Vec2 position;   // of its centre
    Vec2 velocity;
    Vec2 startSize;
};

// A particle system: particles are emitted at a rate while playing (or in
// bursts), each lives for a fixed time on the scaled frame clock, moving with
// its start velocity under gravity. The UI draw list draws them as quads of
// the emitter's picture (plain tinted ones without a picture) when the
// emitter's object sits under a canvas.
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
    // The particles' picture; none draws plain quads of their colour.
    const TexturePtr& texture() const { return m_texture; }
    void setTexture(TexturePtr t) { m_texture = std::move(t); }
    // A multiplier on the look's gravity.
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float s) { m_gravityScale = s; }
    // Applies to particles born from now on; size and colour of those alive follow at once.
    const ParticleLook& look() const { return m_look; }
    void setLook(const ParticleLook& look) { m_look = look; }

    // Starts emitting at the rate; particles already alive stay.
    void play();
    // Stops emitting; particles alive live out their lifetime.
    void stop();
    void clear() { m_particles.clear(); }
    bool isPlaying() const { return m_playing; }
    // Adds count particles at once, playing or not.
    void emit(int count);
    int particleCount() const { return int(m_particles.size()); }

    // Oldest first.
    const std::deque<Particle>& particles() const { return m_particles; }
    Vec2 sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void add(double age);
    // Moves a particle on by dt under the current gravity.
    void advance(Particle& p, double dt) const;
    float lifeFraction(const Particle& p) const;

    float m_rate = 10;
    float m_lifetime = 1;
    int m_maxParticles = kDefaultMaxParticles;
    bool m_playOnEnable = true;
    TexturePtr m_texture;
    float m_gravityScale = 1;
    ParticleLook m_look;

    bool m_playing = false;
    double m_emitCarry = 0;  // the fraction of a particle owed by the rate so far
    std::deque<Particle> m_particles;  // oldest first
    // Its own draws, seeded from the engine's source at every start, so that a
    // running effect does not shift the numbers the rest of the game is dealt.
    Random m_random;
};

}  // namespace eng
