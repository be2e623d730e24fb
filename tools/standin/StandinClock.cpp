#include "tools/standin/StandinClock.h"

#include <ctime>

namespace standin {

eng::LocalTime SystemStandinClock::localNow() { return eng::SystemWallClock().now(); }

int64_t SystemStandinClock::utcMillis() {
    // The engine's wall clock is local civil time; the zone offset of this
    // moment turns it back into UTC.
    const eng::LocalTime local = eng::SystemWallClock().now();
    const std::time_t secs = std::time(nullptr);
    std::tm parts{};
    localtime_r(&secs, &parts);
    return local.ms - int64_t(parts.tm_gmtoff) * 1000;
}

}  // namespace standin
