#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

/// A real HTTP server on 127.0.0.1 that records what it is asked and answers as scripted. Unscripted paths get 404.
class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string path;
        /// The path and query, exactly as sent.
        std::string target;
        /// Decoded.
        std::map<std::string, std::string> query;
        /// Names are in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers;
        /// When not negative, the connection breaks after this many bytes of the body.
        long cutAfter = -1;
        /// With cutAfter: those bytes go out at once, and the break waits for releaseHeld() or the server's end.
        bool holdAfterCut = false;
        /// Says nothing until the server is destroyed.
        bool stall = false;
    };

    /// Runs on one of the server's threads.
    using Handler = std::function<Reply(const Request&)>;

    /// Https serves a self-signed certificate, which no client should trust.
    enum class Scheme { Http, Https };

    explicit LoopbackServer(Scheme scheme = Scheme::Http);
    ~LoopbackServer();

    /// The answer to every request for the path; "*" stands for all other paths. Range headers are not acted on.
    void on(const std::string& path, Handler handler);
    void reply(const std::string& path, Reply reply);
    /// An answer for one request, ahead of the standing one. Several are used in order.
    void replyOnce(const std::string& path, Reply reply);

    /// Lets every reply held after its cut, and every later one, break its connection.
    void releaseHeld();

    /// The PEM text of what an Https server presents, for a client that is to trust it; empty for Http.
    std::string certificate() const;
    int port() const;
    /// "http://127.0.0.1:PORT" followed by the path.
    std::string url(const std::string& path = {}) const;

    /// In order of arrival: all of them, or those for one path.
    std::vector<Request> requests(const std::string& path = {}) const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace support
