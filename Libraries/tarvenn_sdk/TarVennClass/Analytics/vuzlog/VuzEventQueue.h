#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"

namespace vuzlog {

/// The cloud log's events in memory, oldest first, until an upload has been acknowledged or they move to the store.
/// Safe on any thread.
class VuzEventQueue {
public:
    void addEvent(EventPtr event);
    /// Merges the events in by id, leaving out those whose id is queued already. `events` ends empty.
    void addEvent(EventList& events);
    /// Puts the events, in their order, in front of the queued ones.
    void addEventsInFront(EventList events);
    /// Removes every event with one of these ids, copies included.
    void clearEvents(const std::set<uint32_t>& ids);
    void clearAll();
    int size() const { return _size.load(); }
    /// Everything queued, leaving the queue empty.
    std::unique_ptr<EventList> exportAllEvents();
    /// A copy of the queue as it stands, for sending.
    EventList getNowEventList() const;

private:
    void _countLocked() { _size = static_cast<int>(_events.size()); }

    EventList _events;
    std::atomic<int> _size{0};
    mutable std::mutex _mutex;
};

}  // namespace vuzlog
