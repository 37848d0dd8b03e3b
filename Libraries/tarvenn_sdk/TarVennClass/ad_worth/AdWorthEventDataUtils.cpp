#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEListUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthStatistic.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad::event {
namespace {

constexpr const char* kUnsentWorthPrefix = "adwdu_213_oldTotal";
constexpr const char* kTimeStampPrefix = "oldInGameTotalTimeName";
constexpr const char* kTotalSentPrefix = "adwedu_total_send_worth_";
constexpr const char* kDailyWorthKey = "adwdu_daily_worth";
constexpr const char* kWindowKey = "adwedu_adshow_info_in_mins";
constexpr const char* kInterAvgKey = "adwedu_pre_20_inter_avg_ecpm";
constexpr const char* kShouldShowKey = "adwedu_inter_ad_should_show_count";
constexpr const char* kNetShouldShowKey = "adwedu_inter_ad_net_should_show_count";
constexpr const char* kShowKey = "adwedu_inter_ad_show_count";
constexpr const char* kWorthLevel1Key = "ud_key_adShowInter_total5";
constexpr const char* kWorthLevel2Key = "ud_key_adShowInter_totalx3";
constexpr const char* kWorthLevel3Key = "ud_key_adShowInter_totalx8";
constexpr const char* kFirstDayRecordKey = "isHaveEventRecordForFirstDay20Mins";
constexpr const char* kPurchaseKey = "AdWorthEventDataUtils_Purchase_increase_value";
constexpr const char* kMaxRequestEcpmFormat = "max_ad_request_ecpm_%d";
constexpr const char* kSentWorthLevelPrefix = "adwedu_sended_worth_level_";
constexpr const char* kMissingKey = "不存在的 key!";
constexpr const char* kGameTimeMark = "GameTotalTime";

/// The key whose weighted total user statistics watch, and the custom slot that gets it.
constexpr int kWatchedWorthKey = 393;
constexpr int kWatchedWorthSlot = 24;
/// The worth flags are decided when this many interstitials have been shown.
constexpr int kWorthLevelInterstitials = 19;
constexpr int kWorthLevel3Shows = 9;
constexpr int kWorthLevel2Shows = 10;
constexpr int kAverageOfFirstInterstitials = 20;
/// The daily values cover day indexes 0 to 7; the sums read the first seven.
constexpr int kLastDailyIndex = 7;
constexpr int kWeekDays = 7;
constexpr int kCopyFromKey = 0;
constexpr int kCopyToKey = 6;
constexpr int kWindowRecordPieces = 3;

engine::UserDefault& settings() {
    return *engine::UserDefault::getInstance();
}

/// A stored amount that is no finite number (a damaged store) would stay so through every sum, be sent as a value and
/// name reports; it reads as none.
float storedAmount(const std::string& key, float fallback = 0) {
    const float amount = settings().getFloatForKey(key, fallback);
    if (std::isfinite(amount)) return amount;
    base::logWarning("the stored amount '{}' is {}; it reads as 0", key, amount);
    return 0;
}

/// Value factors by upper-case country code.
const std::map<std::string, float>& countryTable() {
    static const std::map<std::string, float> table = [] {
        const std::pair<float, const char*> rows[] = {
            {1.35f, "JP"},
            {1.2f, "US"},
            {1.05f, "CH"},
            {1.02f, "AU"},
            {0.96f, "CA"},
            {0.81f, "DE AT"},
            {0.77f, "GB"},
            {0.75f, "HK"},
            {0.72f, "NZ"},
            {0.67f, "NO"},
            {0.63f, "SG"},
            {0.61f, "DK"},
            {0.6f, "KR"},
            {0.56f, "SE"},
            {0.54f, "FR"},
            {0.47f, "BE"},
            {0.46f, "TW ZA"},
            {0.43f, "NL"},
            {0.4f, "IL"},
            {0.37f, "FI"},
            {0.36f, "ES"},
            {0.34f, "CZ"},
            {0.33f, "IT"},
            {0.32f, "PL"},
            {0.3f, "MO"},
            {0.29f, "IE LU AE"},
            {0.27f, "SK"},
            {0.26f, "PR"},
            {0.25f, "MT PT"},
            {0.23f, "MY"},
            {0.22f, "KW"},
            {0.21f, "GR"},
            {0.19f, "HU"},
            {0.18f, "ID RU"},
            {0.17f, "PA TH SA"},
            {0.16f, "SI LV MX EE"},
            {0.15f, "UY CY AR CL QA"},
            {0.14f, "CR"},
            {0.13f, "BR RO BG"},
            {0.12f, "CO PH LT OM PE"},
            {0.11f, "BH"},
            {0.1f, "TR NG"},
            {0.09f, "PY"},
            {0.08f, "IN GT KE GH VN"},
            {0.07f, "MM GE EC"},
            {0.06f, "JO DO ET LK MA LB UA UZ SV MD"},
            {0.05f, "KZ AM PK BY HN BD EG BO"},
            {0.04f, "DZ AZ KH VE IQ KG"},
            {0.03f, "TN"},
        };
        std::map<std::string, float> codes;
        for (const auto& [factor, list] : rows) {
            for (const std::string& code : split1(list, " ")) codes.emplace(code, factor);
        }
        return codes;
    }();
    return table;
}

}  // namespace

