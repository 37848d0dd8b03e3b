/*
 * Keeps one process-wide list of ids in the order they were added. Every access takes the same
 * mutex, and readers get copies, so nothing refers to the list once the lock is released.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"

#include <algorithm>

namespace ad {

AppLovinPoolConfig* AppLovinPoolConfig::getInstance() {
    static AppLovinPoolConfig instance;
    return &instance;
}

void AppLovinPoolConfig::addAppLovinPoolAdId(const std::string& id) {
    const std::lock_guard lock(_mutex);
    if (id.empty() || std::ranges::find(_ids, id) != _ids.end()) return;
    _ids.push_back(id);
}

std::vector<std::string> AppLovinPoolConfig::getAppLovinPoolAdIds() const {
    const std::lock_guard lock(_mutex);
    return _ids;
}

bool AppLovinPoolConfig::hasAppLovinPoolAdIds() const {
    const std::lock_guard lock(_mutex);
    return !_ids.empty();
}

void AppLovinPoolConfig::clear() {
    const std::lock_guard lock(_mutex);
    _ids.clear();
}

std::string AppLovinPoolConfig::getFormattedAdIds() const {
    const std::lock_guard lock(_mutex);
    std::string joined;
    for (const auto& id : _ids) {
        // Empty ids are never stored, so an empty `joined` means the first id: "a" and "b" give
        // "a,b".
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return joined;
}

}  // namespace ad
