#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "base/Json.h"

/// Which analytics events may be sent and which properties they may carry, from the asset "sdk_event.json", read once;
/// and the base properties that every sent event receives. Main thread only.
class VuzSdkEventConfig {
public:
    using Properties = base::Json::Object;

    /// Whether the name is a key of "activated".
    static bool isSendEvent(const std::string& name);
    /// Removes the keys that the event's "activated" array allows neither for it nor as base properties.
    static void checkBaseEventProperties(const std::string& name, Properties& properties);
    /// Adds the base properties that "base_properties" selects (all when it is empty); the caller's keys win.
    static void addBaseEventProperties(Properties& properties, int index);

    static Properties _makeBaseEventProperties(int index);

private:
    static void _checkInitState();

    static bool _isInitCompleted;
    static std::set<std::string> _baseProperties;
    static std::set<std::string> _activatedEvents;
    static std::unordered_map<std::string, std::set<std::string>> _activatedEventsProperties;
};
