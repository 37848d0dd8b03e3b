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

/// A moment in whole seconds as the stores of 32 bits keep it, since earlier versions did: its low 32 bits, so that a
/// moment from 2038-01-19 03:14:08 UTC on is kept wrapped below 0, as those versions wrote it.
int32_t toStoredSeconds(int64_t seconds);
/// The moment that such a stored value stands for. A store holds moments from when they were written, so of the
/// moments with those low 32 bits it is the latest that lies at most a year after `now`. So a stamp written wrapped
/// past 2038, by this version or an earlier one, reads as the moment it was, one before 2038 reads as it always did,
/// and both go on doing so past 2106, as long as the clock was not set back by more than a year since. Set back
/// further, a stamp reads 136 years early, before 1970 until 2106: that, like any stored value that still reads before
/// 1970, is damage, and what it means is the caller's to say. 0 stays 0, which the stores take for none (the moment
/// 2106-02-07 06:28:16 UTC, whose low bits are 0 too, reads so).
int64_t fromStoredSeconds(int32_t stored, int64_t now = WallClock::nowSeconds());
/// A moment kept where 64 bits fit (a JSON number, a database integer), which earlier versions wrote in 32: a value
/// that 32 bits hold reads as `fromStoredSeconds` reads it, a wider one is the moment itself.
int64_t fromWideStoredSeconds(int64_t stored, int64_t now = WallClock::nowSeconds());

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
