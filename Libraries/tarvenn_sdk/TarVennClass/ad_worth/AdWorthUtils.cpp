/*
 * Keeps a table of prices by ad key for the user's country, and books and reports a price when an
 * ad is shown. The country comes first: stored sources are read at once, an IP lookup serves when
 * they are silent, and a newly found country requests the server's table. The table starts from
 * the saved copy or else the app's file, whose entries also fill gaps; a server reply is merged
 * over it and saved for the next start. Price questions try a bidder, then a real price, then this
 * table, and hasDisplayPlacement passes the answer to totals, statistics and analytics.
 */
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

#include <algorithm>
#include <set>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdType.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {
namespace {

// Written by a server reply and by setEcpmForAdKey, and read back in _init, where a non-empty
// table takes precedence over the app's file.
constexpr const char* kSavedTableKey = "awu_2oi2_sc2";
/// Where the IP lookup's answer is kept, and two further stored codes that are only read.
constexpr const char* kStoredCountryKeys[] = {"awu_2oi2_ci1", "awu_2oi2_ci2", "awu_2oi2_ci3"};
// The default for a missing save parses as an empty object, so a first start is not treated as a
// damaged table.
constexpr const char* kNoSavedTable = "{}";

/// App-configuration keys of the services' base addresses (the log service listens on a port of its own).
constexpr const char* kAccountService = "account";
constexpr const char* kTrackingService = "tracking";
constexpr const char* kLogService = "ad_worth_log";
constexpr const char* kCountryPath = "/adsaccount/www/getCountry.php";
constexpr const char* kEcpmPath = "/palvek/getecpm.php";
constexpr const char* kEncryptedCpmPath = "/favr.log";
constexpr int kHttpOk = 200;
/// No price of a thousand shows comes near this. Each show adds its price to the stored worth, so that a larger one, as
/// a damaged reply or save gives, would soon make that worth infinite for good.
constexpr double kLargestEcpm = 1e6;
constexpr const char* kServerTable = "The server's value table";
constexpr const char* kSavedTable = "The saved value table";

/// False, with a line that names the table, for a number that is no price: negative, beyond the largest or no number.
/// A member of another type reads as 0, as it always has.
bool isPrice(const std::string& adKey, const base::Json& ecpm, const char* table) {
    // The range is tested for what is accepted, so a NaN, which fails both comparisons, ends in
    // the warning. The ends count as prices: 0 and 1000000 pass, -1 does not.
    const double value = ecpm.asDouble();
    if (!ecpm.isNumber() || (value >= 0 && value <= kLargestEcpm)) return true;
    base::logWarning("{} gives {} a value of {}, which lies outside 0 to {}, and is left out", table, adKey, value,
                     kLargestEcpm);
    return false;
}
// Bounds the reply that _onIpCountry takes for a country code: "US" passes, while a longer text
// such as an error message is dropped.
constexpr size_t kMaxCountryLength = 3;

/// Ad types whose revenue the attribution SDK hears from the mediation itself.
const std::set<std::string> kSelfReportingTypes = {
    "AdType_Interstitial_Applovin_MAX", "AdType_Interstitial_Applovin_MAX_Pool",
    "AdType_Video_Applovin_MAX",        "AdType_Video_Applovin_MAX_Pool",
    "AdType_Banner_Applovin_MAX",       "AdType_Banner_Applovin_MAX_Pool",
};

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// Empty when the service has no address: nothing is sent then.
std::string serviceUrl(const char* service, const std::string& path) {
    const std::string base = TarvennAppConfig::getInstance()->getServiceAddress(service);
    return base.empty() ? std::string() : base + path;
}

/// The body of a good answer, nothing otherwise.
std::optional<std::string> goodBody(const engine::HttpResponse& response) {
    // Both are needed: the transfer must have worked and the status must be exactly 200. An empty
    // body still counts as an answer, so callers check its content themselves.
    if (!response.succeeded || response.status != kHttpOk) return std::nullopt;
    return response.body;
}

base::Json::Object objectOf(const base::Json& value) {
    // A missing or wrongly typed member becomes an empty object, which lets callers loop over it
    // without a test of their own.
    return value.isObject() ? value.asObject() : base::Json::Object{};
}

std::string afterFirstUnderscore(const std::string& adKey) {
    // Cuts at the first underscore and keeps later ones: "a_b_c" gives "b_c". A key without one
    // gives an empty string.
    const auto position = adKey.find('_');
    return position == std::string::npos ? std::string() : adKey.substr(position + 1);
}

}  // namespace

