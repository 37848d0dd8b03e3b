#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"

namespace vuzlog {

namespace {

bool byId(const EventPtr& a, const EventPtr& b) {
    return a->id() < b->id();
}

}  // namespace

void VuzEventQueue::addEvent(EventPtr event) {
    const std::lock_guard lock(_mutex);
    _events.push_back(std::move(event));
    _countLocked();
}

void VuzEventQueue::addEvent(EventList& events) {
    events.sort(byId);  // std::list::sort and merge are stable
    const std::lock_guard lock(_mutex);
    // A stored copy of a queued event would be sent twice.
    std::set<uint32_t> queued;
    for (const EventPtr& event : _events) queued.insert(event->id());
    events.remove_if([&](const EventPtr& event) { return !queued.insert(event->id()).second; });
    _events.sort(byId);
    _events.merge(events, byId);
    _countLocked();
}

void VuzEventQueue::addEventsInFront(EventList events) {
    const std::lock_guard lock(_mutex);
    _events.splice(_events.begin(), events);
    _countLocked();
}

void VuzEventQueue::clearEvents(const std::set<uint32_t>& ids) {
    const std::lock_guard lock(_mutex);
    _events.remove_if([&](const EventPtr& event) { return ids.contains(event->id()); });
    _countLocked();
}

void VuzEventQueue::clearAll() {
    const std::lock_guard lock(_mutex);
    _events.clear();
    _countLocked();
}

std::unique_ptr<EventList> VuzEventQueue::exportAllEvents() {
    auto events = std::make_unique<EventList>();
    const std::lock_guard lock(_mutex);
    events->swap(_events);
    _countLocked();
    return events;
}

EventList VuzEventQueue::getNowEventList() const {
    const std::lock_guard lock(_mutex);
    return _events;
}

}  // namespace vuzlog
