#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventStorage.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/TaskPool.h"
#include "kvstore/Store.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"

namespace vuzlog {

namespace {

constexpr const char* kEventsKey = "VuzGoogleLogEventsV2";

/// Held around every read-change-write of the stored list, on the task pool and at pause alike.
std::mutex storeMutex;

uint32_t storedId(const std::string& entry) {
    return static_cast<uint32_t>(std::strtoul(entry.c_str(), nullptr, 10));
}

std::set<uint32_t> idsOf(const std::vector<std::string>& entries) {
    std::set<uint32_t> ids;
    for (const std::string& entry : entries) ids.insert(storedId(entry));
    return ids;
}

/// Appends the events whose ids are not stored yet; returns how many went in.
size_t appendNew(std::vector<std::string>& entries, const EventList& events) {
    std::set<uint32_t> stored = idsOf(entries);
    size_t added = 0;
    for (const EventPtr& event : events) {
        if (!stored.insert(event->id()).second) continue;
        entries.push_back(event->toString());
        ++added;
    }
    return added;
}

}  // namespace

std::shared_ptr<kvstore::Store> VuzEventStorage::_mmkv;

void VuzEventStorage::initInSingleThread() {
    _mmkv = logStore();
}

std::vector<std::string> VuzEventStorage::_readLocked() {
    return _mmkv->getStringList(kEventsKey).value_or(std::vector<std::string>{});
}

void VuzEventStorage::_discardOldEvents(std::vector<std::string>& entries) {
    if (entries.size() > kMaxStoredEvents) entries.erase(entries.begin(), entries.end() - kMaxStoredEvents);
}

void VuzEventStorage::_parseEventStringToList(const std::vector<std::string>& entries, EventList& events) {
    for (const std::string& entry : entries) events.push_back(VuzLogEvent::makeEventFromString(entry));
}

void VuzEventStorage::persist(std::unique_ptr<EventList> events) {
    if (!events || events->empty()) return;
    std::shared_ptr<const EventList> list = std::move(events);
    engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Other, [list] { _persist(*list); });
}

void VuzEventStorage::_persist(const EventList& events) {
    const std::lock_guard lock(storeMutex);
    std::vector<std::string> entries = _readLocked();
    // A copy that a pause flush stored is not stored again when its request fails.
    if (appendNew(entries, events) == 0) return;
    _discardOldEvents(entries);
    _mmkv->setStringList(kEventsKey, entries);
}

void VuzEventStorage::removeEvents(std::shared_ptr<const std::set<uint32_t>> ids) {
    engine::TaskPool::getInstance()->enqueue(engine::TaskPool::Queue::Other, [ids] { _removeEvents(*ids); });
}

void VuzEventStorage::_removeEvents(const std::set<uint32_t>& ids) {
    const std::lock_guard lock(storeMutex);
    std::vector<std::string> entries = _readLocked();
    const size_t removed =
        std::erase_if(entries, [&](const std::string& entry) { return ids.contains(storedId(entry)); });
    if (removed == 0) return;
    if (entries.empty()) {
        _mmkv->remove(kEventsKey);
    } else {
        _mmkv->setStringList(kEventsKey, entries);
    }
}

void VuzEventStorage::onPausePersistAndRead(VuzEventQueue& queue) {
    const EventList live = queue.getNowEventList();
    EventList older;
    {
        const std::lock_guard lock(storeMutex);
        std::vector<std::string> entries = _readLocked();
        const size_t added = appendNew(entries, live);
        _discardOldEvents(entries);
        _mmkv->setStringList(kEventsKey, entries);

        std::set<uint32_t> queued;
        for (const EventPtr& event : live) queued.insert(event->id());
        const size_t front = entries.size() > added ? entries.size() - added : 0;
        for (size_t i = 0; i < front; ++i) {
            // An entry that is a stored copy of a queued event is not read back a second time.
            if (!queued.contains(storedId(entries[i]))) older.push_back(VuzLogEvent::makeEventFromString(entries[i]));
        }
    }
    queue.addEventsInFront(std::move(older));
}

void VuzEventStorage::readFromFile(std::function<void(std::unique_ptr<EventList>)> callback) {
    auto result = std::make_shared<std::unique_ptr<EventList>>();
    engine::TaskPool::getInstance()->enqueue(
        engine::TaskPool::Queue::Other, [result] { *result = _readFile(); },
        [result, callback = std::move(callback)] { callback(std::move(*result)); });
}

std::unique_ptr<EventList> VuzEventStorage::_readFile() {
    auto events = std::make_unique<EventList>();
    const std::lock_guard lock(storeMutex);
    _parseEventStringToList(_readLocked(), *events);
    return events;
}

}  // namespace vuzlog
