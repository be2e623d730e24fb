/*
 * Converts between calendar fields and a count of milliseconds, and measures real time for a frame
 * loop. Parsed text and the system time both pass through fromFields, which turns the date into a
 * day number; fields() runs that arithmetic backwards and format() prints the result. Day numbers
 * round down, so moments before 1970 work too. Real time is separate: the steady clock counts from
 * its first reading, and the pacer keeps the last frame's time between calls.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace eng {
namespace {

// Days from 1970-01-01 for a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last and the month formula needs no leap
    // case. 1970-01-01 becomes year 1969, day 306, which is day 135080 of era 4: 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // An era is 400 years, or 146097 days. The shift for negative z makes the division round down,
    // which keeps doe within 0..146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yy + (m <= 2));
}

// Plain division truncates toward zero. Rounding down puts -1 ms on day -1 with 86399999 ms left
// over, which reads as 1969-12-31 23:59:59.999.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LocalTime LocalTime::fromFields(const Fields& f) {
    const int64_t days = daysFromCivil(f.year, unsigned(f.month), unsigned(f.day));
    // Fields are not range-checked; an excess carries over, so 23:59:60 becomes 00:00:00 of the
    // next day.
    return {((days * 24 + f.hour) * 60 + f.minute) * 60000 + int64_t(f.second) * 1000 + f.millisecond};
}

LocalTime::Fields LocalTime::fields() const {
    Fields f;
    const int64_t days = floorDiv(ms, 86400000);
    int64_t rem = ms - days * 86400000;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = int(rem / 3600000);
    rem %= 3600000;
    f.minute = int(rem / 60000);
    rem %= 60000;
    f.second = int(rem / 1000);
    f.millisecond = int(rem % 1000);
    return f;
}

std::string LocalTime::format() const {
    const Fields f = fields();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buf;
}

std::optional<LocalTime> LocalTime::parse(std::string_view s) {
    auto digits = [&](size_t pos, size_t n, int& out) {
        if (pos + n > s.size()) return false;
        int v = 0;
        for (size_t i = 0; i < n; ++i) {
            const char c = s[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    };
    Fields f;
    // The length test must come before s[4] and s[7] are read; both separators have to be the same
    // character.
    if (!digits(0, 4, f.year) || s.size() < 10 || (s[4] != '-' && s[4] != '/') || s[7] != s[4] ||
        !digits(5, 2, f.month) || !digits(8, 2, f.day))
        return std::nullopt;
    size_t pos = 10;
    // A date alone means midnight. Once a time begins, hour and minute are required and seconds
    // are optional.
    if (pos < s.size()) {
        if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
        if (!digits(pos + 1, 2, f.hour) || pos + 3 >= s.size() || s[pos + 3] != ':' || !digits(pos + 4, 2, f.minute))
            return std::nullopt;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            if (!digits(pos + 1, 2, f.second)) return std::nullopt;
            pos += 3;
            if (pos < s.size() && s[pos] == '.') {
                size_t n = 0;
                int frac = 0;
                while (pos + 1 + n < s.size() && s[pos + 1 + n] >= '0' && s[pos + 1 + n] <= '9') {
                    // Digits past the third are skipped and short fractions are scaled up below:
                    // .5 gives 500, .123456 gives 123.
                    if (n < 3) frac = frac * 10 + (s[pos + 1 + n] - '0');
                    ++n;
                }
                if (n == 0) return std::nullopt;
                for (size_t k = n; k < 3; ++k) frac *= 10;
                f.millisecond = frac;
                pos += 1 + n;
            }
        }
        // A zone designator (Z, +hh:mm) may follow; the text is read as local time.
        if (pos < s.size() && s[pos] != 'Z' && s[pos] != '+' && s[pos] != '-') return std::nullopt;
    }
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 60)
        return std::nullopt;
    return fromFields(f);
}

int64_t LocalTime::ticks() const {
    // 0001-01-01 is 719162 days before 1970-01-01.
    constexpr int64_t kEpochOffsetMs = 719162LL * 86400000LL;
    return (ms + kEpochOffsetMs) * 10000;
}

int LocalTime::dayOfWeek() const {
    const int64_t days = floorDiv(ms, 86400000);
    // 1970-01-01 was a Thursday.
    return int(((days % 7) + 7 + 4) % 7);
}

LocalTime SystemWallClock::now() {
    using namespace std::chrono;
    const auto t = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalTime::Fields f{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
             int(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000)};
    return LocalTime::fromFields(f);
}

double SteadyRealClock::seconds() {
    using namespace std::chrono;
    // Set by the first call and shared by all instances, so readings are never negative and
    // FramePacer can use a negative m_last for "no frame yet".
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

double FramePacer::waitForNextFrame(const std::function<bool(double seconds)>& idle) {
    if (m_last < 0) m_last = m_clock.seconds();
    const double due = m_last + m_period;
    double now = m_clock.seconds();
    while (now < due) {
        if (!idle || !idle(due - now)) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        now = m_clock.seconds();
    }
    const double dt = now - m_last;
    // The true time is kept, not the capped one: after a 2 s stall the caller gets 0.25 and the
    // other 1.75 s are dropped.
    m_last = now;
    return dt > 0.25 ? 0.25 : dt;
}

}  // namespace eng
