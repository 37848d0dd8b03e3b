#include "engine/core/TaskPool.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Scheduler.h"

namespace engine {

/// A queue and its thread, which starts with the first task and lives to the end of the process.
class TaskPool::Worker {
public:
    void enqueue(std::function<void()> task, std::function<void()> completion) {
        const std::lock_guard lock(_mutex);
        _jobs.push_back({std::move(task), std::move(completion)});
        ++_unfinished;
        if (!std::exchange(_started, true)) std::thread(&Worker::_run, this).detach();
        _changed.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [this] { return _unfinished == 0; });
    }

private:
    struct Job {
        std::function<void()> task;
        std::function<void()> completion;
    };

    void _run() {
        for (std::unique_lock lock(_mutex);;) {
            _changed.wait(lock, [this] { return !_jobs.empty(); });
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            if (job.task) std::exchange(job.task, nullptr)();
            // Moved along whole, so that what it has captured dies on the main thread.
            Scheduler::getInstance()->post(std::move(job.completion));
            lock.lock();
            --_unfinished;
            _changed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    size_t _unfinished = 0;
    bool _started = false;
};

namespace {

void finishAtExit() {
    TaskPool::getInstance()->finishPendingWork();
}

}  // namespace

TaskPool::TaskPool() {
    for (auto& worker : _workers) worker = std::make_unique<Worker>();
    std::atexit(finishAtExit);
}

TaskPool::~TaskPool() = default;

TaskPool* TaskPool::getInstance() {
    static auto* instance = new TaskPool;
    return instance;
}

void TaskPool::enqueue(Queue queue, std::function<void()> task, std::function<void()> completion) {
    _workers[static_cast<size_t>(queue)]->enqueue(std::move(task), std::move(completion));
}

void TaskPool::waitUntilIdle(Queue queue) {
    _workers[static_cast<size_t>(queue)]->waitUntilIdle();
}

void TaskPool::finishBeforeTeardown() {
    getInstance();
    std::atexit(finishAtExit);
}

void TaskPool::finishPendingWork() {
    // In this order, because a task of the general queue may ask for a flush.
    waitUntilIdle(Queue::Other);
    waitUntilIdle(Queue::Io);
}

}  // namespace engine
