#include "base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace base {
namespace {

/// A system clock that can be stopped at a reading, in microseconds.
template <typename SystemClock>
class SettableClock {
public:
    int64_t now() const {
        const int64_t stopped = _stoppedAt;
        if (stopped != kRunning) return stopped;
        return std::chrono::duration_cast<std::chrono::microseconds>(SystemClock::now().time_since_epoch()).count();
    }
    void stopAt(int64_t us) { _stoppedAt = us; }
    void advance(double seconds) { stopAt(now() + std::llround(seconds * 1e6)); }
    void run() { _stoppedAt = kRunning; }

private:
    static constexpr int64_t kRunning = std::numeric_limits<int64_t>::min();
    std::atomic<int64_t> _stoppedAt = kRunning;
};

constinit SettableClock<std::chrono::system_clock> wall;
constinit SettableClock<std::chrono::steady_clock> monotonic;

/// How far after now a stored stamp may lie: the clock may have been set back since it was written.
constexpr int64_t kStampsAheadOfNow = 366 * 86400;

}  // namespace

int64_t WallClock::nowMs() {
    return wall.now() / 1000;
}

int64_t WallClock::nowSeconds() {
    return nowMs() / 1000;
}

std::tm WallClock::local(int64_t seconds) {
    const std::time_t time = seconds;
    std::tm fields{};
    localtime_r(&time, &fields);
    return fields;
}

std::tm WallClock::utc(int64_t seconds) {
    const std::time_t time = seconds;
    std::tm fields{};
    gmtime_r(&time, &fields);
    return fields;
}

void WallClock::setMs(int64_t ms) {
    wall.stopAt(ms * 1000);
}

void WallClock::advance(double seconds) {
    wall.advance(seconds);
}

void WallClock::followSystem() {
    wall.run();
}

int32_t toStoredSeconds(int64_t seconds) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
}

int64_t fromStoredSeconds(int32_t stored, int64_t now) {
    if (stored == 0) return 0;
    const int64_t latest = now + kStampsAheadOfNow;
    // The distance back from the latest moment to the stored bits, in unsigned arithmetic, which wraps by definition.
    const uint32_t back = static_cast<uint32_t>(static_cast<uint64_t>(latest)) - static_cast<uint32_t>(stored);
    return latest - back;
}

int64_t fromWideStoredSeconds(int64_t stored, int64_t now) {
    if (stored < INT32_MIN || stored > INT32_MAX) return stored;
    return fromStoredSeconds(static_cast<int32_t>(stored), now);
}

int64_t MonotonicClock::nowUs() {
    return monotonic.now();
}

void MonotonicClock::advance(double seconds) {
    monotonic.advance(std::max(seconds, 0.0));
}

void MonotonicClock::followSystem() {
    monotonic.run();
}

}  // namespace base