int getUserDays(TimeType type) {
    switch (type) {
        case LOCAL: return TarvennTool::getIntervalDayForFirstLaunch();
        case UTC_INSTALL: return TarvennTool::getIntervalDayForInstall();
        default: return TarvennTool::getIntervalDayForFirstLaunchUTC();
    }
}

int todayPlayMinutes(TimeType type) {
    constexpr int kSecondsPerMinute = 60;
    const int seconds = type == LOCAL ? gtuser2::GTUser::getInstance()->getTodayGameTime()
                                      : GameTimeDataMonitor::getInstance()->getTodayPlayTimeSecUTC();
    return seconds / kSecondsPerMinute;
}

int totalLogInDays(TimeType type) {
    return GameTimeDataMonitor::getInstance()->getTotalLoginDays(type != LOCAL);
}

std::string _getTotalSentWorthKey(int key) {
    return kTotalSentPrefix + std::to_string(key);
}

void sendFacebookPurchaseDebugGTData(int key, float value) {
    if (key == kWatchedWorthKey)
        gtuser2::GTUser::getInstance()->TRInternalsetCustomInt(kWatchedWorthSlot, base::truncate(value));
}

AdWorthEventDataUtils* AdWorthEventDataUtils::getInstance() {
    static AdWorthEventDataUtils* instance = nullptr;
    if (!instance) {
        // Published before it loads, so that anything it asks may ask for it in turn.
        instance = new AdWorthEventDataUtils;
        instance->init();
    }
    return instance;
}

AdWorthEventDataUtils::AdWorthEventDataUtils()
    : _todayLogin(engine::RefPtr<AWEDB_TodayLogin>::adopt(new AWEDB_TodayLogin)) {}

void AdWorthEventDataUtils::init() {
    _todayLogin->onInit();
    const int videoShows = statVideoShows;
    updateCommonValue();
    statVideoShows = videoShows;
    firstDayPlayRecord = _getUserDefaultIntValue(kFirstDayRecordKey);
    const auto* config = TarvennAppConfig::getInstance();
    googleS2SDeviceToken = config->getGoogleS2SDeviceToken();
    googleS2SLinkId = config->getGoogleS2SLinkId();
    _initCountAdshowNumForEvent();
    _purchaseIncreaseValue = storedAmount(kPurchaseKey);
    _copyWorthKeyToNewKeyWorkOnlyOnce(kCopyFromKey, kCopyToKey);
    _initDailyWorthVector();
    _initAdShowInfoMap();
    interAvgEcpmPre20 = storedAmount(kInterAvgKey);
    // Counts, which no interstitial leaves below zero: one that the store holds there reads as none.
    _interNetShouldShowCount =
        base::storedCount(_getUserDefaultIntValue(kNetShouldShowKey), "interstitials due online");
    _interShouldShowCount = base::storedCount(_getUserDefaultIntValue(kShouldShowKey), "interstitials due");
    _interShowCount = base::storedCount(_getUserDefaultIntValue(kShowKey), "interstitials shown");
}

