/*
 * Keeps raw listener pointers by file name and calls them when that file's pictures have moved.
 * Removal empties a list but leaves its entry in the map.
 */
#include "sandove/reader/VUZBatchNodeManager.h"

#include <algorithm>

namespace sandove {

VUZBatchNodeManager* VUZBatchNodeManager::getInstance() {
    static auto* instance = new VUZBatchNodeManager;
    return instance;
}

void VUZBatchNodeManager::addListener(const std::string& fileName, VUZBatchNodeListener* listener) {
    auto& listeners = _listeners[fileName];
    if (!std::ranges::count(listeners, listener)) listeners.push_back(listener);
}

void VUZBatchNodeManager::removeListener(const std::string& fileName, VUZBatchNodeListener* listener) {
    std::erase(_listeners[fileName], listener);
}

void VUZBatchNodeManager::removeListener(VUZBatchNodeListener* listener) {
    for (auto& [fileName, listeners] : _listeners) std::erase(listeners, listener);
}

void VUZBatchNodeManager::dispatchEvent(const std::string& fileName) {
    // One listener may remove another.
    const auto& listeners = _listeners[fileName];
    // The loop runs over a copy, as a callback may change the list. The check against the live
    // list skips a listener removed meanwhile, whose pointer may dangle.
    for (VUZBatchNodeListener* listener : std::vector(listeners)) {
        if (std::ranges::count(listeners, listener)) listener->onListener();
    }
}

}  // namespace sandove
