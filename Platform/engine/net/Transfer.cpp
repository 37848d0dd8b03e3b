#include "engine/net/Transfer.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {
namespace {

constexpr long kMaxRedirects = 10;
constexpr int kPollMs = 1000;

/// libcurl refuses an address with blanks or control characters in it.
std::string sendableUrl(std::string_view url) {
    std::string result;
    for (const unsigned char c : url) result += c <= ' ' || c > '~' ? fmt::format("%{:02X}", c) : std::string(1, c);
    return result;
}

/// A transfer with its libcurl state.
class Connection {
public:
    explicit Connection(std::unique_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {
        const HttpRequest& request = _transfer->request;
        for (const std::string& header : request.headers) _headers = curl_slist_append(_headers, header.c_str());
        _headers = curl_slist_append(_headers, "Expect:");

        _set(CURLOPT_URL, sendableUrl(request.url).c_str());
        _set(CURLOPT_HTTPHEADER, _headers);
        _set(CURLOPT_PROTOCOLS_STR, "http,https");
        _set(CURLOPT_REDIR_PROTOCOLS_STR, request.url.starts_with("https:") ? "https" : "http,https");
        _set(CURLOPT_FOLLOWLOCATION, 1L);
        _set(CURLOPT_MAXREDIRS, kMaxRedirects);
        _set(CURLOPT_NOSIGNAL, 1L);
        // A name lookup that hangs must not hold up the other transfers, or the exit.
        _set(CURLOPT_QUICK_EXIT, 1L);
        _set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000));
        _set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        _set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        _set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(_transfer->stallSeconds));
        _set(CURLOPT_ERRORBUFFER, _error);
        _set(CURLOPT_WRITEFUNCTION, &Connection::_onBytes);
        _set(CURLOPT_WRITEDATA, _transfer.get());
        _set(CURLOPT_NOPROGRESS, 0L);
        _set(CURLOPT_XFERINFOFUNCTION, &Connection::_onProgress);
        _set(CURLOPT_XFERINFODATA, _transfer.get());
        if (request.method == HttpRequest::Method::Post) {
            _set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            _set(CURLOPT_POSTFIELDS, request.body.data());
        }
    }

    Connection(const Connection&) = delete;

    ~Connection() {
        curl_easy_cleanup(_handle);
        curl_slist_free_all(_headers);
    }

    CURL* handle() const { return _handle; }

    void finish(CURLcode result) {
        long status = 0;
        curl_easy_getinfo(_handle, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        if (result != CURLE_OK) {
            error = *_error ? _error : curl_easy_strerror(result);
        } else if (status / 100 != 2) {
            error = fmt::format("HTTP status {}", status);
        }
        _transfer->finish(static_cast<int>(status), std::move(error));
    }

private:
    template <typename T>
    void _set(CURLoption option, T value) {
        curl_easy_setopt(_handle, option, value);
    }

    static size_t _onBytes(char* bytes, size_t, size_t size, void* transfer) {
        return static_cast<Transfer*>(transfer)->receive({bytes, size}) ? size : CURL_WRITEFUNC_ERROR;
    }

    static int _onProgress(void* transfer, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(transfer)->progress(received, expected) ? 0 : 1;
    }

    std::unique_ptr<Transfer> _transfer;
    CURL* _handle = curl_easy_init();
    curl_slist* _headers = nullptr;
    char _error[CURL_ERROR_SIZE] = {};
};

class NetworkThread {
public:
    static NetworkThread& get() {
        static auto* instance = new NetworkThread;
        return *instance;
    }

    void add(std::unique_ptr<Transfer> transfer) {
        const std::lock_guard lock(_mutex);
        _incoming.push_back(std::move(transfer));
        curl_multi_wakeup(_multi);
    }

private:
    NetworkThread() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        _thread = std::thread(&NetworkThread::_run, this);
        // The thread must be out of OpenSSL before that cleans up. It abandons what is under way.
        std::atexit([] { get()._stop(); });
    }

    void _stop() {
        _stopping = true;
        curl_multi_wakeup(_multi);
        _thread.join();
    }

    void _run() {
        while (!_stopping) {
            _admitIncoming();
            int count = 0;
            curl_multi_perform(_multi, &count);
            while (const CURLMsg* message = curl_multi_info_read(_multi, &count)) {
                const auto done = _active.extract(message->easy_handle);
                done.mapped()->finish(message->data.result);
                curl_multi_remove_handle(_multi, done.key());
            }
            curl_multi_poll(_multi, nullptr, 0, kPollMs, nullptr);
        }
    }

    void _admitIncoming() {
        const std::lock_guard lock(_mutex);
        for (auto& transfer : std::exchange(_incoming, {})) {
            auto connection = std::make_unique<Connection>(std::move(transfer));
            CURL* handle = connection->handle();
            _active[handle] = std::move(connection);
            curl_multi_add_handle(_multi, handle);
        }
    }

    CURLM* _multi = nullptr;
    std::map<CURL*, std::unique_ptr<Connection>> _active;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Transfer>> _incoming;
    std::atomic<bool> _stopping = false;
    std::thread _thread;
};

bool isWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

/// The name of the first header whose line holds a line break, which would end it there and start another header (or
/// the body) of the sender's choosing. Only the name shows, as a value may be a secret.
std::optional<std::string> headerWithABreak(const std::vector<std::string>& headers) {
    for (const std::string& header : headers) {
        const size_t lineBreak = header.find_first_of("\r\n");
        if (lineBreak == std::string::npos) continue;
        const size_t colon = header.find(':');
        return colon < lineBreak ? header.substr(0, colon) : "of no name";
    }
    return std::nullopt;
}

}  // namespace

void Transfer::start(std::unique_ptr<Transfer> transfer) {
    // A path joined to an empty base address must not be taken for a host name.
    if (!isWebAddress(transfer->request.url)) return transfer->finish(0, "no http or https address");
    // A header's value can come from a reply, as a token does: a request is not sent with one that breaks its line.
    if (const auto name = headerWithABreak(transfer->request.headers)) {
        return transfer->finish(0, fmt::format("the header {} holds a line break, and the request is not sent", *name));
    }
    NetworkThread::get().add(std::move(transfer));
}

}  // namespace engine