void AdWorthEventDataUtils::updateCommonValue() {
    // The stored total stops at the largest int, where a damaged store may also have set it.
    totalGameTimeSec = base::addedToCount(TarvennFile::getInstance()->getGameTotalTimeSec(),
                                          TarvennTool::getIntervalTimeForStart(kGameTimeMark), "seconds played");
    hoursSinceFirstLaunch = base::saturate<int>(
        (TarvennTool::getCurTimeSec() - TarvennFile::getInstance()->getFirstLaunchSec()) / kSecondsPerHour);
    const auto* statistic = AdWorthStatistic::getInstance();
    statInterShows = statistic->adShowExceptTarvenn(INTERSTITIAL);
    statBannerShows = statistic->adShow(BANNER);
    statVideoShows = statistic->adShow(VIDEO);
}

void AdWorthEventDataUtils::onPause() {
    _saveAdShowInfoMap();
    _todayLogin->onPause();
}

void AdWorthEventDataUtils::clearAllKeysWhenRestart() {
    _timeStamps.clear();
    _unsentWorth.clear();
    _totalSentRanges.clear();
    worthLevels.clear();
    _weightTypes.clear();
}

std::string AdWorthEventDataUtils::_getRenameIntKey(const std::string& prefix, int key) {
    // Counted in a wider type: an event file may number a key up to the largest int, whose name is then that plus one.
    return key == 0 ? prefix : prefix + std::to_string(static_cast<int64_t>(key) + 1);
}

void AdWorthEventDataUtils::initAllTimeKey(const std::set<int>& keys) {
    for (const int key : keys) _timeStamps[key] = _getUserDefaultIntValue(_getRenameIntKey(kTimeStampPrefix, key));
}

void AdWorthEventDataUtils::_loadTimeKey(int key) {
    if (!_timeStamps.contains(key)) initAllTimeKey({key});
}

int AdWorthEventDataUtils::getLastTimeStampSec(int key) {
    TRASSERT(_timeStamps.contains(key), kMissingKey);
    _loadTimeKey(key);
    return _timeStamps[key];
}

void AdWorthEventDataUtils::updateTimeStampSec(int key, int value) {
    if (key < 0) return;
    _timeStamps[key] = value;
    _setUserDefaultIntValue(_getRenameIntKey(kTimeStampPrefix, key), value);
}

void AdWorthEventDataUtils::initAllWorthKey(const std::set<int>& keys) {
    for (const int key : keys) {
        _unsentWorth[key] = storedAmount(_getRenameIntKey(kUnsentWorthPrefix, key));
        _totalSentWorth[key] = storedAmount(_getTotalSentWorthKey(key));
    }
}

void AdWorthEventDataUtils::_loadWorthKey(int key) {
    if (!_unsentWorth.contains(key)) initAllWorthKey({key});
}

float AdWorthEventDataUtils::getUnsendWorthUSD(int key) {
    TRASSERT(_unsentWorth.contains(key), kMissingKey);
    _loadWorthKey(key);
    return _unsentWorth[key] / kUnitsPerUSD;
}

void AdWorthEventDataUtils::_setUnsentWorth(int key, float units) {
    // A worth that a file's interval takes past the float range would be stored infinite and read back as 0: it stops
    // at the largest float of its sign.
    if (std::isinf(units)) {
        base::logWarning("the worth unsent for {} goes past the float range; it stays at its end", key);
        units = std::copysign(std::numeric_limits<float>::max(), units);
    }
    _unsentWorth[key] = units;
    settings().setFloatForKey(_getRenameIntKey(kUnsentWorthPrefix, key), units);
}

