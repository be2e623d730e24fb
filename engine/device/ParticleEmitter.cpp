#include "engine/device/ParticleEmitter.h"

#include <cmath>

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
}

void ParticleEmitter::stop() { m_playing = false; }

void ParticleEmitter::add(double age) {
    if (int(m_ages.size()) >= m_maxParticles) return;
    m_ages.push_back(age);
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
    for (double& a : m_ages) a += dt;
    while (!m_ages.empty() && m_ages.front() + kTimeTolerance >= m_lifetime) m_ages.pop_front();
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
