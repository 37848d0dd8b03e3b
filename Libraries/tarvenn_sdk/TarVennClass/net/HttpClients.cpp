#include "tarvenn_sdk/TarVennClass/net/HttpClients.h"

#include <httplib.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace TRUtils {
namespace {

std::mutex mutex;
bool answered = false;
/// Registered before any answer was read.
std::vector<void (*)()> early;

}  // namespace

void stopBeforeHttpTeardown(void (*stop)()) {
    // A client's constructor reads its address with a pattern that the library compiles once.
    { const httplib::Client client("http://127.0.0.1"); }
    const std::lock_guard lock(mutex);
    std::atexit(stop);
    if (!answered) early.push_back(stop);
}

void httpAnswered() {
    const std::lock_guard lock(mutex);
    if (answered) return;
    answered = true;
    for (void (*stop)() : early) std::atexit(stop);
    early.clear();
}

}  // namespace TRUtils
