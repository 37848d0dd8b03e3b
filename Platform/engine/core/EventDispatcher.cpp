/*
 * Keeps named lists of listeners and calls them in order of priority and owner when an event of
 * that name is sent. Each list stays in order of id, and a second index leads from an id to its
 * list, so removal needs no name. Dispatch works on a sorted snapshot of shared entries, so
 * listeners may add or remove others, or themselves, while an event is under way.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <memory_resource>

namespace engine {

struct EventDispatcher::Entry {
    ListenerId id;
    Listener listener;
    int priority;
    const ListenerOwner* owner;
    bool removed = false;

    bool isListening() const { return !removed && (!owner || owner->isListening()); }

    // Lower priorities hear first. At equal priority, entries with an owner precede those without,
    // and two different owners decide between themselves: -1 comes before an owned entry (always
    // 0), which comes before a plain 0.
    bool hearsBefore(const Entry& other) const {
        if (priority != other.priority) return priority < other.priority;
        if (!owner || !other.owner) return owner && !other.owner;
        return owner != other.owner && owner->hearsBefore(*other.owner);
    }
};

EventDispatcher* EventDispatcher::getInstance() {
    static auto* instance = new EventDispatcher;
    return instance;
}

ListenerId EventDispatcher::addListener(std::string_view name, Listener listener, int priority) {
    return _add(name, std::move(listener), priority, nullptr);
}

ListenerId EventDispatcher::addListener(std::string_view name, Listener listener, const ListenerOwner& owner) {
    return _add(name, std::move(listener), 0, &owner);
}

ListenerId EventDispatcher::_add(std::string_view name, Listener listener, int priority, const ListenerOwner* owner) {
    if (!listener) return 0;
    Entries& entries = _byName[std::string(name)];
    entries.push_back(std::make_shared<Entry>(Entry{++_lastId, std::move(listener), priority, owner}));
    // This pointer is why a list stays in _byName even after its last listener has gone.
    _listOf[_lastId] = &entries;
    return _lastId;
}

void EventDispatcher::removeListener(ListenerId id) {
    const auto list = _listOf.extract(id);
    if (!list) return;
    Entries& entries = *list.mapped();
    // Ids only grow and are appended, so the list is sorted by id and can be searched by halves.
    const auto at = std::ranges::lower_bound(entries, id, {}, [](const auto& entry) { return entry->id; });
    // Held until the list is in order again: what the listener has captured may remove others as it dies.
    const std::shared_ptr<Entry> entry = *at;
    entry->removed = true;
    entries.erase(at);
}

void EventDispatcher::removeListeners(std::string_view name) {
    const auto list = _byName.find(name);
    if (list == _byName.end()) return;
    // Walks a copy, because each removal erases from the list itself.
    for (const auto& entry : Entries(list->second)) removeListener(entry->id);
}

void EventDispatcher::dispatch(std::string_view name, void* userData) {
    const auto list = _byName.find(name);
    if (list == _byName.end()) return;
    // On the stack while the audience is small, since some events are sent every frame.
    std::array<std::byte, 512> room;
    std::pmr::monotonic_buffer_resource memory(room.data(), room.size());
    std::pmr::vector<std::shared_ptr<Entry>> audience(&memory);
    audience.reserve(list->second.size());
    std::ranges::copy_if(list->second, std::back_inserter(audience), &Entry::isListening);
    const auto order = [](const auto& a, const auto& b) { return a->hearsBefore(*b); };
    // Stable, so equal listeners hear in the order they were added. Checking first spares the sort
    // when the order already holds.
    if (!std::ranges::is_sorted(audience, order)) std::ranges::stable_sort(audience, order);

    CustomEvent event{list->first, userData};
    for (const auto& entry : audience) {
        // Asked again just before each call, since an earlier listener may have removed this one
        // or silenced its owner.
        if (!event.stopped && entry->isListening()) entry->listener(event);
    }
}

}  // namespace engine
