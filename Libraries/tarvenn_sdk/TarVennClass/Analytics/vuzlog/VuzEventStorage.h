#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"

namespace kvstore {
class Store;
}

namespace vuzlog {

class VuzEventQueue;

/// The unsent events of the cloud log, kept across launches: the newest 400 stored texts under "VuzGoogleLogEventsV2"
/// of the store "vuz.tarvenn.log", oldest first, each id at most once. An event leaves the store only when an upload
/// that carried it has ended, so that a send that never comes back loses nothing. Writes and reads run on the task
/// pool, one at a time in the order given, with results on the main thread; the pause steps run on the caller's
/// thread. One lock keeps every read-change-write of the list whole.
class VuzEventStorage {
public:
    static constexpr size_t kMaxStoredEvents = 400;

    static void initInSingleThread();

    /// Appends the events off the main thread, skipping ids that are stored already.
    static void persist(std::unique_ptr<EventList> events);
    /// Removes these events off the main thread.
    static void removeEvents(std::shared_ptr<const std::set<uint32_t>> ids);
    /// At pause, at once: stores the queued events, then puts the older stored ones in front of them in the queue.
    /// The store keeps its copies until an acknowledgement folds them back and removes them.
    static void onPausePersistAndRead(VuzEventQueue& queue);
    /// Reads the store off the main thread; the callback gets the events, oldest first, on the main thread. They stay
    /// stored until removeEvents.
    static void readFromFile(std::function<void(std::unique_ptr<EventList>)> callback);

    static void _persist(const EventList& events);
    static void _removeEvents(const std::set<uint32_t>& ids);
    static std::unique_ptr<EventList> _readFile();
    static void _discardOldEvents(std::vector<std::string>& entries);
    static void _parseEventStringToList(const std::vector<std::string>& entries, EventList& events);

private:
    static std::vector<std::string> _readLocked();
    static std::shared_ptr<kvstore::Store> _mmkv;
};

}  // namespace vuzlog
