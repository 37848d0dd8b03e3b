/*
 * Keeps a bearer token in memory and renews it over HTTP. Once the settings are loaded, each
 * request for the token first compares the clock with two stored times and, when one has passed,
 * posts a body proved by a digest. The reply goes through Base64, RSA and JSON, and only a
 * complete one replaces the token and its times, together under the mutex. An atomic flag is held
 * from the send to the end of the reply handler, so that requests never overlap. A token that
 * arrives when there was none also flushes the event logger.
 */
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"

#include <algorithm>
#include <memory>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/Json.h"
#include "base/Md5.h"
#include "base/Numbers.h"
#include "engine/core/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace vuzlog {

namespace {

constexpr const char* kRequestTag = "vuzlogtoken";
constexpr int kStatusOk = 200;

// Turns a free function into a stateless deleter type, so that the aliases below release their
// OpenSSL objects on every return path. In _rsaDecrypt this happens in reverse order of creation:
// context, key, then BIO.
template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* pointer) const {
        Free(pointer);
    }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;

// The lambda takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, compare as 128
// to 255 and pass. As negative signed values they would all count as below the space.
bool hasControlCharacters(std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == 0x7f; });
}

int64_t now() {
    return base::WallClock::nowSeconds();
}

}  // namespace

// The user id and the settings are written only by initInSingleThread and read elsewhere without
// the lock, so that call has to finish before other threads use the class.
std::string VuzLogTokenHandle::_userId;
std::string VuzLogTokenHandle::_url;
std::string VuzLogTokenHandle::_key;
std::string VuzLogTokenHandle::_digestPrefix;
std::string VuzLogTokenHandle::_digestSeparator;
std::string VuzLogTokenHandle::_digestSuffix;
std::mutex VuzLogTokenHandle::_mutex;
std::string VuzLogTokenHandle::_token;
// Zero in both times makes the first updateToken find a token due, so the start needs no special
// case.
int64_t VuzLogTokenHandle::_expiration = 0;
int64_t VuzLogTokenHandle::_prepareTime = 0;
std::atomic<bool> VuzLogTokenHandle::_isRequesting{false};

void VuzLogTokenHandle::initInSingleThread() {
    const auto* config = TarvennAppConfig::getInstance();
    _userId = TarvennFile::getInstance()->getRandomUUID();
    _url = config->getLoggingTokenUrl();
    TRASSERT(!_url.empty(), "url不可以为空! 请检查app.txt");
    TRASSERT(_url.find('#') == std::string::npos, "url有误,注释和代码不可以写在同一行");
    // The key and the three texts are the deployment's, shared with its token service; none is built in.
    if (const std::string keyFile = config->getLoggingTokenKeyFile(); !keyFile.empty()) {
        // Without a key file _key keeps its empty value, and _isConfigured then holds back every
        // request.
        _key = engine::FileUtils::getInstance()->getStringFromFile(keyFile);
    }
    _digestPrefix = config->getLoggingDigestPrefix();
    _digestSeparator = config->getLoggingDigestSeparator();
    _digestSuffix = config->getLoggingDigestSuffix();
    // This comes last because _sendRequest checks through _isConfigured that all the settings
    // above are filled.
    updateToken();
}

bool VuzLogTokenHandle::_isConfigured() {
    return !_url.empty() && !_key.empty() && !_digestPrefix.empty() && !_digestSeparator.empty() &&
           !_digestSuffix.empty();
}

// The two times split a token's life into three spans. With _prepareTime 1000 and _expiration
// 1300, a call at 999 does nothing, one from 1000 to 1300 requests a successor while the old token
// still serves, and one at 1301 clears the token as well. The expiry test is strict, so the token
// still counts at second 1300 itself.
void VuzLogTokenHandle::updateToken() {
    const int64_t time = now();
    bool due = false;
    {
        const std::lock_guard lock(_mutex);
        if (_expiration < time) {
            _token.clear();
            due = true;
        }
        if (time >= _prepareTime) due = true;
    }
    // The request starts after the lock is released: the mutex is not recursive, and the reply
    // handler locks it too.
    if (due && !_isRequesting) _sendRequest();
}

// Returns a copy made under the lock, so a renewal can replace the token while a caller still uses
// its own. After the expiry callers get an empty string until a reply has stored a new token.
std::string VuzLogTokenHandle::getToken() {
    updateToken();
    const std::lock_guard lock(_mutex);
    return _token;
}

void VuzLogTokenHandle::_sendRequest() {
    if (_isRequesting || !_isConfigured()) return;
    // Offline the flag stays clear, so that the next call tries again.
    if (!TarvennPlatform::isNetworkAvailable()) return;
    // The test at the top is only a shortcut. Several threads may pass it, and exchange sets the
    // flag and returns its old value in one step, so just one of them goes on to send.
    if (_isRequesting.exchange(true)) return;

    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = _url;
    request.headers = {"Content-Type: text/plain"};
    const std::string body = _makePostData();
    // Cuts the text at its first NUL byte. Without one, find returns npos and substr keeps the
    // whole body.
    request.body = body.substr(0, body.find('\0'));
    request.tag = kRequestTag;
    engine::HttpClient::getInstance()->send(std::move(request), &_onRequestComleted);
}

