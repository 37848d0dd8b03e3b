#pragma once

#include <functional>

/// Passing game time with no director: these step the scheduler and drain the autorelease pool.
namespace support {

inline constexpr float kFrame = 1.0f / 60;

/// One step. Both clocks move with it, and from then on only with the steps.
void step(float dt = kFrame);

/// Steps until that much game time has passed, without sleeping.
void runFor(double seconds, float dt = kFrame);

/// Waits for work on other threads: takes steps of no game time until `done` holds. False when it still does not after
/// that many real seconds.
[[nodiscard]] bool waitUntil(const std::function<bool()>& done, double timeoutSeconds = 30);

}  // namespace support
