#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FileUtils.h"
#include "support/LoopbackServer.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AsyncPost.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/ThreadPool.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"

namespace {

using namespace std::chrono_literals;

TEST(ThreadPool, RunsTheGreatestPriorityFirstAndEverythingQueuedBeforeItEnds) {
    std::vector<int> ran;
    std::mutex guard;
    std::promise<void> release;
    std::future<int> answer;
    {
        TarvennSDK::ThreadPool pool(1);
        std::promise<void> started;
        pool.submit(0, [&] {
            started.set_value();
            release.get_future().wait();
        });
        started.get_future().wait();
        for (int priority : {1, 5, 3}) {
            pool.submit(priority, [&, priority] {
                std::lock_guard lock(guard);
                ran.push_back(priority);
            });
        }
        answer = pool.submit(
            2, [](int a, int b) { return a * b; }, 6, 7);
        std::future<void> failing = pool.submit(4, [] { throw std::runtime_error("broken"); });
        release.set_value();
        EXPECT_THROW(failing.get(), std::runtime_error) << "the task's exception reaches its future";
    }
    EXPECT_EQ(ran, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(answer.get(), 42);

    bool never = false;
    {
        TarvennSDK::ThreadPool idle(0);
        idle.submit(1, [&] { never = true; });
    }
    EXPECT_FALSE(never) << "a pool without workers runs nothing and still ends";
}

/// Posts and waits for the one callback, which must not come twice.
struct Posted {
    explicit Posted(const std::string& host, const std::string& path = "/bid", const std::string& body = "{}") {
        ad::asyncPost(host, path, body, [this](const httplib::Result& result) {
            if (calls.fetch_add(1) > 0) return;
            status = result ? result->status : -1;
            response = result ? result->body : "";
            error = result.error();
            done.set_value();
        });
        EXPECT_EQ(done.get_future().wait_for(support::realTime(40)), std::future_status::ready) << host;
        std::this_thread::sleep_for(support::realTime(0.05));  // room for a second call, were there one
        EXPECT_EQ(calls.load(), 1) << host;
    }

    std::atomic<int> calls{0};
    std::promise<void> done;
    int status = 0;
    std::string response;
    httplib::Error error = httplib::Error::Success;
};

TEST(AsyncPost, PostsJsonOnAWorkerAndAnswersOnce) {
    support::LoopbackServer server;
    server.reply("/s2s/bid", {.body = R"({"ok": true})"});
    const Posted posted(server.url(), "/s2s/bid", R"({"bids": []})");
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.response, R"({"ok": true})");
    const auto requests = server.requests("/s2s/bid");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"bids": []})");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[0].headers.at("accept-encoding"), "deflate, gzip");

    // A compressed answer reaches the callback inflated.
    server.reply("/s2s/packed",
                 {.body = GameToolNet::gzip(R"({"packed": true})"), .headers = {{"Content-Encoding", "gzip"}}});
    const Posted packed(server.url(), "/s2s/packed");
    EXPECT_EQ(packed.status, 200);
    EXPECT_EQ(packed.response, R"({"packed": true})");
}

TEST(AsyncPost, ASilentServerEndsThePostWithAReadErrorAfterTenSeconds) {
    support::LoopbackServer server;
    server.reply("/bid", {.stall = true});
    const auto begun = std::chrono::steady_clock::now();
    const Posted posted(server.url());
    const auto waited = std::chrono::steady_clock::now() - begun;
    EXPECT_EQ(posted.error, httplib::Error::Read);
    EXPECT_GE(waited, 9500ms) << "the read time-out is 10 s, not the library's 5 s";
    EXPECT_LT(waited, 20s);
}

TEST(AsyncPost, AHostThatCannotBeUsedStillAnswersOnceWithAnError) {
    support::LoopbackServer https(support::LoopbackServer::Scheme::Https);
    const std::string untrusted = "https://127.0.0.1:" + std::to_string(https.port());
    const char* refused[] = {"ftp://127.0.0.1:21", "http://127.0.0.1:port"};
    for (const char* host : refused) {
        const Posted posted(host);
        EXPECT_EQ(posted.status, -1) << host;
    }
    // A self-signed certificate is not trusted: the post fails rather than talk to it.
    const Posted tls(untrusted);
    EXPECT_EQ(tls.status, -1);
    EXPECT_TRUE(https.requests().empty());
}

}  // namespace

