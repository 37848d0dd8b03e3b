/*
 * Keeps one listener per target and name, and passes payloads through a dispatcher as userData.
 * The ids are grouped by target, so that all of a target's observers can be dropped at once.
 */
#include "engine/core/NotificationCenter.h"

namespace engine {

NotificationCenter* NotificationCenter::getInstance() {
    static auto* instance = new NotificationCenter;
    return instance;
}

void NotificationCenter::addObserver(const void* target, std::string_view name, Observer observer) {
    if (!observer) return;
    // A new entry starts at 0, no listener; a nonzero id means the target already observes this
    // name, and the first observer stays.
    ListenerId& id = _observers[target][std::string(name)];
    if (id != 0) return;
    id = _dispatcher.addListener(name, [observer = std::move(observer)](CustomEvent& event) {
        observer(*static_cast<const Value*>(event.userData));
    });
}

void NotificationCenter::removeObserver(const void* target, std::string_view name) {
    const auto names = _observers.find(target);
    if (names == _observers.end()) return;
    const auto observer = names->second.extract(std::string(name));
    if (names->second.empty()) _observers.erase(names);
    if (observer) _dispatcher.removeListener(observer.mapped());
}

void NotificationCenter::removeAllObservers(const void* target) {
    if (const auto names = _observers.extract(target)) {
        for (const auto& [name, id] : names.mapped()) _dispatcher.removeListener(id);
    }
}

void NotificationCenter::postNotification(std::string_view name, Value payload) {
    // Dispatch delivers before it returns, so the address of the local payload stays valid for the
    // observers.
    _dispatcher.dispatch(name, &payload);
}

}  // namespace engine