AdWorthUtils* AdWorthUtils::getInstance() {
    // Starts as null instead of being built in the initializer, because a call to getInstance from
    // within that initializer would enter the same static's initialization again, which is
    // undefined.
    static AdWorthUtils* instance = nullptr;
    if (!instance) {
        // Published before it loads: the country's notices may ask for it.
        instance = new AdWorthUtils;
        instance->_initAmazonCmp();
        instance->_init();
    }
    return instance;
}

// Can still return an empty string: when no stored source knows the country, this call merely
// starts the IP lookup, whose answer comes later.
std::string AdWorthUtils::getCountry() {
    if (_country.empty()) _readCountry();
    return _country;
}

void AdWorthUtils::getCountry(CountryCallback callback) {
    // A known country is handed over before this call returns, so a callback must be ready to run
    // at once.
    if (!_country.empty()) {
        if (callback) callback(_country);
        return;
    }
    // Stored before the country is read, since _readCountry may find one and run the callback
    // within this very call. There is one slot, which holds the latest callback.
    _pendingCountryCallback = std::move(callback);
    _readCountry();
}

void AdWorthUtils::_initAmazonCmp() {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kAmazonFile)) return;
    std::string error;
    const auto document = base::Json::parse(files->getStringFromFile(kAmazonFile), &error);
    // The old prices are cleared further down, after the parse has succeeded, so a damaged file
    // leaves the map as it was.
    if (!error.empty()) return;
    _amazonPrices.clear();
    for (const auto& [pricePoint, price] : objectOf(document)) _amazonPrices[pricePoint] = price.asFloat();
}

void AdWorthUtils::_init() {
    if (!TarvennAppConfig::getInstance()->isUseAdSdk()) return;
    // Has to come before the tables: _readFromApp and _parseBidderDefaultEcpm pick their section
    // by _country. In dynamic mode the price section does not depend on a country, so loading goes
    // on without one.
    _readCountry();
    if (_country.empty() && !AdConfig::_isDynamic) return;
    base::Json::Object saved = _readFromServerSaved();
    const base::Json::Object whole = _readWholeConfigFromApp();
    // The app's prices stand in for an empty save. With a save present they still serve below,
    // where they add the keys that the save lacks.
    if (saved.empty()) saved = _readFromApp(whole);
    _parseJsonObject(saved, kSavedTable);
    _compareWithBuiltInData(_readFromApp(whole));
    if (!_country.empty()) _parseBidderDefaultEcpm(whole);
}

void AdWorthUtils::_readCountry() {
    // The first source that knows a country decides. Taking the first one that differs from the current country
    // would make two sources take turns at every refresh.
    const std::string fromInstall = adsource::AdSourceUtils::getInstance()->getCountryCode();
    std::string country = fromInstall;
    // Runs through the stored codes in order and stops at the first that is not empty, so a later
    // one matters just when those before it are missing.
    for (const char* key : kStoredCountryKeys) {
        if (!country.empty()) break;
        country = settings().getStringForKey(key);
    }
    // An unchanged country causes no notices and no new request for the table.
    if (!country.empty() && country != _country) {
        _onCountryReallyChanged(country);
        return;
    }
    // Reached when no new country was found. The lookup is made even if a stored code is known, as
    // long as the install source names none, so that a stored code can be refreshed.
    if (fromInstall.empty()) _getCountryFromIp1();
}

