/*
 * Holds back repeats of a key by the time of its last pass, kept in a map for the rest of the run.
 */
#include "base/RateLimit.h"

#include <map>

#include "base/Clock.h"

namespace base {

bool passRateLimit(const std::string& key, float intervalMs) {
    static std::map<std::string, int64_t> lastPasses;
    const int64_t now = MonotonicClock::nowMs();
    const auto [lastPass, isNew] = lastPasses.try_emplace(key, now);
    if (!isNew && static_cast<float>(now - lastPass->second) < intervalMs) return false;
    // A refused call never gets here, so asking repeatedly does not lengthen the wait.
    lastPass->second = now;
    return true;
}

}  // namespace base
