#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Value.h"

namespace engine {

/// Named notifications that carry a Value, with observers kept per target. Their names are apart from those of custom
/// events. Main thread only.
class NotificationCenter {
public:
    using Observer = std::function<void(const Value& payload)>;

    static NotificationCenter* getInstance();

    /// A target observes a name once; adding again changes nothing.
    void addObserver(const void* target, std::string_view name, Observer observer);
    void removeObserver(const void* target, std::string_view name);
    void removeAllObservers(const void* target);

    void postNotification(std::string_view name, Value payload = {});

private:
    EventDispatcher _dispatcher;
    std::map<const void*, std::map<std::string, ListenerId, std::less<>>> _observers;
};

}  // namespace engine