void AdWorthUtils::_onCountryReallyChanged(const std::string& country) {
    // Set before the notices go out, so that one which asks getCountry in turn gets the new value
    // and does not start another search.
    _country = country;
    AdWorthLogSender::getInstance()->onAdWorthCountryGot(country);
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onAdWorthCountryGot(country);
    readEcpmFromServer();
    // The slot is emptied before the callback runs, so a callback registered from inside it is not
    // wiped. The server's table has merely been requested by then, and prices may still be those
    // held before.
    if (auto callback = std::exchange(_pendingCountryCallback, nullptr)) callback(country);
}

void AdWorthUtils::_getCountryFromIp1() {
    // Allows one lookup at a time. The flag is set after the address check, since without a
    // request no answer would come to reset it.
    if (_isAskingIp) return;
    const std::string url = serviceUrl(kAccountService, kCountryPath);
    if (url.empty()) return;
    _isAskingIp = true;
    engine::HttpClient::getInstance()->send({.url = url}, [this](const engine::HttpResponse& response) {
        // Reset before the answer is judged, so a failed lookup can be tried again later.
        _isAskingIp = false;
        if (const auto body = goodBody(response)) _onIpCountry(*body);
    });
}

void AdWorthUtils::_onIpCountry(const std::string& body) {
    if (body.empty() || body.size() > kMaxCountryLength) return;
    // Stored before _init runs, because _readCountry takes the code from there. On a first start
    // with nothing stored, a reply of "US" is saved, _init reads it back, and it becomes the
    // country through _onCountryReallyChanged.
    settings().setStringForKey(kStoredCountryKeys[0], body);
    if (body != _country) _init();
}

// A damaged save counts as an empty one, which makes _init fall back on the app's file.
base::Json::Object AdWorthUtils::_readFromServerSaved() {
    std::string error;
    const auto document = base::Json::parse(settings().getStringForKey(kSavedTableKey, kNoSavedTable), &error);
    return error.empty() ? objectOf(document) : base::Json::Object{};
}

base::Json::Object AdWorthUtils::_readWholeConfigFromApp() const {
    const std::string path = AdConfig::_isDynamic ? std::string(kDynamicFolder) + "/" + kConfigFile : kConfigFile;
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        TRASSERT(false, "adworth::广告价值配置文件不存在", AssertLevel::Blocking);
        return {};
    }
    std::string error;
    const auto document = base::Json::parse(files->getStringFromFile(path), &error);
    if (!error.empty()) {
        // The ad values then come from the server's table alone.
        base::logError("The ad value file {} is damaged: {}", path, error);
        return {};
    }
    AdConfig::checkAdConfigPackageName(document["package"].asString(), path);
    return objectOf(document);
}

// The file has two layouts: in dynamic mode one flat table under "prices", otherwise one table per
// country under "countries".
base::Json::Object AdWorthUtils::_readFromApp(const base::Json::Object& whole) const {
    const base::Json document(whole);
    if (AdConfig::_isDynamic) return objectOf(document["prices"]);
    return objectOf(document["countries"][_country]);
}

// Replaces the whole table. A refused key ends up absent, not 0, so _tableEcpm may still find a
// price under the key's tail.
void AdWorthUtils::_parseJsonObject(const base::Json::Object& members, const char* table) {
    _ecpms.clear();
    for (const auto& [adKey, ecpm] : members) {
        if (isPrice(adKey, ecpm, table)) _ecpms[adKey] = ecpm.asFloat();
    }
}

void AdWorthUtils::_compareWithBuiltInData(const base::Json::Object& builtIn) {
    // try_emplace leaves existing keys alone: with 2.5 in the save and 1.0 built in, 2.5 stays,
    // while a key that is just built in is added.
    for (const auto& [adKey, ecpm] : builtIn) _ecpms.try_emplace(adKey, ecpm.asFloat());
}

void AdWorthUtils::_parseBidderDefaultEcpm(const base::Json::Object& whole) {
    // Emptied first, so that defaults of a previous country do not outlive a change to one that
    // has no entry for them.
    _bidderDefaults.clear();
    for (const auto& [adKey, price] : objectOf(base::Json(whole)["bidder_default"][_country])) {
        _bidderDefaults[adKey] = price.asFloat();
    }
}

