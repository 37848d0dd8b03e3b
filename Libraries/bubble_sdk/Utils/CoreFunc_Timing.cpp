#include "bubble_sdk/Utils/CoreFunc_Timing.h"

#include <map>

#include "base/Clock.h"
#include "engine/core/Scheduler.h"

namespace CoreFunc {
namespace {

constexpr int kDelayKeyCount = 10001;

/// When each key last passed, in milliseconds of the monotonic clock.
std::map<std::string, int64_t> LastTimeMap;

}  // namespace

void delaySchedule(std::function<void(float)> callback, const void* target, float delay) {
    static int key = 0;
    key = key % kDelayKeyCount + 1;
    engine::Scheduler::getInstance()->scheduleOnce(target, std::to_string(key), std::move(callback), delay);
}

bool isIntervalTimeFinished(const std::string& key, float intervalMs) {
    const int64_t now = base::MonotonicClock::nowMs();
    const auto [lastPass, isNew] = LastTimeMap.try_emplace(key, now);
    if (!isNew && static_cast<float>(now - lastPass->second) < intervalMs) return false;
    lastPass->second = now;
    return true;
}

}  // namespace CoreFunc
