/*
 * Plays an NTP server on a loopback UDP socket and checks both the single query and the SDK's
 * running clock against it. The fixture binds the socket and writes its address into the
 * configuration. A test then calls asked() before answer(), because the reply goes to the address
 * that asked() has noted. Device time is moved by hand through base::WallClock.
 */
#include "tarvenn_sdk/TarVennClass/core/TarvennTime.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <future>

#include "SdkFixture.h"
#include "tarvenn_sdk/TarVennClass/core/Ntp.h"

namespace {

// From 1900, where NTP counts from, to 1970, where Unix time does: 25567 days of 86400 seconds.
constexpr long kSecondsFrom1900 = 2208988800;

/// A time server on loopback that answers when the test tells it to.
class Clock : public SdkFixture {
protected:
    Clock() {
        // The port stays 0, so the system picks a free one, and getsockname reads it back for the
        // configuration.
        sockaddr_in own{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof own;
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&own), size), 0);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&own), &size);
        address = fmt::format("127.0.0.1:{}", ntohs(own.sin_port));
        configure("[services]\nntp_server=" + address);
    }
    ~Clock() override { close(_socket); }

    /// Whether a request comes within that many seconds, as `support::realTime` gives them in this build.
    bool asked(double seconds = 30) {
        pollfd waiting{.fd = _socket, .events = POLLIN};
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(support::realTime(seconds));
        if (poll(&waiting, 1, static_cast<int>(wait.count())) != 1) return false;
        std::array<uint8_t, 64> request{};
        socklen_t size = sizeof _client;
        EXPECT_EQ(recvfrom(_socket, request.data(), request.size(), 0, &_client, &size), 48);
        // The first byte marks a client request of NTP version 3. Bytes 48 to 63 were not
        // received, so they compare as the zeros set above.
        EXPECT_EQ(request, (std::array<uint8_t, 64>{0x1B}));
        return true;
    }

    // Word 10, bytes 40 to 43, holds the seconds of the transmit timestamp. A stranger sends from
    // a new socket and so from another port, while dup shares the server's port and can be closed
    // without closing _socket.
    void answer(uint32_t transmitted, size_t size = 48, bool fromStranger = false) {
        std::array<uint32_t, 12> reply{};
        reply[10] = htonl(transmitted);
        const int sender = fromStranger ? socket(AF_INET, SOCK_DGRAM, 0) : dup(_socket);
        sendto(sender, reply.data(), size, 0, &_client, sizeof _client);
        close(sender);
    }

    std::string address;

private:
    int _socket = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr _client{};
};

TEST_F(Clock, TrustsOnlyAWholeAnswerWithATimeFromTheServerAsked) {
    // Plain case: 3758096384 - 2208988800 = 1549107584. Once the 32 bits have wrapped: 4 +
    // 4294967296 - 2208988800 = 2085978500. A reply one byte short and a time of 0 fail and leave
    // seconds at -1.
    const struct {
        uint32_t transmitted;
        size_t size;
        long seconds;
    } cases[] = {
        {3758096384, 48, 1549107584}, {3758096384, 47, -1}, {0, 48, -1}, {4, 48, 2085978500},  // after 2036
    };
    for (const auto& c : cases) {
        long seconds = -1;
        // The query waits for its reply, so it runs on its own thread while this one plays the
        // server.
        auto query = std::async(std::launch::async, [&] { return queryNtpTime(address, seconds); });
        ASSERT_TRUE(asked());
        answer(1234, 48, true);
        answer(c.transmitted, c.size);
        EXPECT_EQ(query.get(), c.seconds != -1);
        EXPECT_EQ(seconds, c.seconds);
    }
}

TEST_F(Clock, CarriesTheServerTimeForwardAndAsksAgainEvery500Seconds) {
    auto* clock = TarvennTime::getInstance();
    support::runFor(101, 1);
    ASSERT_TRUE(asked());
    answer(kSecondsFrom1900 + kNoon + 1000);
    ASSERT_TRUE(support::waitUntil([&] { return clock->getTimeInfo().isCalibrated; }));

    // Moving the device clock by an hour must not show: the result is the server's 1000 plus the
    // 490 seconds run since, which is 24 minutes and 50 seconds.
    base::WallClock::advance(3600);
    support::runFor(490, 1);
    const TarvennTimeInfo info = clock->getTimeInfo();
    EXPECT_EQ(info.timestamp, kNoon + 1490);
    EXPECT_EQ(info.utcTime.tm_min, 24);
    EXPECT_TRUE(info.isServerTime);
    EXPECT_FALSE(asked(0.1));
    support::runFor(20, 1);
    // Left unanswered: the process must still end at once.
    EXPECT_TRUE(asked());
}

TEST_F(Clock, KeepsTheDeviceClockWithinThreeSeconds) {
    auto* clock = TarvennTime::getInstance();
    // No time is run here, so the SDK's own time stays at kNoon. A device clock 3 seconds off is
    // still reported as it is; one 4 seconds off gives way to kNoon.
    for (const int shift : {3, -3, 4, -4}) {
        base::WallClock::setSeconds(kNoon + shift);
        EXPECT_EQ(clock->getTimeInfo().timestamp, std::abs(shift) == 3 ? kNoon + shift : kNoon);
    }
}

}  // namespace
