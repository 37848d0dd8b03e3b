#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// A named notice. What `userData` points at is agreed per name, and lives only as long as the dispatch.
struct CustomEvent {
    std::string_view name;
    void* userData = nullptr;
    bool stopped = false;

    void stopPropagation() { stopped = true; }
};

/// Something that listeners can be bound to, such as a node: it decides whether they hear events now, and in what
/// order.
class ListenerOwner {
public:
    virtual bool isListening() const = 0;
    /// A strict weak order among owners that are listening.
    virtual bool hearsBefore(const ListenerOwner& other) const = 0;

protected:
    ~ListenerOwner() = default;
};

/// 0 is no listener.
using ListenerId = uint64_t;

/// Delivers custom events at once. Listeners of negative priority come first, then those bound to owners, then the
/// rest; ties go in the order of adding. A listener may dispatch, add and remove: one that is added does not hear the
/// event under way, nor does one that is removed. Main thread only.
class EventDispatcher {
public:
    using Listener = std::function<void(CustomEvent&)>;

    static EventDispatcher* getInstance();

    ListenerId addListener(std::string_view name, Listener listener, int priority = 1);
    /// The owner removes the listener before it dies.
    ListenerId addListener(std::string_view name, Listener listener, const ListenerOwner& owner);
    void removeListener(ListenerId id);
    void removeListeners(std::string_view name);

    void dispatch(std::string_view name, void* userData = nullptr);

private:
    struct Entry;
    using Entries = std::vector<std::shared_ptr<Entry>>;

    ListenerId _add(std::string_view name, Listener listener, int priority, const ListenerOwner* owner);

    std::map<std::string, Entries, std::less<>> _byName;
    std::unordered_map<ListenerId, Entries*> _listOf;
    ListenerId _lastId = 0;
};

/// Listens for as long as it lives.
class ScopedListener {
public:
    ScopedListener() = default;
    explicit ScopedListener(ListenerId id) : _id(id) {}
    ScopedListener(std::string_view name, EventDispatcher::Listener listener, int priority = 1)
        : _id(EventDispatcher::getInstance()->addListener(name, std::move(listener), priority)) {}
    ScopedListener(ScopedListener&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    ScopedListener& operator=(ScopedListener other) noexcept {
        std::swap(_id, other._id);
        return *this;
    }
    ~ScopedListener() { reset(); }

    void reset() {
        if (_id) EventDispatcher::getInstance()->removeListener(std::exchange(_id, 0));
    }
    explicit operator bool() const { return _id != 0; }

private:
    ListenerId _id = 0;
};

}  // namespace engine