void AdWorthUtils::readEcpmFromServer() {
    if (_country.empty() && !AdConfig::_isDynamic) return;
    // In dynamic mode the request names "ALL" even if the country is known, in line with the flat
    // table that the file uses there.
    const std::string country = AdConfig::_isDynamic ? "ALL" : _country;
    const std::string url = serviceUrl(kTrackingService, kEcpmPath);
    if (url.empty()) return;
    const std::string query =
        "?packagename=" + percentEncode(TarvennPlatform::getPackageName()) + "&country=" + percentEncode(country);
    engine::HttpClient::getInstance()->send({.url = url + query}, [this](const engine::HttpResponse& response) {
        if (const auto body = goodBody(response)) _onServerTable(*body);
    });
}

void AdWorthUtils::_onServerTable(const std::string& body) {
    std::string error;
    const auto document = base::Json::parse(body, &error);
    // A reply that cannot be parsed changes neither the table in use nor the save.
    if (!error.empty()) return;
    // The outer names mean nothing here; on a key that several hold, the last in order wins.
    base::Json::Object merged;
    // Flattens the groups into one table: {"a": {"k": 1}, "b": {"k": 2}} gives k the value 2.
    for (const auto& [group, prices] : objectOf(document)) {
        // A value that is no price leaves the one held before.
        for (const auto& [adKey, ecpm] : objectOf(prices)) {
            if (isPrice(adKey, ecpm, kServerTable)) merged.insert_or_assign(adKey, ecpm);
        }
    }
    // Done after the server's values are in, so they win, and keys the reply does not mention keep
    // their present price.
    for (const auto& [adKey, ecpm] : _ecpms) merged.try_emplace(adKey, static_cast<double>(ecpm));
    // With nothing received and nothing held, the save is left untouched.
    if (merged.empty()) return;
    settings().setStringForKey(kSavedTableKey, base::Json(merged).dump());
    _parseJsonObject(merged, kServerTable);
}

void AdWorthUtils::setEcpmForAdKey(const std::string& adKey, float ecpm) {
    // Takes effect at once and is saved with the whole table. After a restart it still goes before
    // the built-in price, provided it passes isPrice, until a server reply names the key.
    _ecpms[adKey] = ecpm;
    _saveTable(_ecpms);
}

void AdWorthUtils::_saveTable(const Table& table) const {
    base::Json::Object members;
    for (const auto& [adKey, ecpm] : table) members.emplace(adKey, static_cast<double>(ecpm));
    settings().setStringForKey(kSavedTableKey, base::Json(std::move(members)).dump());
}

// Tries the exact key, then the part behind the first underscore, so "x_12_34" can use the price
// of "12_34". It returns a pointer so that a missing price differs from a price of 0; the pointer
// holds until the entry is removed, so use it before the table is reloaded.
const float* AdWorthUtils::_tableEcpm(const std::string& adKey) const {
    if (const auto found = _ecpms.find(adKey); found != _ecpms.end()) return &found->second;
    // Without this a key with no underscore would be looked up a second time as the empty string.
    if (adKey.find('_') == std::string::npos) return nullptr;
    const auto tail = _ecpms.find(afterFirstUnderscore(adKey));
    return tail == _ecpms.end() ? nullptr : &tail->second;
}

// The first source that knows the key decides: its bidder, then the real price, then the table
// with its tail rule. An unknown key is worth 0.
float AdWorthUtils::getEcpmForAdKey(const std::string& adKey) const {
    if (AdBidder* bidder = AdBidderFactory::getInstance()->getBidder(adKey))
        return AdBiddable(bidder).getStatisticPrice();
    if (const auto real = _realEcpms.find(adKey); real != _realEcpms.end()) return real->second;
    const float* ecpm = _tableEcpm(adKey);
    return ecpm ? *ecpm : 0;
}

float AdWorthUtils::getRealEcpmForAdKey(const std::string& adKey) const {
    const auto found = _realEcpms.find(adKey);
    return found == _realEcpms.end() ? 0 : found->second;
}

