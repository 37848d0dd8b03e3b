#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {
struct HttpResponse;
}

namespace vuzlog {

/// The bearer token of the cloud log's uploads, fetched from the deployment's token service ([VuzGoolgLog]
/// "token_url"), proved by a digest and received RSA-encrypted. It is renewed lazily inside the calls that ask for
/// it, with at most one request in flight. While the URL, the key or a digest text is unset nothing is requested.
/// Safe on any thread; replies are handled on the main thread.
class VuzLogTokenHandle {
public:
    static void initInSingleThread();
    /// Requests a token when it has expired or its renewal time has come.
    static void updateToken();
    /// The renewal rule, then the token: empty when there is none or it has expired.
    static std::string getToken();

    static void _sendRequest();
    static std::string _makePostData();
    /// 32 lower-case hex digits; empty for an empty text.
    static std::string _makeDataMD5(const std::string& text);
    static void _onRequestComleted(const engine::HttpResponse& response);
    /// Empty on any failure.
    static std::string _decryptData(const std::string& base64);
    static std::string _rsaDecrypt(const std::string& cipher, const std::string& pemKey);

private:
    static bool _isConfigured();

    static std::string _userId;
    static std::string _url;
    static std::string _key;
    static std::string _digestPrefix;
    static std::string _digestSeparator;
    static std::string _digestSuffix;

    /// Guards the token and its two times.
    static std::mutex _mutex;
    static std::string _token;
    /// Seconds since the epoch after which the token is dropped.
    static int64_t _expiration;
    /// Seconds since the epoch from which a new token is requested while the old one still serves.
    static int64_t _prepareTime;
    static std::atomic<bool> _isRequesting;
};

}  // namespace vuzlog
