#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthRequestController.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/Base64.h"
#include "base/Log.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {
namespace {

constexpr const char* kTrackingService = "tracking";
constexpr int64_t kRequestGapSec = 180;
/// A request needs a level more than this above the last requested one.
constexpr int kRequestLevelGap = 4;
constexpr int kHttpOk = 200;
/// The mark of a unit without a price; values below 0 are never applied.
constexpr float kNoPrice = -999;
/// zlib's window bits for a gzip stream.
constexpr int kGzipWindowBits = 31;
constexpr const char* kShowSuffixes[] = {"_banner", "_inter", "_video"};
constexpr const char* kFloorGroups[] = {"banners", "inters", "videos"};

AdWorthRequestController* gInstance = nullptr;

/// The pool items of the banner, interstitial and rewarded-video front ends, in that order; empty for a missing one.
std::vector<std::vector<engine::RefPtr<AdPoolItem>>> poolItemsByShowType() {
    auto* ads = AdUtils::shared();
    std::vector<std::vector<engine::RefPtr<AdPoolItem>>> lists(3);
    if (auto* banner = ads->getBannerAdUtils()) lists[0] = banner->getAllPoolMap();
    if (auto* inter = ads->getInterstitialUtils()) lists[1] = inter->getAllPoolMap();
    if (auto* video = ads->getVideoUtils()) lists[2] = video->getAllPoolMap();
    return lists;
}

float priceOf(const base::Json& value) {
    if (!value.isNumber()) return kNoPrice;
    // A price that no float holds would be taken as the largest float, and win every auction it enters.
    if (std::fabs(value.asDouble()) > std::numeric_limits<float>::max()) {
        base::logWarning("the floor price reply gives a price that no float holds, {}; it is not applied",
                         value.asDouble());
        return kNoPrice;
    }
    return value.asFloat();
}

}  // namespace

AdWorthRequestController* AdWorthRequestController::getInstance() {
    if (!gInstance) gInstance = new AdWorthRequestController;
    return gInstance;
}

void AdWorthRequestController::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

AdWorthRequestController::AdWorthRequestController() : _lastRequestTime(-kRequestGapSec) {
    _readAdEcpmMap();
}

void AdWorthRequestController::onLevelStart(int level) {
    if (!AdUtils::shared()->isInitialised() || !isCanRequest(level)) return;
    _lastRequestTime = TarvennTool::getCurTimeSec();
    _lastRequestLevel = level;
    sendRequestForEcpm("smaato");
}

bool AdWorthRequestController::isCanRequest(int level) {
    if (AdWorthUtils::getInstance()->getCountry().empty()) return false;
    if (TarvennTool::getCurTimeSec() - _lastRequestTime <= kRequestGapSec) return false;
    // In 64 bits: levels from either end of an int would overflow their difference.
    return _lastRequestLevel <= 0 || int64_t{level} - _lastRequestLevel > kRequestLevelGap;
}

void AdWorthRequestController::sendRequestForEcpm(const std::string& platform) {
    const std::string base = TarvennAppConfig::getInstance()->getServiceAddress(kTrackingService);
    // Without a tracking service the request fails at once: nothing is sent and nothing changes.
    if (base.empty()) return;
    // The country may come from an install link or an IP reply: it is encoded like any outside text.
    const std::string query = "?country=" + percentEncode(AdWorthUtils::getInstance()->getCountry()) +
                              "&packagename=" + percentEncode(TarvennPlatform::getPackageName());
    engine::HttpClient::getInstance()->send(
        {.url = base + kPath + query},
        [alive = std::weak_ptr<char>(_alive), platform](const engine::HttpResponse& response) {
            // The controller may have been destroyed while the request was out.
            if (alive.expired() || !gInstance) return;
            if (!response.succeeded || response.status != kHttpOk) return;
            gInstance->_onReply(platform, response.body);
        });
}

