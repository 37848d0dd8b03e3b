#pragma once

#include <chrono>
#include <functional>

#include "base/Sanitizers.h"

/// Passing game time with no director: these step the scheduler and drain the autorelease pool.
namespace support {

inline constexpr float kFrame = 1.0f / 60;

/// How many times slower the checkers make a program, or 1 without them. Every wait of the tests in real time grows by
/// it, as the game time that they give a play does: a wait for work on other threads, a process or the network, and
/// the grace in which something must not happen alike.
#if defined(BUBBLE_THREAD_SANITIZER)
inline constexpr int kCheckerSlowdown = 8;
#elif defined(BUBBLE_ADDRESS_SANITIZER)
inline constexpr int kCheckerSlowdown = 4;
#else
inline constexpr int kCheckerSlowdown = 1;
#endif

/// A wait in real time that takes `seconds` without the checkers, in this build.
constexpr std::chrono::duration<double> realTime(double seconds) {
    return std::chrono::duration<double>(seconds * kCheckerSlowdown);
}

/// One step. Both clocks move with it, and from then on only with the steps.
void step(float dt = kFrame);

/// Steps until that much game time has passed, without sleeping.
void runFor(double seconds, float dt = kFrame);

/// Waits for work on other threads: takes steps of no game time until `done` holds. False when it still does not after
/// that many real seconds, as `realTime` gives them in this build.
[[nodiscard]] bool waitUntil(const std::function<bool()>& done, double timeoutSeconds = 30);

}  // namespace support
