/*
 * Keeps the process's current Java runtime behind a mutex and hands callers a shared owner of it.
 */
#include "java/Runtime.h"

#include <mutex>

namespace java {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Runtime> runtime;
};

Installed& installed() {
    // Never deleted, so it outlives static destructors.
    static auto* state = new Installed;
    return *state;
}

}  // namespace

void Runtime::install(std::shared_ptr<Runtime> runtime) {
    const std::lock_guard lock(installed().mutex);
    // The old runtime dies with the parameter, after the unlock.
    installed().runtime.swap(runtime);
}

std::shared_ptr<Runtime> Runtime::current() {
    const std::lock_guard lock(installed().mutex);
    return installed().runtime;
}

}  // namespace java
