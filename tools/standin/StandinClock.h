#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/Clock.h"

namespace standin {

// The stand-in's clock: the local time its date fields are written in (the
// client reads them as its own local time) and the UTC milliseconds of
// "timeTicks". Tests install a manual one. Called from server threads.
class StandinClock {
public:
    virtual ~StandinClock() = default;
    virtual eng::LocalTime localNow() = 0;
    virtual int64_t utcMillis() = 0;
};

class SystemStandinClock final : public StandinClock {
public:
    eng::LocalTime localNow() override;
    int64_t utcMillis() override;
};

class ManualStandinClock final : public StandinClock {
public:
    // UTC is local minus the zone offset, like a device east of Greenwich.
    explicit ManualStandinClock(eng::LocalTime local = eng::LocalTime::fromFields({2026, 1, 1, 12, 0, 0, 0}),
                                int64_t zoneOffsetMs = 8 * 3600 * 1000)
        : m_localMs(local.ms), m_zoneOffsetMs(zoneOffsetMs) {}
    eng::LocalTime localNow() override { return {m_localMs.load()}; }
    int64_t utcMillis() override { return m_localMs.load() - m_zoneOffsetMs; }
    void advanceSeconds(double s) { m_localMs += int64_t(s * 1000.0); }

private:
    std::atomic<int64_t> m_localMs;
    int64_t m_zoneOffsetMs;
};

}  // namespace standin
