#include "tarvenn_sdk/TarVennClass/net/GatewayClient.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Compression.h"
#include "base/Json.h"
#include "engine/core/Scheduler.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

using engine::DownloadTask;

GatewayClient::GatewayClient(std::span<const Route> routes)
    : _routes(routes), _downloader(std::make_unique<engine::Downloader>()) {
    _downloader->onProgress = [this](const DownloadTask& task, int64_t received, int64_t expected) {
        const auto found = _downloads.find(task.url);
        if (found == _downloads.end() || !found->second.reportsProgress || !found->second.callback) return;
        const float percent = expected > 0 ? static_cast<float>(received) * 100 / static_cast<float>(expected) : 0;
        found->second.callback(fmt::format("{}{:.2f}", kDownloadProgress, percent));
    };
    _downloader->onSuccess = [this](const DownloadTask& task) { _finishDownload(task.url, kDownloadSuccess); };
    _downloader->onError = [this](const DownloadTask& task, int, const std::string&) {
        _finishDownload(task.url, kDownloadFail);
    };
}

GatewayClient::~GatewayClient() = default;

const GatewayClient::Route* GatewayClient::_routeOf(NET_ACT act) const {
    const auto found = std::ranges::find(_routes, act, &Route::act);
    return found == _routes.end() ? nullptr : &*found;
}

bool GatewayClient::_answerIs(NET_ACT act, Answer flag) const {
    const Route* route = _routeOf(act);
    return route && (route->answer & flag);
}

std::string GatewayClient::getUrl(NET_ACT act) const {
    const Route* route = _routeOf(act);
    if (!route) return {};
    const std::string base = TarvennAppConfig::getInstance()->getServiceAddress(route->gateway);
    return base.empty() ? base : base + route->path;
}

bool GatewayClient::checkResponeDataStatus(NET_ACT act, const std::string& body) const {
    return !_answerIs(act, kHasStatus) || base::Json::parse(body)["status"].asDouble() == 1;
}

void GatewayClient::sendHttp(NET_ACT act, const std::string& data, const Callback& callback, int retries,
                             int retryDelaySec) {
    _send({act, data, callback, retries, retryDelaySec});
}

void GatewayClient::sendHttpDyTime(NET_ACT act, const std::string& data, const Callback& callback, int retries,
                                   int delaySec) {
    _sendLater({act, data, callback, retries, delaySec});
}

void GatewayClient::_send(const Request& request) {
    engine::HttpRequest http;
    // An empty address stays empty: the engine then sends nothing, and the attempt fails as it would offline.
    http.url = getUrl(request.act);
    if (request.isPost) {
        http.method = engine::HttpRequest::Method::Post;
        http.body = request.data.c_str();
    } else if (!http.url.empty()) {
        http.url += request.data;
    }
    engine::HttpClient::getInstance()->send(
        std::move(http), [this, request](const engine::HttpResponse& response) { _onAnswer(request, response); });
}

void GatewayClient::_sendLater(Request request) {
    const std::string key = fmt::format("{}_{}", static_cast<int>(request.act), ++_delayedRequests);
    const auto delay = static_cast<float>(request.delaySec);
    engine::Scheduler::getInstance()->scheduleOnce(
        this, key, [this, request = std::move(request)](float) { _send(request); }, delay);
}

void GatewayClient::_onAnswer(Request request, const engine::HttpResponse& response) {
    constexpr int kHttpOk = 200;
    if (response.succeeded && response.status == kHttpOk) {
        std::string text = response.body;
        // The inflated answer is kept whole, however many times longer than the body: a buffer sized by the body
        // would cut a well compressed answer, and a cut JSON text reads as one without its status. A stream that is
        // damaged or ends early gives no text, as a body that is no gzip does: the part that did inflate is no answer
        // that the server gave.
        if (_answerIs(request.act, kGzipped)) text = base::decompress(text, base::Framing::Gzip).value_or("").c_str();
        if (checkResponeDataStatus(request.act, text)) {
            if (request.callback) request.callback(std::move(text));
            return;
        }
    }
    if (request.retries > 0) {
        --request.retries;
        _sendLater(std::move(request));
    } else if (request.callback) {
        request.callback(kNetworkFail);
    }
}

bool GatewayClient::_download(const std::string& url, const std::string& path, Callback callback,
                              bool reportsProgress) {
    if (!_downloads.try_emplace(url, Download{std::move(callback), reportsProgress}).second) return false;
    _downloader->download({.url = url, .storagePath = path});
    return true;
}

void GatewayClient::_finishDownload(const std::string& url, const char* outcome) {
    // The address stays taken while the callback runs, so that it cannot start the same download again.
    const auto found = _downloads.find(url);
    if (found == _downloads.end()) return;
    if (const Callback& callback = found->second.callback) callback(outcome);
    _downloads.erase(url);
}
