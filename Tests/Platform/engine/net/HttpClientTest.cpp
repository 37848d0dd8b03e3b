/*
 * Sends requests through the shared client to local servers and checks both what the servers
 * received and what the callback reports. The helper below turns the asynchronous call into a
 * blocking one, so a test reads from request to answer. The cases cover encoding, failures,
 * refused headers and a request that never gets its answer.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"
#include "support/Sandbox.h"
#include "support/Time.h"

using namespace engine;
using support::LoopbackServer;

namespace {

// Blocks until the callback has run. The first check holds callers to an asynchronous answer, even
// for a request that fails at once; after a timed-out wait, value() throws and ends the test.
HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> response;
    HttpClient::getInstance()->send(std::move(request), [&](const HttpResponse& answer) { response = answer; });
    EXPECT_FALSE(response) << "answered inside send()";
    EXPECT_TRUE(support::waitUntil([&] { return response.has_value(); }));
    return response.value();
}

}  // namespace

TEST(HttpClient, CarriesBinaryBodiesHeadersAndRawQueries) {
    LoopbackServer server;
    server.on("/echo", [](const auto& request) { return LoopbackServer::Reply{201, request.body}; });
    // The zero bytes show that the length counts and not a terminator, on the way out and back.
    const std::string body = std::string(20'000, '\0') + "end";
    const auto response =
        fetch({HttpRequest::Method::Post, server.url("/echo?j={\"a\":[1]} 泡"), {"X-Token: t"}, body, "tag", 7});
    EXPECT_TRUE(response.succeeded);
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(response.request.userData, 7);
    // Braces, quotes and brackets travel as written; the space and the non-ASCII character are
    // escaped, the latter as its three UTF-8 bytes.
    EXPECT_EQ(server.requests().at(0).target, "/echo?j={\"a\":[1]}%20%E6%B3%A1");
    EXPECT_EQ(server.requests().at(0).headers.at("x-token"), "t");

    // A POST without a body must stay a POST.
    EXPECT_EQ(fetch({HttpRequest::Method::Post, server.url("/echo")}).status, 201);
    EXPECT_EQ(server.requests().at(1).method, "POST");
}

TEST(HttpClient, ReportsEveryKindOfFailure) {
    LoopbackServer server, untrusted(LoopbackServer::Scheme::Https);
    untrusted.reply("*", {});
    server.reply("/cut", {.body = "0123456789", .cutAfter = 4});
    server.reply("/stall", {.stall = true});
    server.reply("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/hostname"}}});
    // The number is the status that had arrived when the request failed, and 0 if none had. A cut
    // body therefore keeps its 200, and the redirect to a file, which is not followed, its 302.
    const std::pair<std::string, int> cases[] = {
        {"", 0},
        {"file:///etc/hostname", 0},
        {untrusted.url("/"), 0},
        {server.url("/absent"), 404},
        {server.url("/cut"), 200},
        {server.url("/to-file"), 302},
        {server.url("/stall"), 0},
    };
    for (const auto& [url, status] : cases) {
        SCOPED_TRACE(url);
        // Only the stalled address gets a short limit, so the others have to fail for their own
        // reason and not by running out of time.
        const auto response =
            fetch({.url = url, .timeoutSeconds = url.ends_with("stall") ? 0.2 : support::realTime(30).count()});
        EXPECT_FALSE(response.succeeded);
        EXPECT_EQ(response.status, status);
        EXPECT_NE(response.error, "");
    }
    // The connection is refused before any request is sent over it.
    EXPECT_TRUE(untrusted.requests().empty());
}

// A header's value may come from a reply: one that breaks its line would add headers of the sender's choosing.
TEST(HttpClient, SendsNoRequestWithALineBreakInAHeader) {
    LoopbackServer server;
    server.reply("*", {});
    const struct {
        std::vector<std::string> headers;
        // What the error message calls the header. A line without a colon has no name to give, and
        // its text stays out of the message.
        const char* name;
    } cases[] = {
        {{"Authorization: Bearer tok\r\nX-Injected: yes"}, "Authorization"},
        {{"Content-Type: text/plain", "X-Token: t\nX-Injected: yes"}, "X-Token"},
        {{"X-Token: t\r"}, "X-Token"},
        {{"secret\r\nX-Injected: yes"}, "of no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = fetch({.url = server.url("/"), .headers = c.headers});
        EXPECT_FALSE(response.succeeded);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.error,
                  std::string("the header ") + c.name + " holds a line break, and the request is not sent");
    }
    // The server saw none of the requests above, while the same header without the break goes
    // through.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(fetch({.url = server.url("/"), .headers = {"X-Token: t"}}).succeeded);
}

TEST(HttpClient, AStalledRequestHoldsUpNeitherOthersNorTheExit) {
    const auto start = std::chrono::steady_clock::now();
    // The clock runs around the whole child process, so the time it takes to exit counts too.
    support::runInChildProcess([] {
        // Left running, so that the request is still stalled at exit.
        static auto* server = new LoopbackServer;
        server->reply("/stall", {.stall = true});
        HttpClient::getInstance()->send({.url = server->url("/stall"), .timeoutSeconds = 100});
        // The second request starts only once the first has reached the server and is known to be
        // stalled.
        EXPECT_TRUE(support::waitUntil([] { return !server->requests().empty(); }));
        EXPECT_EQ(fetch({.url = server->url("/other")}).status, 404);
    });
    // Well under the 100 seconds of the stalled request: an exit that waited for its timeout would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(50));
}
