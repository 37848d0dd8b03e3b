#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "tarvenn_sdk/TarVennClass/net/NetAct.h"

namespace engine {
class Downloader;
struct HttpResponse;
}  // namespace engine

/// What the SDK's two HTTP clients share: requests by kind from a table of routes, retries, and file downloads. Main
/// thread only; callbacks run there too, never before the call has returned.
class GatewayClient {
public:
    /// Gets the answer's text, or one of the fixed texts of NetAct.h. It may be empty.
    using Callback = std::function<void(std::string)>;

    /// A set of flags that says how a kind's answer is read.
    enum Answer { kPlain = 0, kHasStatus = 1, kGzipped = 2 };

    struct Route {
        NET_ACT act;
        /// The key of the base address in the "services" section of app.txt.
        const char* gateway;
        const char* path;
        int answer = kPlain;
    };

    /// Empty for a kind that this client does not serve, and when its gateway has no address.
    std::string getUrl(NET_ACT act) const;
    /// Whether the text of an answer with status 200 counts as good.
    bool checkResponeDataStatus(NET_ACT act, const std::string& body) const;

    /// GETs the kind's address with `data` appended. A failed attempt is repeated up to `retries` times.
    void sendHttp(NET_ACT act, const std::string& data, const Callback& callback, int retries, int retryDelaySec);
    /// The same, after waiting one delay first.
    void sendHttpDyTime(NET_ACT act, const std::string& data, const Callback& callback, int retries, int delaySec);

protected:
    struct Request {
        NET_ACT act;
        std::string data;
        Callback callback;
        int retries;
        int delaySec;
        bool isPost = false;
    };

    explicit GatewayClient(std::span<const Route> routes);
    ~GatewayClient();

    void _send(const Request& request);
    void _sendLater(Request request);
    /// False, with no callback, while the same address is being downloaded.
    bool _download(const std::string& url, const std::string& path, Callback callback, bool reportsProgress);

private:
    struct Download {
        Callback callback;
        bool reportsProgress;
    };

    const Route* _routeOf(NET_ACT act) const;
    bool _answerIs(NET_ACT act, Answer flag) const;
    void _onAnswer(Request request, const engine::HttpResponse& response);
    void _finishDownload(const std::string& url, const char* outcome);

    std::span<const Route> _routes;
    std::unique_ptr<engine::Downloader> _downloader;
    /// By address.
    std::map<std::string, Download> _downloads;
    unsigned _delayedRequests = 0;
};
