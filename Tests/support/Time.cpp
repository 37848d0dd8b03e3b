/*
 * Moves game time by hand: a step advances both clocks first, so that the scheduler's callbacks
 * already see the new time, and drains the autorelease pool last.
 */
#include "support/Time.h"

#include <cmath>
#include <thread>

#include "base/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace support {

void step(float dt) {
    if (dt > 0) {
        base::WallClock::advance(dt);
        base::MonotonicClock::advance(dt);
    }
    engine::Scheduler::getInstance()->update(dt);
    engine::drainAutoreleasePool();
}

void runFor(double seconds, float dt) {
    // The allowance keeps rounding from adding a step.
    for (double steps = std::ceil(seconds / dt - 1e-3); steps > 0; --steps) step(dt);
}

bool waitUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + realTime(timeoutSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step(0);
    }
    return true;
}

}  // namespace support