namespace {

/// Answers each request with a status line alone and hangs up, so that the answer breaks off in its headers.
class StatusLineOnly {
public:
    StatusLineOnly() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(listen(_socket, 8), 0);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        _serving = std::thread([this] {
            // Ends when the destructor shuts the socket down.
            for (int client; (client = accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; close(client)) {
                char request[4096];
                (void)recv(client, request, sizeof request, 0);
                constexpr std::string_view line = "HTTP/1.1 200 OK\r\n";
                (void)send(client, line.data(), line.size(), MSG_NOSIGNAL);
            }
        });
    }
    StatusLineOnly(const StatusLineOnly&) = delete;
    ~StatusLineOnly() {
        shutdown(_socket, SHUT_RDWR);
        _serving.join();
        close(_socket);
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    const int _socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int _port = 0;
    std::thread _serving;
};

// The program that ends while a post runs: the test below starts this binary again for it, with the addresses in its
// environment, since a forked child of a process whose server threads run may hang on a lock they held.
TEST(AsyncPost, DISABLED_EndsWhileAPostRuns) {
    const char* quick = std::getenv("BUBBLE_TEST_QUICK_URL");
    const char* slow = std::getenv("BUBBLE_TEST_SLOW_URL");
    const char* marker = std::getenv("BUBBLE_TEST_MARKER");
    if (!quick || !slow || !marker) GTEST_SKIP() << "started only by APostRunningAtExitEndsBeforeTheProgramDoes";
    // Without a quick address the slow post is the program's first.
    if (*quick) {
        const Posted first(quick);
    }
    ad::asyncPost(slow, "/bid", "{}", [path = std::string(marker)](const httplib::Result& result) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) return;
        std::fputs(result ? result->body.c_str() : "failed", file);
        std::fclose(file);
    });
    std::this_thread::sleep_for(50ms);  // the post is on its way when the program ends
}

// At exit the pool still waits for a post in flight, and the HTTP library is still whole while it does.
TEST(AsyncPost, APostRunningAtExitEndsBeforeTheProgramDoes) {
    support::LoopbackServer quick;
    quick.reply("/bid", {.body = "{}"});
    httplib::Server slow;
    slow.Post("/bid", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(300ms);
        response.set_content(R"({"late": true})", "application/json");
    });
    const int port = slow.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { slow.listen_after_bind(); });
    const std::string marker = engine::FileUtils::getInstance()->getWritablePath() + "late_answer";

    // Memory is scribbled over as it is freed, so that a pattern read after its teardown fails to match.
    setenv("MALLOC_PERTURB_", "165", 1);
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           (std::string(sanitizer ? sanitizer : "") + ":max_free_fill_size=65536:free_fill_byte=165").c_str(), 1);
    setenv("BUBBLE_TEST_SLOW_URL", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("BUBBLE_TEST_MARKER", marker.c_str(), 1);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The library builds what reads an answer's first line as it reads the first one, and keeps it whatever follows.
    const StatusLineOnly broken;
    const std::pair<std::string, const char*> earlierPosts[] = {{quick.url(), "after a quick post"},
                                                                {broken.url(), "after a post broken in its headers"},
                                                                {"", "the slow post is the first"}};
    for (const auto& [earlier, trace] : earlierPosts) {
        SCOPED_TRACE(trace);
        std::filesystem::remove(marker);
        setenv("BUBBLE_TEST_QUICK_URL", earlier.c_str(), 1);
        const int status = std::system(
            (self + " --gtest_also_run_disabled_tests --gtest_filter=AsyncPost.DISABLED_EndsWhileAPostRuns >/dev/null")
                .c_str());
        EXPECT_EQ(status, 0);
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(marker), R"({"late": true})");
    }
    slow.stop();
    serving.join();
}

}  // namespace
