#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <utility>
#include <vector>

namespace TarvennSDK {

/// A few worker threads that run queued tasks, the task of greatest priority first (equal priorities in heap order,
/// not in the order they came). Destroying the pool runs every task still queued, then joins the workers.
class ThreadPool {
public:
    explicit ThreadPool(size_t workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    /// The process-wide pool of two workers, made on first use.
    static ThreadPool& shared();

    /// Runs every task still queued, then joins the workers; the destructor does the same. Tasks queued later never
    /// run.
    void shutDown();

    /// Queues `f(args...)`; its result or exception reaches the returned future.
    template <typename F, typename... Args>
    auto submit(int priority, F&& f, Args&&... args) -> std::future<std::invoke_result_t<F, Args...>> {
        using Result = std::invoke_result_t<F, Args...>;
        auto task = std::make_shared<std::packaged_task<Result()>>(
            [f = std::forward<F>(f), ... args = std::forward<Args>(args)]() mutable { return f(args...); });
        std::future<Result> future = task->get_future();
        {
            std::lock_guard lock(_queueMutex);
            _tasks.emplace(priority, [task] { (*task)(); });
        }
        _wakeUp.notify_one();
        return future;
    }

    void workerThreadFunc();

private:
    using Entry = std::pair<int, std::function<void()>>;
    struct ByPriority {
        bool operator()(const Entry& a, const Entry& b) const { return a.first < b.first; }
    };

    std::list<std::thread> _workers;
    std::mutex _queueMutex;
    std::condition_variable _wakeUp;
    std::atomic<bool> _stop{false};
    std::priority_queue<Entry, std::vector<Entry>, ByPriority> _tasks;
};

}  // namespace TarvennSDK
