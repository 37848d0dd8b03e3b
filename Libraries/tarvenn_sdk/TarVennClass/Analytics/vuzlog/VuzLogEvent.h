#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <rapidjson/document.h>

#include "base/Json.h"

namespace vuzlog {

/// One event of the cloud log: an id that orders events and a JSON object. Immutable once built, so any thread may
/// read it; shared by the queue, the lists in transit and the request. Stored as its id, "|" and its compact JSON.
class VuzLogEvent {
public:
    using Properties = base::Json::Object;

    /// Fills the values that named events carry and restores the counter. Once, before the first event.
    static void initInSingleThread();

    /// A named event: "event_name", the properties, then the creation time, id and the install's values.
    static std::shared_ptr<VuzLogEvent> makeEvent(const std::string& name);
    static std::shared_ptr<VuzLogEvent> makeEvent(const std::string& name,
                                                  const std::map<std::string, std::string>& properties);
    /// An analytics event: "event_name", "vuz_idx", then every property as a string.
    static std::shared_ptr<VuzLogEvent> makeEventFromFirebase(const std::string& name, const Properties& properties);
    /// Keeps the stored id; a JSON part that does not parse leaves a null document.
    static std::shared_ptr<VuzLogEvent> makeEventFromString(const std::string& text);
    /// The text before the first "|" and after it; both the whole text when there is none.
    static void splitString(const std::string& text, std::string& id, std::string& json);

    /// Takes the document over and appends a named event's fixed members.
    explicit VuzLogEvent(rapidjson::Document&& document);
    VuzLogEvent(const std::string& name, const Properties& properties);
    /// An empty document under a given id; takes no id.
    explicit VuzLogEvent(uint32_t id);

    uint32_t id() const { return _id; }
    const rapidjson::Document& document() const { return _document; }
    std::string toString() const;

    bool operator<(const VuzLogEvent& other) const { return _id < other._id; }
    bool operator>(const VuzLogEvent& other) const { return _id > other._id; }

    static void _changeJson11ToRapidjson(const Properties& properties, rapidjson::Document& document);

private:
    /// The next id, stored at once. The caller holds _counterMutex.
    static uint32_t _nextId();

    uint32_t _id = 0;
    rapidjson::Document _document;

    static uint32_t counter;
    static std::mutex _counterMutex;
    static std::string _userId;
    static std::string _appver;
    static std::string _userGroup;
    static std::string _packageName;
    static std::string _platform;
};

using EventPtr = std::shared_ptr<VuzLogEvent>;
/// Oldest first, by id, wherever order matters.
using EventList = std::list<EventPtr>;

/// Compact JSON, up to its first NUL.
std::string stringifyRapidJsonDoc(const rapidjson::Value& document);

}  // namespace vuzlog
