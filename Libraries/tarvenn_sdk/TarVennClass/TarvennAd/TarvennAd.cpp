/*
 * Keeps one placement's list of house ads in step with the gateway and reports displays and clicks
 * of its entries. The constructor loads the stored list, `requestAdArray` sends an encrypted
 * query, and `_onListReply` turns the answer into entries, stores them and starts the downloads.
 * Display, click and creative methods address the entries by index, so an index is meaningful only
 * for the list as it stands at that moment. One recursive mutex serves the lists of all
 * placements, and replies reach their object through a weak handle that the destructor clears.
 */
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAd.h"

#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

using base::Json;

namespace {

/// The version of the list query that the gateway answers.
constexpr int kSdkVersion = 2;
// A list query that brings nothing leaves the stored list in use, while a display or click report
// that is lost after its retries is not sent again from here.
constexpr int kListRetries = 1;
constexpr int kReportRetries = 3;
constexpr int kRetryDelaySec = 5;
/// The sub-folder of the device's own files that house ads keep to, so that a name from the gateway or an archive
/// cannot reach the saves and settings beside it.
constexpr const char* kHouseAdFolder = "tarvenn_house_ads/";

// Values that the list query and both kinds of report have in common. They are read anew at each
// call, so a report carries the level and launch day of the click or display, not those of the
// list query.
Json::Object commonValues(const std::string& placement, const std::string& deviceId) {
    return {
        {"country", TarvennPlatform::getCountryCode()},
        {"lan", TarvennTool::getCurrentLanguageCode()},
        {"launchDay", TarvennTool::getIntervalDayForFirstLaunch()},
        {"maxLevel", TarvennFile::getInstance()->getMaxLevel()},
        {"DeviceID", deviceId},
        {"placementId", placement},
    };
}

}  // namespace

// Recursive because operations call each other with the lock held: `showAd` calls `getAdMaxNum`,
// and `_onListReply` calls `startDownloadTask`, each of which locks again. A plain mutex would
// hang there. Being one for all placements, it also lets the controllers hold it across a lookup
// and the call that follows.
std::recursive_mutex& TarvennAd::mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

std::string TarvennAd::getHouseAdFolder() {
    return engine::FileUtils::getInstance()->getInsyncPath() + kHouseAdFolder;
}

// The shared cell holds a pointer to this object, and callbacks keep only a weak reference to the
// cell. The other constructor delegates here so that it gets its cell too.
TarvennAd::TarvennAd() : _self(std::make_shared<TarvennAd*>(this)) {}

TarvennAd::TarvennAd(const std::string& placement) : TarvennAd() {
    _placement = placement;
    const Json stored = Json::parse(TarvennFile::getAdDataArrayString(placement));
    // Stored text that is no JSON array, as on a first launch, leaves the list empty.
    if (stored.isArray()) _entries = stored.asArray();
}

TarvennAd::~TarvennAd() {
    // Taking the lock waits for a reply that is being handled. One that is itself waiting for the
    // lock finds the cell null or gone afterwards and returns without touching the object.
    std::scoped_lock lock(mutex());
    *_self = nullptr;
}

void TarvennAd::requestAdArray(const std::string& deviceId) {
    std::scoped_lock lock(mutex());
    _deviceId = deviceId;
    const std::string data = getRequestAdUrl(_placement, TarvennPlatform::getScreenOrientation(), deviceId);
    // The device id is already kept at this point, so a device below the limit still reports
    // displays and clicks of a stored list with it.
    if (TarvennPlatform::getTotalMemory() < kMinTotalMemory) return;
    TarvennNet::getInstance()->sendHttp(
        NET_ACT_HOUSE_AD_LIST, data,
        [self = std::weak_ptr(_self)](std::string text) {
            // The lock comes before the look at the handle; the other way round, the object could
            // be destroyed between the check and the call.
            std::scoped_lock lock(mutex());
            if (const auto alive = self.lock(); alive && *alive) (*alive)->_onListReply(text);
        },
        kListRetries, kRetryDelaySec);
}

std::string TarvennAd::getRequestAdUrl(const std::string& placement, const std::string& orientation,
                                       const std::string& deviceId) const {
    Json::Object request = commonValues(placement, deviceId);
    request["screen"] = orientation;
    request["adPList"] = TarvennAdController::getInstance()->getInstalledAdArray();
    request["sdkVersion"] = kSdkVersion;
    return TarvennTool::encrypt(Json(request).dump());
}

// Displays and clicks differ only in the `cmd` value, so both go through here and share the same
// encrypted JSON form.
std::string TarvennAd::_reportOf(const std::string& placement, const std::string& deviceId, const std::string& adId,
                                 const char* command) const {
    Json::Object report = commonValues(placement, deviceId);
    report["cmd"] = command;
    report["adsId"] = adId;
    return TarvennTool::encrypt(Json(report).dump());
}

std::string TarvennAd::getShowAdUrl(const std::string& placement, const std::string& deviceId,
                                    const std::string& adId) const {
    return _reportOf(placement, deviceId, adId, "Impressions");
}

std::string TarvennAd::getClickAdUrl(const std::string& placement, const std::string& deviceId,
                                     const std::string& adId) const {
    return _reportOf(placement, deviceId, adId, "Click");
}

