#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace TRHotUpdate {

/// Observers that are called in the order they were appended, with no lock held. One that is appended during a call
/// waits for the next. Safe on any thread.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(const Args&...)>;

    void append(Callback callback) {
        const std::lock_guard lock(_mutex);
        if (callback) _callbacks.push_back(std::make_shared<Callback>(std::move(callback)));
    }

    void operator()(const Args&... args) const {
        std::unique_lock lock(_mutex);
        const auto callbacks = _callbacks;
        lock.unlock();
        for (const auto& callback : callbacks) (*callback)(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::shared_ptr<Callback>> _callbacks;
};

}  // namespace TRHotUpdate
