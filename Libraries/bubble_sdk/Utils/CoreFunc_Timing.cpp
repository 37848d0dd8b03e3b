/*
 * Wraps the engine's scheduler and a keyed rate limiter in plain functions.
 */
#include "bubble_sdk/Utils/CoreFunc_Timing.h"

#include "base/RateLimit.h"
#include "engine/core/Scheduler.h"

namespace CoreFunc {
namespace {

constexpr int kDelayKeyCount = 10001;

}  // namespace

void delaySchedule(std::function<void(float)> callback, const void* target, float delay) {
    static int key = 0;
    // Keys run from 1 to 10001 and then start again at 1, so successive delays on one target get
    // different keys.
    key = key % kDelayKeyCount + 1;
    engine::Scheduler::getInstance()->scheduleOnce(target, std::to_string(key), std::move(callback), delay);
}

bool isIntervalTimeFinished(const std::string& key, float intervalMs) {
    return base::passRateLimit(key, intervalMs);
}

}  // namespace CoreFunc