// Unlike the other reports, this one is a plain query string in which only the device id is
// scrambled. For launch day 3 and highest level 12 it ends in "&launchDay=3&maxLevel=12".
std::string TarvennAd::getClickAdUrl_s2s(const std::string& package, const std::string& placement,
                                         const std::string& deviceId, const std::string& adId) const {
    // Every value but the scrambled device id, which is URL-safe already, comes from outside and is encoded.
    return "dd=" + TarvennTool::encrypt(deviceId) + "&placementId=" + percentEncode(placement) +
           "&adsId=" + percentEncode(adId) + "&pn=" + percentEncode(package) +
           "&lan=" + percentEncode(TarvennTool::getCurrentLanguageCode()) +
           "&country=" + percentEncode(TarvennPlatform::getCountryCode()) +
           GTFormat("&launchDay=%d&maxLevel=%d", TarvennTool::getIntervalDayForFirstLaunch(),
                    TarvennFile::getInstance()->getMaxLevel());
}

void TarvennAd::showAd(int index) {
    std::scoped_lock lock(mutex());
    if (index < 0 || index >= getAdMaxNum()) return;
    TarvennNet::getInstance()->sendHttp(NET_ACT_HOUSE_AD_SHOW,
                                        getShowAdUrl(_placement, _deviceId, _element(index, kAdId)), {}, kReportRetries,
                                        kRetryDelaySec);
}

void TarvennAd::clickAd(int index) {
    std::scoped_lock lock(mutex());
    if (index < 0 || index >= getAdMaxNum()) return;
    const std::string package = _element(index, kPackage);
    const std::string adId = _element(index, kAdId);
    auto* net = TarvennNet::getInstance();
    net->sendHttp(NET_ACT_HOUSE_AD_CLICK, getClickAdUrl(_placement, _deviceId, adId), {}, kReportRetries,
                  kRetryDelaySec);
    net->sendHttp(NET_ACT_HOUSE_AD_TRACK_CLICK, getClickAdUrl_s2s(package, _placement, _deviceId, adId), {},
                  kReportRetries, kRetryDelaySec);
    // Comes last, so both reports have been handed to the network before the store page is opened.
    TarvennPlatform::showMarketForTarvenn(package);
}

int TarvennAd::getAdMaxNum() const {
    std::scoped_lock lock(mutex());
    return static_cast<int>(_entries.size());
}

std::string TarvennAd::getAdPlacementIdByMapIndex(int index) const {
    std::scoped_lock lock(mutex());
    if (index < 0 || index >= getAdMaxNum()) return "0";
    return _element(index, kAdId);
}

std::string TarvennAd::getAdPlacementIdSavedAll() const {
    std::scoped_lock lock(mutex());
    if (_entries.empty()) return "0";
    std::string ids;
    // Follows the entries, not the products: with two products whose ids are 7 and 9 the result is
    // ",7,7,9,9", starting with a comma.
    for (int index = 0; index < getAdMaxNum(); ++index) ids += "," + _element(index, kAdId);
    return ids;
}

Json::Array TarvennAd::getAdArray() const {
    std::scoped_lock lock(mutex());
    return _entries;
}

// Does not check the index. Callers test it against `getAdMaxNum` first and hold the lock, so the
// list cannot change in between.
std::string TarvennAd::_element(int index, Element element) const {
    return _entries[index][element].asString();
}

void TarvennAd::_onListReply(const std::string& text) {
    const Json reply = Json::parse(text);
    // Only status 1 replaces the list. With any other reply, unreadable text included, the old
    // entries stay. With status 1 the old entries go at once, so a reply whose `data` is missing,
    // or cannot be parsed after decryption, leaves the placement without ads.
    if (reply["status"].isNumber() && reply["status"].asDouble() == 1) {
        _entries.clear();
        if (reply["data"].isString()) {
            std::string error;
            const Json products = Json::parse(TarvennTool::decrypt(reply["data"].asString()), &error);
            if (error.empty()) {
                Json::Array entries;
                std::string adIds;
                const std::string folder = getHouseAdFolder();
                for (const Json& product : products.asArray()) {
                    const std::string package = product["productId"].asString();
                    // Recorded before the installed check, because the controller's
                    // `getInstalledAdArray` is there to find the installed packages, and those are
                    // the ones that the next line skips.
                    TarvennFile::addAdPackage(package);
                    if (TarvennPlatform::isInstalledApp(package)) continue;
                    const std::string url = product["Path"].asString();
                    const std::string name = TarvennTool::getFileNameNoSuffix(TarvennTool::getFileNameForPath(url));
                    // An empty name would make the test look at the house-ad folder itself, which
                    // may well exist, and the entry would then pass for unpacked. Such an entry
                    // keeps its address instead.
                    const bool unpacked = name != "" && name != "." && name != ".." &&
                                          engine::FileUtils::getInstance()->isDirectoryExist(folder + name);
                    const std::string adId = product["adsId"].asString();
                    adIds += "," + adId;
                    const Json entry(Json::Array{package, adId, unpacked ? name : url});
                    // Each product takes two entries, one after the other; the gateway's rotation counts on it.
                    entries.push_back(entry);
                    // Products 7 and 9 thus fill indexes 0 to 3 as 7, 7, 9, 9, while `adIds` names
                    // each product once, as ",7,9".
                    entries.push_back(entry);
                }
                _entries = std::move(entries);
                vuzAnalytics::VuzGoogleAnalytics::getInstance()->onGetInternalAdConfig(_placement, adIds);
            }
        }
    }
    // Runs after a refused reply as well: the unchanged list is written back, and archives that
    // are still missing get another download attempt.
    _store();
    startDownloadTask();
}

void TarvennAd::_store() const {
    TarvennFile::setAdDataArrayString(_placement, Json(_entries).dump());
}
