#pragma once

#include <array>
#include <functional>
#include <memory>

namespace engine {

/// Background queues with one worker each, so that the tasks of a queue run one at a time, in the order given. Safe on
/// any thread. At exit the Io and Other queues are finished; nobody waits for the Network queue.
class TaskPool {
public:
    enum class Queue { Io, Network, Other };

    static TaskPool* getInstance();

    /// `completion` runs on the main thread, in a scheduler step after the task has ended.
    void enqueue(Queue queue, std::function<void()> task, std::function<void()> completion = {});

    /// Blocks until the queue has run all that it was given. Completions still need a scheduler step.
    void waitUntilIdle(Queue queue);
    /// The same for the queues that must not lose work at exit.
    void finishPendingWork();
    /// Has exit finish those queues before the statics built so far are torn down: exit tears down each function-local
    /// static ahead of every handler registered before it was built. A static that tasks use calls this once it is.
    static void finishBeforeTeardown();

private:
    class Worker;

    TaskPool();
    ~TaskPool();

    std::array<std::unique_ptr<Worker>, 3> _workers;
};

}  // namespace engine
