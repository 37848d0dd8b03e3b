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