void AdWorthEventDataUtils::updataWorthClear(int key) {
    if (key < 0) return;
    _loadWorthKey(key);
    _setUnsentWorth(key, 0);
}

void AdWorthEventDataUtils::updataUnsendWorthUSD(int key, float usd) {
    if (key < 0) return;
    _loadWorthKey(key);
    _setUnsentWorth(key, usd * kUnitsPerUSD);
}

void AdWorthEventDataUtils::updataWorthMinusIntervalUSD(int key, float usd) {
    if (key < 0) return;
    _loadWorthKey(key);
    _setUnsentWorth(key, std::fma(-usd, kUnitsPerUSD, _unsentWorth[key]));
}

float AdWorthEventDataUtils::getTotalWorth(int key) {
    if (key >= 0) _loadWorthKey(key);
    const auto found = _totalSentWorth.find(key);
    return found == _totalSentWorth.end() ? 0 : found->second;
}

void AdWorthEventDataUtils::addUserOldTotalAdWorthNum(float value) {
    _addUserOldTotalWorth(value);
    _updateInterAvgEcpmUSDPre20();
}

void AdWorthEventDataUtils::_addUserOldTotalWorth(float value) {
    for (auto& [key, unsent] : _unsentWorth) {
        const float weighted = _weightTheWorth(key, value);
        float& total = _totalSentWorth[key];
        const float before = total;
        base::addToTotal(total, weighted, "the worth sent for " + std::to_string(key));
        settings().setFloatForKey(_getTotalSentWorthKey(key), total);
        if (key == kWatchedWorthKey) sendFacebookPurchaseDebugGTData(key, total);
        base::addToTotal(unsent, _rangeByTotalSentWorth(key, weighted, before, total),
                         "the worth unsent for " + std::to_string(key));
        settings().setFloatForKey(_getRenameIntKey(kUnsentWorthPrefix, key), unsent);
    }
    _updateDailyWorth(value);
}

void AdWorthEventDataUtils::_updateDailyWorth(float value) {
    const int day = TarvennTool::getIntervalDayForFirstLaunchUTC();
    if (day < 0 || day > kLastDailyIndex) return;
    if (static_cast<int>(_dailyWorth.size()) < day + 1) _dailyWorth.resize(day + 1, 0);
    base::addToTotal(_dailyWorth[day], value, "the worth of the day");
    settings().setStringForKey(kDailyWorthKey, vector2StringNoParen(_dailyWorth, "*"));
}

void AdWorthEventDataUtils::_updateInterAvgEcpmUSDPre20() {
    const auto* statistic = AdWorthStatistic::getInstance();
    const int shows = statistic->adShow(INTERSTITIAL);
    if (shows < 1 || shows > kAverageOfFirstInterstitials) return;
    interAvgEcpmPre20 = statistic->adWorth(INTERSTITIAL) / static_cast<float>(shows);
    settings().setFloatForKey(kInterAvgKey, interAvgEcpmPre20);
}

void AdWorthEventDataUtils::_initDailyWorthVector() {
    _dailyWorth.clear();
    string2Vector(_dailyWorth, settings().getStringForKey(kDailyWorthKey), '*');
}

float AdWorthEventDataUtils::getSumOfTheDailyValue() const {
    const int day = TarvennTool::getIntervalDayForFirstLaunchUTC();
    // A clock set before the first launch gives a day before the first: nothing is counted then.
    if (day < 0) return 0;
    const int days = std::min({day < kWeekDays - 1 ? day + 1 : kWeekDays, static_cast<int>(_dailyWorth.size())});
    // Each day stops at the largest float, and so does their sum, where it became infinite and was sent so.
    float sum = 0;
    for (int i = 0; i < days; ++i) base::addToTotal(sum, _dailyWorth[i], "the worth of the first week");
    return sum;
}

