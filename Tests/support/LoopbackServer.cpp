/*
 * Runs httplib on a thread of its own and turns GET and POST requests into records that are
 * answered from a script. answer() records the request and picks the reply, serve() waits if that
 * reply stalls, and send() writes it, whole or cut short. The test's thread and the server's share
 * one State, whose mutex guards the script, the records and the two flags that waiting replies
 * watch.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <condition_variable>
#include <deque>

#include "base/Strings.h"

namespace support {
namespace {

constexpr const char* kHost = "127.0.0.1";

// The BIO owns the bytes behind the pointer, so they are copied into the string before it is
// freed.
std::string pemOf(X509* certificate) {
    const std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(out.get(), certificate);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(out.get(), &bytes);
    return {bytes, static_cast<size_t>(size)};
}

std::unique_ptr<httplib::Server> makeSelfSignedServer(std::string& pem) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    constexpr long kDay = 86400;
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kDay);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kDay);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kHost), -1, -1, 0);
    // The issuer is the subject itself, which makes the certificate self-signed. Signing comes
    // last, since the signature covers the fields set before it.
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    pem = pemOf(certificate.get());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace

struct LoopbackServer::State {
    Scheme scheme;
    std::string certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    // Guards the fields below it. The certificate and the port are set before the thread starts,
    // and are read without it.
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Handler> handlers;
    std::map<std::string, std::deque<Reply>> onceReplies;
    std::vector<Request> requests;
    bool released = false;

    void send(const Reply& reply, httplib::Response& response) {
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name.c_str(), value);
        if (reply.cutAfter < 0) return response.set_content(reply.body, "application/octet-stream");
        // The length announced is the whole body's, though fewer bytes go out: of 10 bytes with
        // cutAfter 4, the client is promised 10 and gets 4. Returning false makes httplib give up
        // the connection. The lambda runs after serve() has let go of the mutex, so it carries
        // copies and can lock again.
        response.set_content_provider(reply.body.size(), "application/octet-stream",
                                      [this, hold = reply.holdAfterCut, sent = reply.body.substr(0, reply.cutAfter)](
                                          size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(sent.data(), sent.size());
                                          std::unique_lock lock(mutex);
                                          if (hold) stopped.wait(lock, [&] { return stopping || released; });
                                          return false;
                                      });
    }

    Reply answer(const Request& request) {
        std::unique_lock lock(mutex);
        requests.push_back(request);
        // One-time replies go by the exact path and come before the standing handlers; "*" is a
        // fallback among the latter alone.
        if (auto& once = onceReplies[request.path]; !once.empty()) {
            const Reply reply = once.front();
            once.pop_front();
            return reply;
        }
        auto found = handlers.find(request.path);
        if (found == handlers.end()) found = handlers.find("*");
        if (found == handlers.end()) return {.status = 404};
        // A copy, so that the handler runs unlocked: it may call on() or requests() itself, and a
        // slow one holds up no other request.
        const Handler handler = found->second;
        lock.unlock();
        return handler(request);
    }

    void serve(const httplib::Request& received, std::string body, httplib::Response& response) {
        Request request{
            received.method, received.path, received.target, {received.params.begin(), received.params.end()}};
        for (const auto& [name, value] : received.headers) request.headers[base::toLower(name)] = value;
        request.body = std::move(body);
        // httplib would cut the reply to the range; here that is for the script to do, or not.
        const_cast<httplib::Request&>(received).ranges.clear();

        const Reply reply = answer(request);
        std::unique_lock lock(mutex);
        // Goes straight on unless the reply stalls. A stalled one ignores releaseHeld() and waits
        // for the destructor; waiting gives up the mutex, so other requests are still answered.
        stopped.wait(lock, [&] { return stopping || !reply.stall; });
        send(reply, response);
    }
};

LoopbackServer::LoopbackServer(Scheme scheme) : _state(new State{scheme}) {
    _state->server =
        scheme == Scheme::Https ? makeSelfSignedServer(_state->certificate) : std::make_unique<httplib::Server>();
    httplib::Server& server = *_state->server;
    server.set_keep_alive_max_count(1);
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        _state->serve(request, "", response);
    });
    // With a reader, httplib neither parses a form body nor limits its size.
    server.Post(
        ".*", [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
            std::string body;
            read([&](const char* bytes, size_t size) { return body.append(bytes, size), true; });
            _state->serve(request, std::move(body), response);
        });
    _state->port = server.bind_to_any_port(kHost);
    if (_state->port <= 0) throw std::runtime_error("cannot listen on the loopback address");
    // The thread blocks in its loop until stop(). The constructor waits for the loop to run,
    // because httplib's stop() does nothing before that and the join would hang.
    _state->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
}

// The order matters: httplib finishes its workers before the listening thread ends, so a reply
// still waiting for the flag would keep join() from returning.
LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(_state->mutex);
        _state->stopping = true;
    }
    _state->stopped.notify_all();
    _state->server->stop();
    _state->thread.join();
}

void LoopbackServer::releaseHeld() {
    {
        const std::lock_guard lock(_state->mutex);
        _state->released = true;
    }
    _state->stopped.notify_all();
}

void LoopbackServer::on(const std::string& path, Handler handler) {
    const std::lock_guard lock(_state->mutex);
    _state->handlers[path] = std::move(handler);
}

void LoopbackServer::reply(const std::string& path, Reply reply) {
    on(path, [reply = std::move(reply)](const Request&) { return reply; });
}

void LoopbackServer::replyOnce(const std::string& path, Reply reply) {
    const std::lock_guard lock(_state->mutex);
    _state->onceReplies[path].push_back(std::move(reply));
}

std::string LoopbackServer::certificate() const {
    return _state->certificate;
}

int LoopbackServer::port() const {
    return _state->port;
}

std::string LoopbackServer::url(const std::string& path) const {
    return fmt::format("{}://{}:{}{}", _state->scheme == Scheme::Https ? "https" : "http", kHost, port(), path);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests(const std::string& path) const {
    const std::lock_guard lock(_state->mutex);
    std::vector<Request> matching = _state->requests;
    // The path is compared without its query, so asking for /a also finds /a?x=1.
    std::erase_if(matching, [&](const Request& request) { return !path.empty() && request.path != path; });
    return matching;
}

}  // namespace support
