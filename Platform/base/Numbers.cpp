#include "base/Numbers.h"

#include <mutex>
#include <set>
#include <string>

namespace base::detail {

bool isFirstStop(std::string_view what) {
    static std::mutex mutex;
    // One entry a count's name, and the names are the code's own or those of the configured placements and events.
    static std::set<std::string, std::less<>> stopped;
    const std::lock_guard lock(mutex);
    if (stopped.contains(what)) return false;
    stopped.emplace(what);
    return true;
}

}  // namespace base::detail
