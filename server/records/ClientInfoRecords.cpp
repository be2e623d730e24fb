#include "server/records/ClientInfoRecords.h"

#include <ctime>

#include "engine/core/Engine.h"

int64_t deviceUtcMillisNow() {
    const eng::LocalTime local = eng::Engine::current().wallClock().now();
    const eng::LocalTime::Fields f = local.fields();
    std::tm tm{};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_isdst = -1;
    // mktime reads the fields as the device's local time and gives the UTC
    // seconds of that moment; the wall clock itself is the engine's.
    const std::time_t utcSeconds = std::mktime(&tm);
    if (utcSeconds == std::time_t(-1)) return local.ms;
    return int64_t(utcSeconds) * 1000 + f.millisecond;
}

eng::LocalTime ResGetClientInfo::GetServerTime() const {
    const eng::LocalTime now = eng::Engine::current().wallClock().now();
    return {now.ms - std::chrono::duration_cast<std::chrono::milliseconds>(diffTimeWithServer).count()};
}

void ResGetClientInfo::TakeServerTimeOffset() {
    const int64_t diffMs = deviceUtcMillisNow() - timeTicks;
    diffTimeWithServer = std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(diffMs));
}
