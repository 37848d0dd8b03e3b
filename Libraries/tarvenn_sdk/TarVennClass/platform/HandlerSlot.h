#pragma once

#include <functional>
#include <mutex>
#include <utility>

/// Holds the handler that waits for an answer of the Java side. Requests and answers come from different threads.
/// Handlers run outside the lock, so one may make the next request.
template <class... Args>
class HandlerSlot {
public:
    using Handler = std::function<void(Args...)>;

    /// Replaces the stored handler, which is dropped without being called.
    void store(Handler handler) { _exchange(std::move(handler)); }

    /// Empties the slot and calls the handler that it held.
    void deliverOnce(Args... args) {
        if (const Handler handler = _exchange({})) handler(args...);
    }

    /// Calls the handler and keeps it for later answers.
    void deliver(Args... args) {
        std::unique_lock lock(_mutex);
        const Handler handler = _handler;
        lock.unlock();
        if (handler) handler(args...);
    }

private:
    Handler _exchange(Handler handler) {
        const std::lock_guard lock(_mutex);
        return std::exchange(_handler, std::move(handler));
    }

    std::mutex _mutex;
    Handler _handler;
};