float AdWorthEventDataUtils::getSumOfTheDailyValueComponentsUSD() const {
    const int day = TarvennTool::getIntervalDayForFirstLaunchUTC();
    if (day < 0) return 0;
    const int elapsed = std::min(day, kWeekDays - 1);
    const auto daysLeft = static_cast<float>(kWeekDays - elapsed);
    const int days = std::min(elapsed + 1, static_cast<int>(_dailyWorth.size()));
    float sum = 0;
    for (int i = 0; i < days; ++i) base::addToTotal(sum, _dailyWorth[i] / daysLeft, "the worth of the first week");
    return sum / kUnitsPerUSD;
}

void AdWorthEventDataUtils::updatePurchaseIncreaseValue(float price) {
    TRASSERT(price >= 0, "purchase Value is illegal!");
    // Nor is a price that is no finite number, which the sum would keep for good.
    if (!(price >= 0) || !std::isfinite(price)) return;
    // The sum stops at the largest float, where it would be stored infinite and read back as 0.
    base::addToTotal(_purchaseIncreaseValue, price, "the purchases since the last value event");
    settings().setFloatForKey(kPurchaseKey, _purchaseIncreaseValue);
}

void AdWorthEventDataUtils::clearPurchaseIncreaseAfterEventSend() {
    _purchaseIncreaseValue = 0;
    settings().setFloatForKey(kPurchaseKey, _purchaseIncreaseValue);
}

void AdWorthEventDataUtils::interShouldShow() {
    base::addToCount(_interShouldShowCount, 1, "interstitials due");
    if (TarvennPlatform::isNetworkAvailable())
        base::addToCount(_interNetShouldShowCount, 1, "interstitials due online");
    settings().setIntegerForKey(kShouldShowKey, _interShouldShowCount);
    settings().setIntegerForKey(kNetShouldShowKey, _interNetShouldShowCount);
}

void AdWorthEventDataUtils::interShow() {
    base::addToCount(_interShowCount, 1, "interstitials shown");
    settings().setIntegerForKey(kShowKey, _interShowCount);
}

float AdWorthEventDataUtils::getInterShowRate() const {
    if (_interShouldShowCount <= 0) return -1;
    return static_cast<float>(_interShowCount) / static_cast<float>(_interShouldShowCount);
}

float AdWorthEventDataUtils::getUserNetworkingRate() const {
    if (_interShouldShowCount <= 0) return 0;
    return static_cast<float>(_interNetShouldShowCount) / static_cast<float>(_interShouldShowCount);
}

void AdWorthEventDataUtils::countAdshowNumForEvent() {
    if (_worthLevelFlag1) return;
    const auto* statistic = AdWorthStatistic::getInstance();
    if (statistic->adShowExceptTarvenn(INTERSTITIAL) != kWorthLevelInterstitials) return;
    _worthLevelFlag1 = true;
    settings().setIntegerForKey(kWorthLevel1Key, 1);
    const int topShows = statistic->adInterstitialShowNum(kWorthLevel2);
    if (topShows > kWorthLevel3Shows) {
        _worthLevelFlag3 = true;
        settings().setIntegerForKey(kWorthLevel3Key, 1);
    }
    if (base::addSaturated(topShows, statistic->adInterstitialShowNum(kWorthLevel1)) >= kWorthLevel2Shows) {
        _worthLevelFlag2 = true;
        settings().setIntegerForKey(kWorthLevel2Key, 1);
    }
}

void AdWorthEventDataUtils::_initCountAdshowNumForEvent() {
    _worthLevelFlag1 = _getUserDefaultIntValue(kWorthLevel1Key) > 0;
    _worthLevelFlag2 = _getUserDefaultIntValue(kWorthLevel2Key) > 0;
    _worthLevelFlag3 = _getUserDefaultIntValue(kWorthLevel3Key) > 0;
}

