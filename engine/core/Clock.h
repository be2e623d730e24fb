#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A wall-clock moment in the device's local time zone, counted in milliseconds
// since 1970-01-01 00:00 local (civil time, no zone attached).
struct LocalTime {
    int64_t ms = 0;

    struct Fields {
        int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    };

    static LocalTime fromFields(const Fields& f);
    Fields fields() const;
    // "yyyy-MM-dd HH:mm:ss"
    std::string format() const;
    // Reads "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss" or an ISO "yyyy-MM-ddTHH:mm:ss[.fff]"
    // (a trailing zone designator is ignored: the text is taken as local time).
    [[nodiscard]] static std::optional<LocalTime> parse(std::string_view text);
    // 100-nanosecond ticks since 0001-01-01 00:00 local.
    int64_t ticks() const;
    double secondsSince(LocalTime earlier) const { return double(ms - earlier.ms) / 1000.0; }
    LocalTime plusSeconds(double s) const { return {ms + int64_t(s * 1000.0)}; }
    int dayOfWeek() const;  // 0 Sunday .. 6 Saturday

    friend bool operator==(LocalTime a, LocalTime b) { return a.ms == b.ms; }
    friend auto operator<=>(LocalTime a, LocalTime b) { return a.ms <=> b.ms; }
};

// The device's local wall clock. The engine reads the system clock; tests install a manual one.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual LocalTime now() = 0;
};

class SystemWallClock final : public WallClock {
public:
    LocalTime now() override;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(LocalTime start = LocalTime::fromFields({2026, 1, 1, 12, 0, 0, 0})) : m_now(start) {}
    LocalTime now() override { return m_now; }
    void set(LocalTime t) { m_now = t; }
    void advanceSeconds(double s) { m_now = m_now.plusSeconds(s); }

private:
    LocalTime m_now;
};

// Frame clocks. Scaled time follows timeScale; unscaled time is real time.
struct FrameTime {
    double time = 0;               // scaled seconds since start, at the start of this frame
    double unscaledTime = 0;       // real seconds since start
    double deltaTime = 0;          // scaled duration of this frame
    double unscaledDeltaTime = 0;  // real duration of this frame
    double timeScale = 1;
    uint64_t frameCount = 0;
};

// Monotonic real time for the frame loop; a manual one in tests.
class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double seconds() = 0;
};

class SteadyRealClock final : public RealClock {
public:
    double seconds() override;
};

// Paces a real-time frame loop: waits out the rest of the frame and tells how
// long the frame really took (capped, so a stall does not make one huge step).
class FramePacer {
public:
    explicit FramePacer(double framesPerSecond = 60.0) : m_period(1.0 / framesPerSecond) {}
    // Waits until the next frame is due; the time since the last one (at most
    // 0.25 s). `idle`, when given, is handed the time left instead of a sleep,
    // again until the frame is due; it gives false when it has nothing to do,
    // and the rest is slept.
    double waitForNextFrame(const std::function<bool(double seconds)>& idle = {});

private:
    SteadyRealClock m_clock;
    double m_period;
    double m_last = -1;
};

}  // namespace eng
