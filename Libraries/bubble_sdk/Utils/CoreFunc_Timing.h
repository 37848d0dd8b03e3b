#pragma once

#include <functional>
#include <string>

/// Delays and rate limits that need no node. Main thread only.
namespace CoreFunc {

/// Calls back once after `delay` seconds, unless the scheduler's callbacks for `target` are cancelled first.
void delaySchedule(std::function<void(float)> callback, const void* target, float delay);

/// A rate limiter: true, and the wait starts again, when the key is new or last passed `intervalMs` or more ago.
bool isIntervalTimeFinished(const std::string& key, float intervalMs);

}  // namespace CoreFunc
