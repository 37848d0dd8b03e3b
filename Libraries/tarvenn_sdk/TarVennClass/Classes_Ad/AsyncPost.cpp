#include "tarvenn_sdk/TarVennClass/Classes_Ad/AsyncPost.h"

#include <httplib.h>

#include <exception>
#include <memory>
#include <mutex>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/ThreadPool.h"
#include "tarvenn_sdk/TarVennClass/net/HttpClients.h"

namespace ad {

namespace {

constexpr int kPostPriority = 1;
constexpr time_t kConnectSeconds = 30;
constexpr time_t kReadSeconds = 10;
constexpr time_t kWriteSeconds = 10;

httplib::Result post(const std::string& host, const std::string& path, const std::string& body) {
    // No address configured: nothing is sent.
    if (host.empty()) return httplib::Result(nullptr, httplib::Error::Connection);
    std::unique_ptr<httplib::Client> client;
    try {
        client = std::make_unique<httplib::Client>(host);
    } catch (const std::exception&) {
        // An unknown scheme or a port that is no number: nothing was sent.
        return httplib::Result(nullptr, httplib::Error::Connection);
    }
    if (!client->is_valid()) return httplib::Result(nullptr, httplib::Error::Connection);
    client->set_connection_timeout(kConnectSeconds, 0);
    client->set_read_timeout(kReadSeconds, 0);
    client->set_write_timeout(kWriteSeconds, 0);
    client->enable_server_certificate_verification(true);
    const httplib::Headers headers{{"Accept-Encoding", "deflate, gzip"}};
    return client->Post(path, headers, body, "application/json");
}

// At exit the pool waits for the posts still running, before the HTTP library is torn down under them.
void waitForPostsBeforeExit() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Built first, so that it is torn down after the wait.
        TarvennSDK::ThreadPool::shared();
        TRUtils::stopBeforeHttpTeardown([] { TarvennSDK::ThreadPool::shared().shutDown(); });
    });
}

}  // namespace

void asyncPost(const std::string& host, const std::string& path, const std::string& body,
               std::function<void(const httplib::Result&)> callback) {
    auto task = [host, path, body, callback = std::move(callback)] {
        const httplib::Result result = post(host, path, body);
        if (callback) callback(result);
    };
    waitForPostsBeforeExit();
    // Nobody waits for the post.
    (void)TarvennSDK::ThreadPool::shared().submit(kPostPriority, std::move(task));
}

}  // namespace ad