float AdWorthUtils::getBidderDefaultEcpm(const std::string& adKey) const {
    // An id without a bidder gets 0 even if the file lists a default for it.
    if (!AdBidderFactory::getInstance()->getBidder(adKey)) return 0;
    const auto found = _bidderDefaults.find(adKey);
    return found == _bidderDefaults.end() ? 0 : found->second;
}

float AdWorthUtils::getFacebookBoundPrice(AdType type, AdShowType showType, const std::string& adKey) const {
    // The larger of the two applies: a default of 1.5 and a bound of 2 give 2.
    return std::max(getBidderDefaultEcpm(adKey), AdRule::getInstance()->getBoundPrice(showType, type, adKey));
}

float AdWorthUtils::getAmazonPrice(const std::string& pricePoint) const {
    const auto found = _amazonPrices.find(pricePoint);
    TRASSERT(found != _amazonPrices.end(), "配置文件出错!");
    // The -1 marks an unknown price point and cannot be mistaken for a listed price of 0.
    return found == _amazonPrices.end() ? -1 : found->second;
}

// Finds the pool unit whose table price lies closest below the bidder's converted price. The pool
// is chosen by the bidder's ad type; for other types, without a bidder or adapter, or with no
// cheaper unit, the key passed in comes back.
std::string AdWorthUtils::getAdKeyPriceLessThanBidder(const std::string& adKey) const {
    const AdBidder* bidder = AdBidderFactory::getInstance()->getBidder(adKey);
    if (!bidder || !bidder->adapter) return adKey;
    AdUtils* facade = AdUtils::shared();
    AdUtilsReader::Items items;
    switch (bidder->adapter->adType) {
        case AdType_Interstitial_Facebook_Bid:
            // A front end that does not exist leaves the list empty, which leads to the fallback
            // key.
            if (AdUtilsInterstitial* front = facade->getInterstitialUtils()) items = front->getAllPoolMap();
            break;
        case AdType_Video_Facebook_Bid:
            if (AdUtilsVideo* front = facade->getVideoUtils()) items = front->getAllPoolMap();
            break;
        case AdType_Banner_Facebook_Bid:
            if (AdUtilsBanner* front = facade->getBannerAdUtils()) items = front->getAllPoolMap();
            break;
        default: return adKey;
    }
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const auto& item : items) keys.push_back(item->adUnitId);
    return _closestKeyBelow(bidder->getConvertedPrice(), keys, adKey);
}

std::string AdWorthUtils::_closestKeyBelow(float price, const std::vector<std::string>& keys,
                                           const std::string& fallback) const {
    const std::string* best = nullptr;
    float bestDifference = 0;
    for (const std::string& key : keys) {
        // Goes to the table directly, so bidder and real prices play no part, and a key without an
        // entry is skipped instead of counting as 0.
        const float* ecpm = _tableEcpm(key);
        if (!ecpm) continue;
        const float difference = price - *ecpm;
        // Strictly below: for a price of 5 and entries of 3, 4.5, 5 and 6 the differences are 2,
        // 0.5, 0 and -1, and 4.5 wins. Of two equal differences the earlier key stays.
        if (difference > 0 && (!best || difference < bestDifference)) {
            best = &key;
            bestDifference = difference;
        }
    }
    return best ? *best : fallback;
}

namespace {

/// The page that the front end of the show type shows or showed last; "Unknown" while none did.
std::string showingPage(AdShowType type) {
    AdUtils* facade = AdUtils::shared();
    if (type == INTERSTITIAL && facade->getInterstitialUtils()) {
        return facade->getInterstitialUtils()->getCurrentShowingPageName();
    }
    if (type == VIDEO && facade->getVideoUtils()) return facade->getVideoUtils()->getCurrentShowingPageName();
    return "Unknown";
}

}  // namespace

