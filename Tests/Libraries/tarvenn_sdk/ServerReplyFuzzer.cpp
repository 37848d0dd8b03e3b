// Server replies, each handed to the code that reads it: every request is answered with the input, in place of the
// network. Each service is asked through the SDK's own request and reply handler: the configuration, the house-ad list,
// the server time and the retention reports, the value-event prices, the cloud log's token and the user-statistics
// uploads. The conversion reply, which comes from a service of its own, goes through its reader.
//
// Each input is answered twice: once as it stands, and once wrapped as its service wraps what it sends (scrambled,
// Base64, RSA-encrypted or gzipped), so that the readers behind the wrapping see the input itself.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdlib>

#include "base/Base64.h"
#include "base/Clock.h"
#include "base/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "host/DesktopJava.h"
#include "support/fuzz/FuzzFiles.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"
#include "tarvenn_sdk/TarVennClass/Conversion/AdMobNetWork.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthRequestController.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/net/GameToolNet.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

/// Every input is answered at the same moment, on the day on which the SDK was first started.
constexpr int64_t kNow = 1'700'000'000;
constexpr int64_t kSecondsPerDay = 86'400;

std::string reply;
bool isWrapped = false;

/// The token service's key pair, made once: the client holds the private half.
EVP_PKEY* tokenKey() {
    static EVP_PKEY* key = EVP_RSA_gen(1024);
    return key;
}

std::string privatePem() {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey_traditional(bio, tokenKey(), nullptr, nullptr, 0, nullptr, nullptr);
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(bio, &bytes);
    std::string pem(bytes, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

/// What the token service sends: the text in PKCS#1 blocks of the key's size, in Base64.
std::string encryptForClient(const std::string& plain) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(tokenKey(), nullptr);
    EVP_PKEY_encrypt_init(context);
    EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
    const size_t blockSize = static_cast<size_t>(EVP_PKEY_get_size(tokenKey()));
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
    return base::base64Encode(cipher);
}

struct Service {
    /// The key in the "services" section of app.txt; the address is "http://KEY.invalid".
    const char* key;
    /// How the service wraps what it sends; none sends it as it is.
    std::string (*wrap)(const std::string&);
};

const Service kServices[] = {
    {"account", nullptr},
    {"house_ads",
     [](const std::string& text) {
         return base::Json(base::Json::Object{{"status", 1}, {"data", TarvennTool::encrypt(text)}}).dump();
     }},
    {"retention", nullptr},
    {"tracking", [](const std::string& text) { return base::base64Encode(text); }},
    {"tokens", encryptForClient},
    {"analysis", GameToolNet::gzip},
};

std::string answerTo(const engine::HttpRequest& request) {
    for (const Service& service : kServices) {
        if (!request.url.starts_with("http://" + std::string(service.key) + ".invalid")) continue;
        return isWrapped && service.wrap ? service.wrap(reply) : reply;
    }
    return reply;
}

void setUp() {
    static const bool done = [] {
        base::WallClock::setSeconds(kNow);
        // The house-ad list names archives to download: they go to a closed port on this machine, never further.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"}) unsetenv(name);
        setenv("all_proxy", "http://127.0.0.1:9", 1);
        setenv("ALL_PROXY", "http://127.0.0.1:9", 1);

        std::string services = "[services]\n";
        for (const Service& service : kServices)
            services += service.key + ("=http://" + std::string(service.key) + ".invalid\n");
        fuzz::writeAsset("logging_key.pem", privatePem());
        fuzz::writeAsset("app.txt", "version=3\n" + services +
                                        "[VuzGoolgLog]\ntoken_url=http://tokens.invalid/token\n"
                                        "token_key_file=logging_key.pem\ntoken_digest_prefix=p\n"
                                        "token_digest_separator=s\ntoken_digest_suffix=x\n");
        host::JavaTable& java = host::installDesktopJava();
        java.defineConstant(java::kPlatform, "isNetworkAvailable", true);
        java.defineConstant(java::kPlatform, "getTotalMemory", 4096);
        java.define(java::kPlatform, "isInstalledApp", [](const std::string&) { return false; });
        engine::HttpClient::getInstance()->setResponder([](const engine::HttpRequest& request) {
            return engine::HttpResponse{
                .request = request, .succeeded = true, .status = 200, .body = answerTo(request)};
        });

        // The retention store was first started two days ago and entered yesterday, so that a daily report spans
        // days; everything else starts today.
        TarvennRetained* retained = TarvennRetained::getInstance();
        base::WallClock::setSeconds(kNow - 2 * kSecondsPerDay);
        retained->init();
        base::WallClock::setSeconds(kNow - kSecondsPerDay);
        retained->enterGame();
        base::WallClock::setSeconds(kNow);
        gtuser2::GTUser::getInstance()->setup(44);
        TarvennFile::getInstance()->setGTStatisticsUser(true);
        vuzlog::VuzLogTokenHandle::initInSingleThread();
        return true;
    }();
    (void)done;
}

/// Long enough for the requests that a reply starts, and for every retry, each some seconds after the last.
void letRepliesArrive() {
    constexpr int kSteps = 10;
    constexpr int kImmediateSteps = 2;
    constexpr float kStepSeconds = 6;
    engine::Scheduler* scheduler = engine::Scheduler::getInstance();
    for (int step = 0; step < kSteps; ++step) scheduler->update(step < kImmediateSteps ? 0 : kStepSeconds);
}

void askEveryService() {
    // What an earlier input left behind must not keep this one from being asked, or grow without end.
    base::WallClock::setSeconds(kNow);
    ServerSendController::getInstance()->resetAllOnPause();
    TarvennFile::setAdPackageSet("");
    // The records of refused uploads wait for the next one: here each input starts with none waiting.
    for (const char* outbox : {"user_data_gt_unsendList_prop_202", "user_data_gt_unsendList_purchase_203"})
        engine::UserDefault::getInstance()->setStringForKey(outbox, "");

    TarvennSdk::getInstance()->requestConfigDataFromServer();
    TarvennAd houseAds("20601");
    houseAds.requestAdArray("device");

    TarvennRetained* retained = TarvennRetained::getInstance();
    retained->putServerLoginDate(0);
    retained->resetSendDay();
    retained->saveTimeForServer();

    engine::UserDefault::getInstance()->setStringForKey(ad::AdWorthRequestController::kSaveKey, "");
    ad::AdWorthRequestController::destroyInstance();
    ad::AdWorthRequestController::getInstance()->sendRequestForEcpm("smaato");

    vuzlog::VuzLogTokenHandle::_sendRequest();

    auto* user = gtuser2::GTUser::getInstance();
    user->purchase(1, 2, 0.99f, 3, {{4, 5}}, 0, 0);
    user->packToServer();
    letRepliesArrive();

    retained->sendEverydayRequest();
    letRepliesArrive();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    reply.assign(reinterpret_cast<const char*>(data), size);
    for (const bool wrapped : {false, true}) {
        isWrapped = wrapped;
        askEveryService();
    }
    AdMobNetWork::readAnswer({.succeeded = true, .status = 200, .body = reply});
    engine::drainAutoreleasePool();
    return 0;
}
