/*
 * Collects end listeners under a mutex and calls them in the order they were added.
 */
#include "base/ProgramEnd.h"

#include <mutex>
#include <vector>

namespace base {
namespace {

struct Listeners {
    std::mutex mutex;
    std::vector<EndListener> all;
};

Listeners& listeners() {
    // Never deleted, so the list can still be used while static objects are being destroyed.
    static auto* instance = new Listeners;
    return *instance;
}

}  // namespace

void addEndListener(EndListener listener) {
    Listeners& each = listeners();
    const std::lock_guard lock(each.mutex);
    each.all.push_back(std::move(listener));
}

void reportProgramEnd(std::optional<std::string_view> stopLine) {
    std::vector<EndListener> told;
    {
        Listeners& each = listeners();
        const std::lock_guard lock(each.mutex);
        told = std::move(each.all);
    }
    // The mutex is released by now, so a listener that adds another does not deadlock.
    for (const EndListener& listener : told) listener(stopLine);
}

}  // namespace base
