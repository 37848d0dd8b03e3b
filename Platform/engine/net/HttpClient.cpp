/*
 * Collects an HTTP answer in memory and hands it to the caller's callback on the main thread.
 * `send` asks the responder, if one is set, on the calling thread, and otherwise starts a
 * transfer; both ways end in `deliver`.
 */
#include "engine/net/HttpClient.h"

#include <utility>

#include "engine/core/Scheduler.h"
#include "engine/net/Transfer.h"

namespace engine {
namespace {

constexpr size_t kMaxBodySize = size_t{256} << 20;

/// Both are moved along whole, so that what the callback has captured dies on the main thread.
void deliver(HttpClient::Callback callback, HttpResponse response) {
    if (!callback) return;
    Scheduler::getInstance()->post(
        [callback = std::move(callback), response = std::move(response)] { callback(response); });
}

class MemoryTransfer : public Transfer {
public:
    explicit MemoryTransfer(HttpClient::Callback callback) : _callback(std::move(callback)) {}

    // A body of exactly 268435456 bytes passes; one byte more aborts the transfer, and the
    // callback gets a failure.
    bool receive(std::string_view bytes) override { return _body.append(bytes).size() <= kMaxBodySize; }

    void finish(int status, std::string error) override {
        // A status such as 404 comes with an error text, so `succeeded` is false, yet status and
        // body still reach the callback.
        deliver(std::exchange(_callback, nullptr), {request, error.empty(), status, std::move(_body), error});
    }

private:
    HttpClient::Callback _callback;
    std::string _body;
};

}  // namespace

HttpClient* HttpClient::getInstance() {
    static auto* instance = new HttpClient;
    return instance;
}

void HttpClient::send(HttpRequest request, Callback callback) {
    std::unique_lock lock(_mutex);
    // A copy is called with the lock released, so a responder may itself call `send` or
    // `setResponder` without a deadlock.
    const Responder responder = _responder;
    lock.unlock();
    if (responder) {
        HttpResponse response = responder(request);
        // Set after the call, so that the caller's tag and user data come back whatever the
        // responder filled in.
        response.request = std::move(request);
        return deliver(std::move(callback), std::move(response));
    }
    auto transfer = std::make_unique<MemoryTransfer>(std::move(callback));
    transfer->request = std::move(request);
    Transfer::start(std::move(transfer));
}

void HttpClient::setResponder(Responder responder) {
    const std::lock_guard lock(_mutex);
    _responder = std::move(responder);
}

}  // namespace engine
