#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// A thread that runs tasks one at a time, in the order given. Safe on any thread.
class AsyncWorker {
public:
    AsyncWorker() : _thread(&AsyncWorker::run, this) {}
    ~AsyncWorker() { cancelPendingTasks(); }

    void submitTask(std::function<void()> task);
    /// Whether a task is queued or running.
    bool isBusy() const { return _busy; }

    /// Drops the queued tasks and waits for the running one. Nothing runs afterwards.
    void cancelPendingTasks();
    /// The same, but gives up waiting after a while; the worker must then not be destroyed. Returns whether it ended.
    bool cancelPendingTasksWithin(std::chrono::milliseconds patience);

private:
    void run();
    void _requestStop();

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::function<void()>> _tasks;
    bool _stop = false;
    std::atomic<bool> _busy = false;
    /// Last, so that it starts with the rest in place.
    std::thread _thread;
};
