#include "CloudLogFixture.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "base/Base64.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "kvstore/Store.h"
#include "support/Time.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"

namespace {

std::string pemOf(EVP_PKEY* key, bool isPrivate) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (isPrivate) {
        PEM_write_bio_PrivateKey_traditional(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    } else {
        PEM_write_bio_PUBKEY(bio, key);
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

}  // namespace

CloudLogFixture::CloudLogFixture() {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    support::writeAsset("logging_key.pem", pemOf(key, true));
    _publicKeyPem = pemOf(key, false);
    EVP_PKEY_free(key);
    tokens.reply("/token", {.body = tokenReply(kNoon, kNoon + 3000, 3600)});
    serveUploads(logging);
    // An install whose registration is behind it, with no launch event active: the start-up sends nothing.
    engine::UserDefault::getInstance()->setBoolForKey("ana20201231_k1reg", true);
    activate({});
}

void CloudLogFixture::serveUploads(support::LoopbackServer& server, bool scripted) {
    server.on("/v2/entries:write", [this, scripted](const support::LoopbackServer::Request& request) {
        const std::lock_guard lock(_mutex);
        support::LoopbackServer::Reply reply{.body = "{}"};
        if (scripted && !_script.empty()) {
            reply = _script.front();
            _script.pop_front();
        }
        if (reply.status == 200 && !reply.stall && reply.cutAfter < 0) _acceptedBodies.push_back(request.body);
        return reply;
    });
}

void CloudLogFixture::configureLog(const std::string& extraLines) {
    configureLog(extraLines, logging);
}

void CloudLogFixture::configureLog(const std::string& extraLines, const support::LoopbackServer& uploads) {
    configure("[services]\ncloud_logging=" + uploads.url() + "\n[VuzGoolgLog]\n" + extraLines +
              "token_url=" + tokens.url("/token") + "\nproject_id=" + kProject +
              "\ntoken_key_file=logging_key.pem\ntoken_digest_prefix=" + kPrefix +
              "\ntoken_digest_separator=" + kSeparator + "\ntoken_digest_suffix=" + kSuffix + "\n");
}

void CloudLogFixture::activate(const std::vector<std::string>& names) {
    base::Json::Object active;
    for (const std::string& name : names) active[name] = true;
    support::writeAsset("sdk_event.json", base::Json(base::Json::Object{{"activated", active}}).dump());
}

std::string CloudLogFixture::encryptForClient(const std::string& plain) const {
    BIO* bio = BIO_new_mem_buf(_publicKeyPem.data(), static_cast<int>(_publicKeyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
    EVP_PKEY_encrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    const size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(key));
    const size_t piece = blockSize - 11;  // the room that PKCS#1 v1.5 padding leaves
    std::string cipher;
    for (size_t offset = 0; offset < plain.size(); offset += piece) {
        std::string block(blockSize, '\0');
        size_t written = block.size();
        EVP_PKEY_encrypt(context, reinterpret_cast<unsigned char*>(block.data()), &written,
                         reinterpret_cast<const unsigned char*>(plain.data() + offset),
                         std::min(piece, plain.size() - offset));
        cipher.append(block.data(), written);
    }
    EVP_PKEY_CTX_free(context);
    EVP_PKEY_free(key);
    return base::base64Encode(cipher);
}

std::string CloudLogFixture::tokenReply(long issued, long renewAt, long lifetime, const std::string& token) const {
    // Long enough to need two blocks.
    return encryptForClient(base::Json(base::Json::Object{{"access_token", token},
                                                          {"timestamp_expire", renewAt},
                                                          {"timestamp_get", issued},
                                                          {"expires_in", lifetime},
                                                          {"scope", std::string(120, 's')}})
                                .dump());
}

void CloudLogFixture::setOnline(bool online) {
    host::installDesktopJava().defineConstant(java::kPlatform, "isNetworkAvailable", online);
}

bool CloudLogFixture::waitForToken() {
    return support::waitUntil([] { return !vuzlog::VuzLogTokenHandle::getToken().empty(); });
}

bool CloudLogFixture::flushNow() {
    vuzlog::VuzEventLogger::getInstance()->forcedFlush();
    return waitUntilIdle();
}

bool CloudLogFixture::waitUntilIdle() {
    if (!support::waitUntil([] { return !vuzlog::VuzEventLogger::isFlushing; })) return false;
    // The reply's store work, and its completion on the main thread, come after the flag clears.
    for (int round = 0; round < 3; ++round) {
        engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
        support::step();
    }
    return !vuzlog::VuzEventLogger::isFlushing;
}

std::vector<base::Json> CloudLogFixture::payloadsOf(const support::LoopbackServer::Request& request) {
    std::vector<base::Json> payloads;
    const base::Json body = base::Json::parse(request.body);
    for (const base::Json& entry : body["entries"].asArray()) {
        payloads.push_back(entry["jsonPayload"]);
    }
    return payloads;
}

void CloudLogFixture::script(std::vector<support::LoopbackServer::Reply> replies) {
    const std::lock_guard lock(_mutex);
    _script.assign(replies.begin(), replies.end());
}

std::multiset<std::string> CloudLogFixture::acceptedNames() const {
    const std::lock_guard lock(_mutex);
    std::multiset<std::string> names;
    for (const std::string& text : _acceptedBodies) {
        const base::Json body = base::Json::parse(text);
        for (const base::Json& entry : body["entries"].asArray()) {
            names.insert(entry["jsonPayload"]["event_name"].asString());
        }
    }
    return names;
}

std::vector<std::string> CloudLogFixture::stored() {
    return vuzlog::logStore()->getStringList("VuzGoogleLogEventsV2").value_or(std::vector<std::string>{});
}
