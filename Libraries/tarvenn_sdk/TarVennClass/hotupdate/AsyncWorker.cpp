#include "tarvenn_sdk/TarVennClass/hotupdate/AsyncWorker.h"

#include <csignal>
#include <utility>

void AsyncWorker::submitTask(std::function<void()> task) {
    const std::lock_guard lock(_mutex);
    if (_stop) return;
    _tasks.push_back(std::move(task));
    _busy = true;
    _changed.notify_all();
}

void AsyncWorker::cancelPendingTasks() {
    _requestStop();
    if (_thread.joinable()) _thread.join();
}

bool AsyncWorker::cancelPendingTasksWithin(std::chrono::milliseconds patience) {
    _requestStop();
    std::unique_lock lock(_mutex);
    if (!_changed.wait_for(lock, patience, [this] { return !_busy; })) return false;
    lock.unlock();
    cancelPendingTasks();
    return true;
}

void AsyncWorker::_requestStop() {
    const std::lock_guard lock(_mutex);
    _tasks.clear();
    _stop = true;
    _changed.notify_all();
}

void AsyncWorker::run() {
    // Writing to a connection that the server has closed must be an error, not the end of the game.
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);

    for (std::unique_lock lock(_mutex);;) {
        if (_tasks.empty()) {
            _busy = false;
            _changed.notify_all();
            if (_stop) return;
            _changed.wait(lock);
            continue;
        }
        auto task = std::move(_tasks.front());
        _tasks.pop_front();
        lock.unlock();
        std::exchange(task, nullptr)();
        lock.lock();
    }
}