void AdWorthRequestController::_onReply(const std::string& platform, const std::string& body) {
    const std::string decoded = base64DecodeOnly(body);
    if (decoded.empty()) _checkPlatformAdIsExist();
    std::string error;
    const base::Json reply = base::Json::parse(decoded, &error);
    if (!error.empty() || !reply.isObject()) return;
    _setDataFromServer(platform, priceOf(reply["banner"]), priceOf(reply["inter"]), priceOf(reply["video"]));
    if (reply.has("floor_prices")) _parseAdFloor(reply["floor_prices"]);
}

void AdWorthRequestController::_setDataFromServer(const std::string& platform, float banner, float inter, float video) {
    const float prices[] = {banner, inter, video};
    const auto lists = poolItemsByShowType();
    for (size_t i = 0; i < lists.size(); ++i) {
        if (prices[i] < 0) continue;
        _setAdEcpmMapValue(platform + kShowSuffixes[i], prices[i]);
        _setEcpmDataByID(lists[i], platform, prices[i]);
    }
    _saveAdEcpmMap();
}

void AdWorthRequestController::_setEcpmDataByID(const Items& items, const std::string& platform, float value) {
    for (const auto& item : items) {
        if (item->poolName != platform) continue;
        _setEcpmDataByID(item->adUnitId, value);
        return;
    }
}

void AdWorthRequestController::_setEcpmDataByID(const std::string& adId, float value) {
    if (!adId.empty()) AdWorthUtils::getInstance()->setEcpmForAdKey(adId, value);
}

void AdWorthRequestController::_checkPlatformAdIsExist() {
    for (const auto& items : poolItemsByShowType()) {
        for (const auto& item : items) {
            if (item->poolName == "smaato" || item->poolName == "pangle") _setEcpmDataByID(item->adUnitId, kNoPrice);
        }
    }
    // Saved with the next save, not here.
    _prices.clear();
}

void AdWorthRequestController::_parseAdFloor(const base::Json& floorPrices) {
    _checkPlatformAdIsExist();
    for (const char* group : kFloorGroups) {
        if (!floorPrices.isObject() || !floorPrices.has(group)) continue;
        for (const auto& [adId, value] : floorPrices[group].asObject()) {
            const float price = priceOf(value);
            if (price < 0) continue;
            _setAdEcpmMapValue(adId, price);
            _setEcpmDataByID(adId, price);
        }
    }
    _saveAdEcpmMap();
}

void AdWorthRequestController::_readAdEcpmMap() {
    _prices.clear();
    std::string error;
    const auto saved = base::Json::parse(engine::UserDefault::getInstance()->getStringForKey(kSaveKey), &error);
    if (!error.empty()) return;
    for (const auto& [key, value] : saved.asObject()) _prices[key] = value.asFloat();
}

void AdWorthRequestController::_saveAdEcpmMap() const {
    base::Json::Object record;
    for (const auto& [key, value] : _prices) record.emplace(key, static_cast<double>(value));
    engine::UserDefault::getInstance()->setStringForKey(kSaveKey, base::Json(record).dump());
}

std::string AdWorthRequestController::base64EncodeOnly(const std::string& text) {
    return base::base64Encode(std::string_view(text.c_str(), std::strlen(text.c_str())));
}

std::string AdWorthRequestController::base64DecodeOnly(const std::string& text) {
    if (text.empty()) return "";
    return base::base64Decode(text).value_or("");
}

int AdWorthRequestController::gzDecompressAdWorth(const char* src, int srcLen, char* dst, int dstLen) {
    // A negative length would read or write as far as its bits make it as an unsigned one.
    if (srcLen < 0 || dstLen < 0) return Z_STREAM_ERROR;
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(src));
    stream.avail_in = static_cast<uInt>(srcLen);
    stream.next_out = reinterpret_cast<Bytef*>(dst);
    stream.avail_out = static_cast<uInt>(dstLen);
    int result = inflateInit2(&stream, kGzipWindowBits);
    if (result != Z_OK) return result;
    result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result;
}

}  // namespace ad
