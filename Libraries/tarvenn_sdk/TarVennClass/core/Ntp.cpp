/*
 * Sends one 48-byte UDP request and reads the server's transmit time from the reply, which
 * overwrites the request in the same buffer. The socket is opened and closed by the outer
 * function, while the helpers connect it, send and wait. Any failure on the way ends in false,
 * without a retry.
 */
#include "tarvenn_sdk/TarVennClass/core/Ntp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/Log.h"

namespace {

using Packet = std::array<uint8_t, 48>;

constexpr const char* kDefaultPort = "123";
/// No leap second warning, version 3, client mode.
constexpr uint8_t kClientRequest = 0x1B;
constexpr size_t kTransmitSecondsOffset = 40;
// 70 years with 17 leap days: 25567 days of 86400 seconds.
constexpr uint32_t kSecondsFrom1900To1970 = 2208988800;
constexpr int kTimeoutMs = 5000;

std::string systemError() {
    return std::generic_category().message(errno);
}

/// A connected socket only hears the address that it asked.
bool connectTo(int socket, const std::string& server) {
    // Without a colon the position is npos, so the substr for the host below takes the whole
    // string.
    const size_t colon = server.find(':');
    const std::string port = colon == std::string::npos ? kDefaultPort : server.substr(colon + 1);
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
    addrinfo* addresses = nullptr;
    // The hints restrict the lookup to IPv4, matching the socket's family; only the first address
    // found is tried.
    if (getaddrinfo(server.substr(0, colon).c_str(), port.c_str(), &hints, &addresses) != 0) return false;
    const bool connected = connect(socket, addresses->ai_addr, addresses->ai_addrlen) == 0;
    freeaddrinfo(addresses);
    return connected;
}

bool exchange(int socket, const std::string& server, Packet& packet) {
    if (socket >= FD_SETSIZE) {
        base::logWarning("文件描述符超出 select 支持的范围: {}", socket);
        return false;
    }
    if (!connectTo(socket, server) || send(socket, packet.data(), packet.size(), 0) < 0) return false;

    pollfd waiting{.fd = socket, .events = POLLIN};
    const int ready = poll(&waiting, 1, kTimeoutMs);
    if (ready < 0) base::logWarning("poll 调用失败: {}", systemError());
    if (ready == 0) base::logWarning("接收 NTP 响应超时");
    // Readiness can also mean a socket error, and a datagram may be discarded after poll reports
    // it, so recv must not block. A reply shorter than 48 bytes counts as a failure.
    return ready > 0 && recv(socket, packet.data(), packet.size(), MSG_DONTWAIT) == std::ssize(packet);
}

}  // namespace

bool queryNtpTime(const std::string& server, long& seconds) {
    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        base::logWarning("NTP socket 创建失败: {}", systemError());
        return false;
    }
    // Sets the first byte and zeroes the other 47.
    Packet packet{kClientRequest};
    const bool answered = exchange(descriptor, server, packet);
    close(descriptor);

    uint32_t transmitted = 0;
    // Copied because the bytes sit in an array of uint8_t; they stay in network order until ntohl,
    // which the test for zero does not mind.
    std::memcpy(&transmitted, &packet[kTransmitSecondsOffset], sizeof transmitted);
    // A server that does not know the time sends zero.
    if (!answered || transmitted == 0) return false;
    // Unsigned arithmetic carries this over the protocol's wrap in 2036.
    seconds = ntohl(transmitted) - kSecondsFrom1900To1970;
    // Only this path has written seconds; after a failure the caller's value is unchanged.
    return true;
}
