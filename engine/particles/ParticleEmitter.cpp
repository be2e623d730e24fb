#include "engine/particles/ParticleEmitter.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"

namespace eng {
namespace {
// Summed frame durations drift by rounding; a particle due to die now dies now.
constexpr double kTimeTolerance = 1e-9;

}  // namespace

void ParticleEmitter::play() {
    if (m_playing) return;
    m_playing = true;
    m_emitCarry = 0;
    m_random.seed(uint64_t(engine().random().range64(0, std::numeric_limits<int64_t>::max())));
}

void ParticleEmitter::stop() { m_playing = false; }

void ParticleEmitter::add(double age) {
    if (int(m_particles.size()) >= m_maxParticles) return;
    const Rect& area = m_look.area;
    Particle p;
    p.position = {m_random.range(area.x, area.x + area.w), m_random.range(area.y, area.y + area.h)};
    p.velocity = {m_random.range(m_look.velocityMin.x, m_look.velocityMax.x),
                  m_random.range(m_look.velocityMin.y, m_look.velocityMax.y)};
    const float s = m_random.range(0.f, 1.f);
    p.startSize = {lerp(m_look.sizeMin.x, m_look.sizeMax.x, s), lerp(m_look.sizeMin.y, m_look.sizeMax.y, s)};
    // A particle born during the last frame has already flown for its age.
    advance(p, age);
    m_particles.push_back(p);
}

void ParticleEmitter::advance(Particle& p, double dt) const {
    // Exact for gravity that is constant over the step, so the paths do not
    // depend on the frame rate.
    const float t = float(dt);
    const Vec2 g = m_look.gravity * m_gravityScale;
    p.position += p.velocity * t + g * (0.5f * t * t);
    p.velocity += g * t;
    p.age += dt;
}

float ParticleEmitter::lifeFraction(const Particle& p) const {
    return m_lifetime > 0 ? clamp01(float(p.age / double(m_lifetime))) : 1.f;
}

Vec2 ParticleEmitter::sizeOf(const Particle& p) const {
    return p.startSize * lerp(1.f, m_look.endScale, lifeFraction(p));
}

Color ParticleEmitter::colorOf(const Particle& p) const {
    return lerp(m_look.startColor, m_look.endColor, lifeFraction(p));
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i) add(0);
}

void ParticleEmitter::onEnable() {
    if (m_playOnEnable) play();
}

void ParticleEmitter::onDisable() {
    stop();
    clear();
}

void ParticleEmitter::update() {
    const double dt = engine().time().deltaTime;
    for (Particle& p : m_particles) advance(p, dt);
    while (!m_particles.empty() && m_particles.front().age + kTimeTolerance >= m_lifetime) m_particles.pop_front();
    if (!m_playing || m_rate <= 0 || dt <= 0) return;
    // Particles are born spread over the frame, so the number alive does not
    // depend on the frame rate.
    const double owed = m_emitCarry + double(m_rate) * dt;
    const double born = std::floor(owed + kTimeTolerance);
    // Births older than the lifetime are dead already; start at the first that is not.
    const double firstAlive = std::floor(m_emitCarry + double(m_rate) * (dt - double(m_lifetime))) + 1;
    for (double j = firstAlive < 1 ? 1 : firstAlive; j <= born; ++j) {
        const double bornAt = (j - m_emitCarry) / double(m_rate);
        const double age = dt - bornAt;
        if (age + kTimeTolerance < m_lifetime) add(age < 0 ? 0 : age);
    }
    m_emitCarry = owed - born;
    if (m_emitCarry < 0) m_emitCarry = 0;
}

}  // namespace eng
