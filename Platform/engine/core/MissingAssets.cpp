/*
 * Keeps one sorted set of "kind:name" entries for the whole process, reached under a single mutex.
 */
#include "engine/core/MissingAssets.h"

#include <mutex>
#include <set>

#include "base/Log.h"

namespace engine {
namespace {

struct Record {
    std::mutex mutex;
    std::set<std::string> entries;
};

Record& record() {
    static auto* instance = new Record;
    return *instance;
}

}  // namespace

void MissingAssets::report(std::string_view kind, std::string_view name) {
    const std::lock_guard lock(record().mutex);
    // insert tells whether the entry is new, so a gap that recurs is logged once until clear is
    // called.
    if (record().entries.insert(fmt::format("{}:{}", kind, name)).second) base::logInfo("missing {}: {}", kind, name);
}

std::vector<std::string> MissingAssets::list() {
    const std::lock_guard lock(record().mutex);
    return {record().entries.begin(), record().entries.end()};
}

void MissingAssets::clear() {
    const std::lock_guard lock(record().mutex);
    record().entries.clear();
}

}  // namespace engine