std::string AdWorthUtils::getAdShowTimingString(const std::string& adKey) const {
    // The false lets house ads be found too. An id that is not registered falls to the default
    // branch, where its bidder's adapter tells the show type.
    switch (AdWorthStatistic::getInstance()->adInterstitialAdWorthType(adKey, false)) {
        case BANNER: return "banner";
        case INTERSTITIAL: return showingPage(INTERSTITIAL);
        case VIDEO: return showingPage(VIDEO);
        default: {
            const AdBidder* bidder = AdBidderFactory::getInstance()->getBidder(adKey);
            if (!bidder || !bidder->adapter) return "Unknown";
            const AdShowType type = getAdShowTypeByAdType(bidder->adapter->adType);
            return type == BANNER ? "banner" : showingPage(type);
        }
    }
}

void AdWorthUtils::hasDisplayPlacement(const std::string& adKey, AdType type, const std::string& typeName) {
    hasDisplayPlacementWithPrice(adKey, type, typeName, getEcpmForAdKey(adKey));
}

// Books one show. The caller's price goes unchanged to the totals, the statistics, the analytics
// and the revenue report, so that these agree.
void AdWorthUtils::hasDisplayPlacementWithPrice(const std::string& adKey, AdType type, const std::string& typeName,
                                                float price) {
    AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType(adKey, price);
    const std::string timing = getAdShowTimingString(adKey);
    const AdBidder* bidder = AdBidderFactory::getInstance()->getBidder(adKey);
    if (bidder && bidder->adapter && isAdTypeFacebookAd(bidder->adapter->adType) && !bidder->encryptCpm.empty()) {
        _sendFacebookEncrptedCPMToVuzServer(bidder->encryptCpm);
    }
    // The subscript adds an empty entry for a key without network information, so an unknown key
    // yields an empty string here.
    const std::string networkInfo = _networkInfos[adKey];
    TarvennAdStatistics::getInstance()->recordAdShow(adKey, bidder != nullptr, price);
    // A show of an unregistered id is left out of the launch count, because its show type comes
    // from the registry; the other reports still receive it.
    if (const auto info = AdWorthStatistic::getInstance()->getAdIdInfo(adKey)) {
        TarvennUserData::getInstance()->incrementLaunchAdShowCount(info->showType);
    }
    event::AdWorthEventDataUtils::getInstance()->addAdShowInfoInMins(type, price);
    auto* analytics = vuzAnalytics::VuzGoogleAnalytics::getInstance();
    analytics->onAdShow(adKey, price, type, typeName, timing, networkInfo);
    analytics->setPrice(price);
    _sendFirebaseGoogleAROTestEvent(adKey, type, price, timing);

    // These types would otherwise have their revenue counted twice. Since this leaves the method,
    // steps meant for other types as well belong above it.
    if (kSelfReportingTypes.contains(typeName)) return;
    const auto word = adTypeToPlatform.find(type);
    // A type without an entry in adTypeToPlatform is reported under its type name.
    TarvennPlatform::sendAdjustAdRevenue(price, word != adTypeToPlatform.end() ? word->second : typeName, adKey, "");
}

void AdWorthUtils::_sendFirebaseGoogleAROTestEvent(const std::string& adKey, AdType type, float price,
                                                   const std::string& timing) const {
    const AdAdapter* adapter = AdAdapterFactory::getInstance()->getAdapter(adKey);
    // Without an adapter the event still goes out, with an empty platform.
    const std::string platform = adapter ? adapter->platform : std::string();
    TarvennPlatform::sendFirebaseOnAdShowEvent(platform, getAdshowTypeString(type), timing, price);
}

void AdWorthUtils::_sendFacebookEncrptedCPMToVuzServer(const std::string& encryptedCpm) const {
    const std::string url = serviceUrl(kLogService, kEncryptedCpmPath);
    if (url.empty()) return;
    const base::Json body(base::Json::Object{
        {"uuid", TarvennFile::getInstance()->getRandomUUID()},
        {"cpm", encryptedCpm},
        {"local_time", TarvennTool::getCurTimeSec()},
        {"pkg", TarvennPlatform::getPackageName()},
    });
    // Sent without a callback, so a failed transfer is neither noticed nor repeated here.
    engine::HttpClient::getInstance()->send({.method = engine::HttpRequest::Method::Post,
                                             .url = url,
                                             .headers = {"Content-Type: application/json"},
                                             .body = body.dump()});
}

}  // namespace ad