int AdWorthEventDataUtils::getUserWorthLevel() const {
    if (_worthLevelFlag3) return 3;
    if (_worthLevelFlag2) return 2;
    return _worthLevelFlag1 ? 1 : 0;
}

float AdWorthEventDataUtils::getMaxAdRequestEcpm(int showType) const {
    // One that is no finite number, from a damaged store, would stay the highest, or above none, for good: it is none.
    const float stored = settings().getFloatForKey(GTFormat(kMaxRequestEcpmFormat, showType), 0);
    return std::isfinite(stored) ? stored : 0;
}

void AdWorthEventDataUtils::setMaxAdRequestEcpm(int showType, float price) {
    // An infinite bid (a price text past the float range) would stay the highest for good.
    if (std::isfinite(price) && price > getMaxAdRequestEcpm(showType))
        settings().setFloatForKey(GTFormat(kMaxRequestEcpmFormat, showType), price);
}

void AdWorthEventDataUtils::initV3SendedWorthLevel(int key) {
    // A level that is no number, or infinite, would name the day's events by it and hold the climb where it is.
    _sentWorthLevels[key] = storedAmount(kSentWorthLevelPrefix + std::to_string(key));
}

float AdWorthEventDataUtils::getV3SendedWorthLevel(int key) const {
    const auto found = _sentWorthLevels.find(key);
    return found == _sentWorthLevels.end() ? 0 : found->second;
}

void AdWorthEventDataUtils::setV3SendedWorthLevel(int key, float level) {
    _sentWorthLevels[key] = level;
    settings().setFloatForKey(kSentWorthLevelPrefix + std::to_string(key), level);
}

void AdWorthEventDataUtils::addAdShowInfoInMins(AdType type, float value) {
    auto& entry = _adShowInfo[type];
    base::addToCount(entry.count, 1, "ads shown in the window");
    // A value that is no finite number would be stored and reported as "nan" or "inf": the show counts, worth nothing.
    // The sum stops at the largest float, where an infinite one would be stored as "inf" and read back as 0.
    base::addToTotal(entry.value, value, "the worth of the ads shown in the window");
    base::addToCount(windowAdShowCount, 1, "ads shown in the window, in all");
}

std::map<std::string, std::string> AdWorthEventDataUtils::getAdShowInfoInMins() {
    std::map<std::string, std::string> report;
    for (const auto& [type, entry] : _adShowInfo) {
        const std::string letter = getAdshowTypeString(type).substr(0, 1);
        auto append = [&](const char* suffix, const std::string& item) {
            std::string& list = report[letter + suffix];
            list = _appendAdShowInfo(list, item);
        };
        append("_type", std::to_string(static_cast<int>(type)));
        append("_count", std::to_string(entry.count));
        append("_value", GTFormat("%0.3f", entry.value));
    }
    clearAdShowInfoInMins();
    // Otherwise an exit without a pause would bring the same shows back at the next launch.
    _saveAdShowInfoMap();
    return report;
}

void AdWorthEventDataUtils::clearAdShowInfoInMins() {
    _adShowInfo.clear();
    windowAdShowCount = 0;
}

std::string AdWorthEventDataUtils::_appendAdShowInfo(const std::string& list, const std::string& item) {
    return list.empty() ? item : list + ";" + item;
}

void AdWorthEventDataUtils::_saveAdShowInfoMap() const {
    std::string text;
    for (const auto& [type, entry] : _adShowInfo) {
        if (!text.empty()) text += ",";
        text += GTFormat("%d_%d_%0.3f", static_cast<int>(type), entry.count, entry.value);
    }
    settings().setStringForKey(kWindowKey, text);
}

