#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    /// http or https. It is sent as it stands, except that blanks and bytes beyond ASCII are percent-encoded.
    std::string url;
    /// "Name: value" lines, sent in this order. A request with a line break in one of them is not sent, and fails.
    std::vector<std::string> headers;
    std::string body;
    /// The caller's own; they come back with the response.
    std::string tag;
    int64_t userData = 0;
    double connectTimeoutSeconds = 30;
    double timeoutSeconds = 60;
};

struct HttpResponse {
    HttpRequest request;
    /// The whole answer arrived, with a status from 200 to 299.
    bool succeeded = false;
    /// 0 when no server answered.
    int status = 0;
    std::string body;
    std::string error;
};

/// Sends HTTP requests in the background, with certificates checked. A request to an empty address is never sent and
/// fails. Exit does not wait for requests under way. Safe on any thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    /// Answers a request in place of the network.
    using Responder = std::function<HttpResponse(const HttpRequest&)>;

    static HttpClient* getInstance();

    /// The callback, if any, runs once, on the main thread, in a later scheduler step.
    void send(HttpRequest request, Callback callback = {});

    /// An empty responder goes back to the network.
    void setResponder(Responder responder);

private:
    std::mutex _mutex;
    Responder _responder;
};

}  // namespace engine
