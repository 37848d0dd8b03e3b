#include "tarvenn_sdk/TarVennClass/net/HttpClients.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace TRUtils {
namespace {

/// A client whose connection is one end of a socket pair, which it closes itself when done. Closed by the library,
/// whose calls the thread checker lets pass unseen, the end's number would still count as the pair's there, and the
/// next descriptor to take that number, made by a call that the checker does not follow, would be closed on another
/// thread in a race with the pair's making.
class PairedClient : public httplib::ClientImpl {
public:
    explicit PairedClient(socket_t end) : ClientImpl("127.0.0.1"), _end(end) {}
    ~PairedClient() override {
        if (!_handed) {
            close(_end);
        } else {
            closeHeld(socket_);
        }
    }

protected:
    bool create_and_connect_socket(Socket& socket, httplib::Error& /*error*/) override {
        socket.sock = _end;
        _handed = true;
        return true;
    }

    /// The library calls this before it shuts and closes the connection, which is then closed already.
    void shutdown_ssl(Socket& socket, bool shutdownGracefully) override {
        ClientImpl::shutdown_ssl(socket, shutdownGracefully);
        closeHeld(socket);
    }

private:
    static void closeHeld(Socket& socket) {
        if (!socket.is_open()) return;
        close(socket.sock);
        socket.sock = INVALID_SOCKET;
    }

    const socket_t _end;
    bool _handed = false;
};

/// Goes through everything that builds the library's statics on a client's way: its constructor, and the reading of
/// an answer, here one that waits in the other end of a socket pair before the request is written.
void buildClientStatics() {
    { const httplib::Client client("http://127.0.0.1"); }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    constexpr std::string_view answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    PairedClient client(ends[0]);
    if (send(ends[1], answer.data(), answer.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(answer.size())) {
        client.set_read_timeout(1, 0);
        (void)client.Get("/");
    }
    close(ends[1]);
}

}  // namespace

void stopBeforeHttpTeardown(void (*stop)()) {
    static std::once_flag built;
    std::call_once(built, buildClientStatics);
    std::atexit(stop);
}

}  // namespace TRUtils
