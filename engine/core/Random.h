#pragma once

#include <cstdint>
#include <random>

namespace eng {

// A seed from the operating system's entropy, different on every call.
inline uint64_t entropySeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ uint64_t(device());
}

// The one source of randomness; seeded so runs can be repeated. The fixed
// default seed is for tests; the app seeds it per launch.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : m_gen(seed) {}
    void seed(uint64_t s) { m_gen.seed(s); }
    // Uniform real in [lo, hi], both ends included.
    float range(float lo, float hi) {
        if (hi < lo) std::swap(lo, hi);
        std::uniform_real_distribution<double> d(0.0, 1.0);
        const double t = d(m_gen);
        const float v = float(lo + (double(hi) - lo) * t);
        return v > hi ? hi : v;
    }
    // Uniform integer in [lo, hi), hi excluded; lo when the range is empty.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        std::uniform_int_distribution<int64_t> d(lo, int64_t(hi) - 1);
        return int(d(m_gen));
    }
    int64_t range64(int64_t lo, int64_t hiInclusive) {
        std::uniform_int_distribution<int64_t> d(lo, hiInclusive);
        return d(m_gen);
    }

private:
    std::mt19937_64 m_gen;
};

}  // namespace eng
