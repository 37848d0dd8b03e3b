#pragma once

#include <condition_variable>
#include <mutex>

namespace TRHotUpdate {

/// Lets one thread cut short another's waits and network calls, for good, so that closing the game is quick.
class Interrupter {
public:
    ~Interrupter() { watch(-1); }

    void interrupt();
    bool isInterrupted() const;

    /// False when it was cut short.
    bool sleep(double seconds);
    /// The socket that interrupt() breaks, in place of the earlier one; -1 for none.
    void watch(int socket);

private:
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _interrupted = false;
    /// A duplicate, so that its number cannot pass to another file.
    int _socket = -1;
};

}  // namespace TRHotUpdate
