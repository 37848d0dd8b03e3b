/*
 * Wakes a sleeping thread and breaks the connection it is using, through one flag and one socket
 * under a single mutex. Nothing here resets the flag, so each later sleep() returns false at once.
 */
#include "tarvenn_sdk/TarVennClass/hotupdate/Interrupter.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace TRHotUpdate {

void Interrupter::interrupt() {
    const std::lock_guard lock(_mutex);
    _interrupted = true;
    if (_socket >= 0) shutdown(_socket, SHUT_RDWR);
    _changed.notify_all();
}

bool Interrupter::isInterrupted() const {
    const std::lock_guard lock(_mutex);
    return _interrupted;
}

bool Interrupter::sleep(double seconds) {
    std::unique_lock lock(_mutex);
    return !_changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _interrupted; });
}

void Interrupter::watch(int socket) {
    const std::lock_guard lock(_mutex);
    if (_socket >= 0) close(_socket);
    // The caller still owns and closes its own socket. The connection stays open until the
    // duplicate is closed too, by the next watch() or the destructor.
    _socket = socket >= 0 ? fcntl(socket, F_DUPFD_CLOEXEC, 0) : -1;
}

}  // namespace TRHotUpdate
