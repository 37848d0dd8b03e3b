#pragma once

#include <cstdint>
#include <ctime>

namespace base {

/// The date and time of day, since the Unix epoch. It follows the system clock until it is set; from then on it moves
/// only when told to. Safe on any thread.
class WallClock {
public:
    static int64_t nowMs();
    static int64_t nowSeconds();

    /// The calendar fields of a moment, in the local time zone or in UTC.
    static std::tm local(int64_t seconds = nowSeconds());
    static std::tm utc(int64_t seconds = nowSeconds());

    static void setMs(int64_t ms);
    static void setSeconds(int64_t seconds) { setMs(seconds * 1000); }
    /// Stops the clock if it still follows the system, then moves it.
    static void advance(double seconds);
    static void followSystem();
};

/// Time that never runs backwards, for measuring intervals. Like WallClock, it stands still once it has been moved.
class MonotonicClock {
public:
    static int64_t nowUs();
    static int64_t nowMs() { return nowUs() / 1000; }
    static double nowSeconds() { return static_cast<double>(nowUs()) / 1e6; }

    static void advance(double seconds);
    static void followSystem();
};

}  // namespace base
