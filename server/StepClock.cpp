#include "server/StepClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

void StepClock::beginFrame() {
    // The clock works in single precision like the typewriters that read it.
    m_totalDeltatime = float(m_engine.time().deltaTime) + m_leftDeltatime;
    m_leftDeltatime = std::fmod(m_totalDeltatime, kStep);
    // The step count comes from the same remainder, so count × step +
    // remainder is the total even where the division alone would round up.
    const double steps = std::round(double(m_totalDeltatime - m_leftDeltatime) / double(kStep));
    m_updateTimes = steps >= double(INT_MAX) ? INT_MAX : int(std::max(0.0, steps));
}
