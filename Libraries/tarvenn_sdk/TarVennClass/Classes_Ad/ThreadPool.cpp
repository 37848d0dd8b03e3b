/*
 * Runs queued tasks on a fixed set of threads. Each worker sleeps until there is work or a stop,
 * takes the top entry under the queue mutex and runs it with the mutex released, so that a task
 * may itself queue others.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ThreadPool.h"

#include <exception>
#include <iostream>

namespace TarvennSDK {

namespace {
constexpr size_t kSharedWorkers = 2;
}

ThreadPool::ThreadPool(size_t workers) {
    for (size_t i = 0; i < workers; ++i) _workers.emplace_back([this] { workerThreadFunc(); });
}

ThreadPool::~ThreadPool() {
    shutDown();
}

void ThreadPool::shutDown() {
    {
        std::lock_guard lock(_queueMutex);
        // Set under the mutex, so that a worker between testing its wait condition and falling
        // asleep cannot miss the wake-up and leave the join below waiting forever.
        _stop = true;
    }
    _wakeUp.notify_all();
    for (std::thread& worker : _workers) {
        if (worker.joinable()) worker.join();
    }
}

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(kSharedWorkers);
    return pool;
}

void ThreadPool::workerThreadFunc() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(_queueMutex);
            _wakeUp.wait(lock, [this] { return _stop || !_tasks.empty(); });
            // Queued work still runs after the stop.
            if (_stop && _tasks.empty()) return;
            entry = _tasks.top();
            _tasks.pop();
        }
        try {
            entry.second();
        } catch (const std::exception& failure) {
            std::cerr << "Task threw an exception: " << failure.what() << std::endl;
        } catch (...) {
            std::cerr << "Task threw an unknown exception." << std::endl;
        }
    }
}

}  // namespace TarvennSDK