void AdWorthEventDataUtils::_initAdShowInfoMap() {
    std::vector<std::string> records;
    string2Vector(records, settings().getStringForKey(kWindowKey), ',');
    for (const std::string& record : records) {
        const std::vector<std::string> pieces = split1(record, "_");
        // A damaged record is left out rather than read past its end.
        if (pieces.size() < kWindowRecordPieces) continue;
        const WindowEntry entry{string_to_type(pieces[1], 0), string_to_type(pieces[2], 0.0f)};
        _adShowInfo[static_cast<AdType>(string_to_type(pieces[0], 0))] = entry;
        base::addToCount(windowAdShowCount, entry.count, "ads shown in the window, in all");
    }
}

float AdWorthEventDataUtils::getCountryWorth(const std::string& code) const {
    const auto& table = countryTable();
    const auto found = table.find(code);
    return found == table.end() ? 0 : found->second;
}

void AdWorthEventDataUtils::updatetLastStartLevelTimeStampSeconds() {
    lastLevelStartSec =
        base::saturate<int>(TarvennTool::getCurTimeSec() - TarvennFile::getInstance()->getFirstLaunchSec());
}

void AdWorthEventDataUtils::addSpecificDayMinPlayMinutesConfigs(const std::string& name,
                                                                const std::map<int, int>& days) {
    _specificDayMinPlayMinutesConfigs[name] = days;
}

void AdWorthEventDataUtils::addPlayTimeRatioOfDay1Configs(const std::string& name, const std::map<int, float>& ratios) {
    _playTimeRatioOfDay1Configs[name] = ratios;
}

std::map<int, int> AdWorthEventDataUtils::getSpecificDayMinPlayMinutesConfig(const std::string& name) const {
    const auto found = _specificDayMinPlayMinutesConfigs.find(name);
    TRASSERT(found != _specificDayMinPlayMinutesConfigs.end(), "不存在的 specificDayMinPlayMinutes key!");
    return found == _specificDayMinPlayMinutesConfigs.end() ? std::map<int, int>{} : found->second;
}

std::map<int, float> AdWorthEventDataUtils::getPlayTimeRatioOfDay1Config(const std::string& name) const {
    const auto found = _playTimeRatioOfDay1Configs.find(name);
    TRASSERT(found != _playTimeRatioOfDay1Configs.end(), "不存在的 playTimeRatioOfDay1 key!");
    return found == _playTimeRatioOfDay1Configs.end() ? std::map<int, float>{} : found->second;
}

int AdWorthEventDataUtils::_getUserDefaultIntValue(const std::string& key, int fallback) {
    return settings().getIntegerForKey(key, fallback);
}

void AdWorthEventDataUtils::_setUserDefaultIntValue(const std::string& key, int value) {
    settings().setIntegerForKey(key, value);
    settings().flush();
}

void AdWorthEventDataUtils::_copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to) {
    const std::string marker = "isHaveCopyWorthKey" + std::to_string(from) + "To" + std::to_string(to);
    if (_getUserDefaultIntValue(marker) == 1) return;
    // An amount that is no finite number would be copied as it stands and booked on for the rest of the run.
    const float value = storedAmount(_getRenameIntKey(kUnsentWorthPrefix, from), static_cast<float>(from));
    // The key then takes bookings: its stored total must be in memory, or the first booking would replace it.
    _loadWorthKey(to);
    _setUnsentWorth(to, std::trunc(value));
    _setUserDefaultIntValue(marker, 1);
}

float AdWorthEventDataUtils::_rangeByTotalSentWorth(int key, float weighted, float totalBefore,
                                                    float totalAfter) const {
    const auto found = _totalSentRanges.find(key);
    if (found == _totalSentRanges.end()) return weighted;
    const float low = found->second.first * kUnitsPerUSD;
    const float high = found->second.second * kUnitsPerUSD;
    float part = weighted;
    if (totalAfter < low) {
        part = 0;
    } else if (totalBefore < low) {
        // This value brings the total into the range: all booked so far counts at once, up to the range's top.
        part = std::min(high, totalAfter);
    } else if (totalAfter > high) {
        part = high - totalBefore;
    }
    return std::max(part, 0.0f);
}

}  // namespace ad::event