// The clock is read once, so that the digest and the "timestamp" member carry the same second. Two
// reads could fall on either side of a tick, and the digest would no longer match the time sent
// with it.
std::string VuzLogTokenHandle::_makePostData() {
    const std::string time = std::to_string(now());
    const std::string validation = _makeDataMD5(_digestPrefix + _userId + _digestSeparator + time + _digestSuffix);
    return base::Json(base::Json::Object{{"user_id", _userId}, {"timestamp", time}, {"validation", validation}}).dump();
}

std::string VuzLogTokenHandle::_makeDataMD5(const std::string& text) {
    return text.empty() ? std::string() : base::md5Hex(text);
}

// A failed or incomplete reply changes neither the token nor its times, so a token that was due
// stays due and the next updateToken tries again.
void VuzLogTokenHandle::_onRequestComleted(const engine::HttpResponse& response) {
    if (response.succeeded && response.status == kStatusOk) {
        const base::Json reply = base::Json::parse(_decryptData(response.body));
        const base::Json& token = reply["access_token"];
        // A reply that lacks a member, or holds one of another type, leaves the token and its times as they were.
        const bool complete = token.isString() && !token.asString().empty() && reply["timestamp_expire"].isNumber() &&
                              reply["timestamp_get"].isNumber() && reply["expires_in"].isNumber();
        // The token goes into every upload's header line, which a control character could end or bend.
        const bool printable = !token.isString() || !hasControlCharacters(token.asString());
        if (!printable)
            base::logWarning("The cloud log's token service gave a token with control characters, which is refused");
        if (complete && printable) {
            // The server's times are outside input: a lifetime past the last second that fits lasts until then.
            const int64_t expiration =
                base::addSaturated(reply["timestamp_get"].asInt64(), reply["expires_in"].asInt64());
            // A renewal after the expiry renews nothing: the token would be dropped first, and callers would go
            // without one until the next reply. So the renewal time is the expiry at the latest.
            int64_t renewal = reply["timestamp_expire"].asInt64();
            // With "timestamp_get" 1000 and "expires_in" 300 the expiry is 1300: a
            // "timestamp_expire" of 1400 is cut to 1300, while 1200 stays as it is.
            if (renewal > expiration) {
                base::logWarning(
                    "The cloud log's token service gave a renewal time of {}, after the token's expiry at {}; the "
                    "token is renewed at its expiry",
                    renewal, expiration);
                renewal = expiration;
            }
            // Read under the same lock that stores the new token, but acted on after its release,
            // since a getToken call during the flush would lock the mutex again.
            bool hadNone = false;
            {
                const std::lock_guard lock(_mutex);
                hadNone = _token.empty();
                _token = token.asString();
                _prepareTime = renewal;
                _expiration = expiration;
            }
            // Events that waited for a token go out now.
            if (hadNone) VuzEventLogger::getInstance()->forcedFlush();
        }
    }
    // Reached on success and failure alike; a path that skipped it would block every later
    // request. As it comes after the flush, a getToken call made inside the flush starts no second
    // request.
    _isRequesting = false;
}

std::string VuzLogTokenHandle::_decryptData(const std::string& base64) {
    if (base64.empty()) return {};
    const std::optional<std::string> cipher = base::base64Decode(base64);
    if (!cipher) return {};
    return _rsaDecrypt(*cipher, _key);
}

// RSA decrypts at most one modulus-sized block at a time, so the cipher is cut into such blocks
// and the plaintexts are joined in order. With a 2048-bit key a block has 256 bytes, and a cipher
// of 512 bytes takes two rounds, at offsets 0 and 256.
std::string VuzLogTokenHandle::_rsaDecrypt(const std::string& cipher, const std::string& pemKey) {
    // The BIO reads straight from pemKey without copying it, so the string has to outlive the BIO.
    const Bio bio(BIO_new_mem_buf(pemKey.data(), static_cast<int>(pemKey.size())));
    if (!bio) return {};
    const Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return {};
    const KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!context || EVP_PKEY_decrypt_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
        return {};
    }
    const size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(key.get()));
    if (blockSize == 0) return {};
    std::string plain;
    std::string buffer(blockSize + 1, '\0');
    for (size_t offset = 0; offset < cipher.size(); offset += blockSize) {
        const size_t length = std::min(blockSize, cipher.size() - offset);
        std::fill(buffer.begin(), buffer.end(), '\0');
        // Goes in as the room in the buffer and comes out as the length of the plaintext. It is
        // set anew in each round, or the shorter length of the last block would be taken for the
        // room.
        size_t written = buffer.size();
        if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(buffer.data()), &written,
                             reinterpret_cast<const unsigned char*>(cipher.data() + offset), length) <= 0) {
            return {};  // no partial plaintext
        }
        plain.append(buffer.data(), written);
    }
    return plain;
}

}  // namespace vuzlog
