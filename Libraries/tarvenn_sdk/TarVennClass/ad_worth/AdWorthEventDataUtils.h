#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWEDB_TodayLogin.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AWETypes.h"

namespace ad::event {

/// How a weighting type turns the user's history into a coefficient for a worth key. 0 and values above 18 name no
/// mode.
enum WorthWeightMode : int {
    loginDay = 1,
    loginDayMax = 2,
    dayTime = 3,
    dayTimeExcDay0 = 4,
    dayTimeRank8_14 = 5,
    dayTimeRank1_60 = 6,
    playTimeRatioOfDay1 = 7,
    totalLoginDay = 8,
    subChannelWeight = 9,
    interShowRate = 10,
    /// Counts the days above 60 minutes, not 50: configurations rely on it.
    days50Min = 11,
    interShowRateSquare = 12,
    dayTimeRank8_30 = 13,
    todayLoginCount = 14,
    dayTimeMax = 15,
    days50Min_right50 = 16,
    days40Min = 17,
    days30Min = 18,
};

/// The modes by their names in the value-event file, exactly.
const std::unordered_map<std::string, WorthWeightMode>& worthWeightModeNames();
/// The day basis of each weighted worth key, as its weight-worth condition gives it; a key not in it counts by UTC
/// days (and is entered so). Emptied at every reload of the value-event file.
extern std::map<int, TimeType> weightedWorthTimeType;
/// A threshold table: each member whose key begins with a decimal number gives number -> value, in key text order
/// (a later key of the same number wins). Other members are left out.
std::map<int, float> _jsonObject2IntFloatMap(const Object& object);

/// The day index of that basis; a value outside the three counts as UTC.
int getUserDays(TimeType type);
/// Today's play time in whole minutes on that basis (UTC_INSTALL plays by UTC days).
int todayPlayMinutes(TimeType type);
/// The days with play on that basis, today included.
int totalLogInDays(TimeType type);
/// The total-sent key of a worth key.
std::string _getTotalSentWorthKey(int key);
/// Reports a key's weighted total to user statistics, for the one key that is watched.
void sendFacebookPurchaseDebugGTData(int key, float value);

/// The value-event data store: the figures on which value events decide and which their send platforms report, in
/// memory and in the settings store. Values are counted in value units, thousandths of a US dollar (an ad's eCPM, or
/// a purchase price times 1000); operations whose name ends in "USD" convert. Per-key figures live under indexed keys:
/// the prefix alone for key 0, else the prefix followed by key + 1. Main thread only.
class AdWorthEventDataUtils : public engine::Ref {
public:
    /// The first call builds it and loads what was stored.
    static AdWorthEventDataUtils* getInstance();

    /// Refreshes the play time, the hours since the first launch and the show counts.
    void updateCommonValue();
    void onPause();
    void onResume() { _todayLogin->onResume(); }
    /// A reload of the value-event file rebuilds the per-key figures and the weighting; everything else stays.
    void clearAllKeysWhenRestart();
    void clearTimeKey() { _timeStamps.clear(); }
    void clearWorthKey() { _unsentWorth.clear(); }

    /// A weighting type of the file's "weightWorth": its threshold table (or patterns) and the keys it weighs.
    struct worthWeightType {
        Object config;
        std::map<int, WorthWeightMode> keys;
        /// A key entered twice takes the later mode, with a message.
        void addKey(int key, WorthWeightMode mode);
    };
    /// A name already present keeps its first configuration.
    void createWorthRightType(const std::string& name, const Object& config);
    /// An unknown type is created empty and an unknown mode leaves the key out, each with a message.
    void addWeightKey(int key, const std::string& typeName, const std::string& modeName);
    const std::map<std::string, worthWeightType>& getWeightTypes() const { return _weightTypes; }
    /// The value as the weighting of the file gives it; a key that no type holds keeps its value.
    float _weightTheWorth(int key, float value) const;
    float _getWeightCoefWithMode(int key, WorthWeightMode mode, const Object& config) const;

    // Play-time stamps and value counters by key. A key that was never loaded is loaded on first use.
    void initAllTimeKey(const std::set<int>& keys);
    int getLastTimeStampSec(int key);
    /// Flushes the store. A negative key does nothing.
    void updateTimeStampSec(int key, int value);
    void initAllWorthKey(const std::set<int>& keys);
    float getUnsendWorthUSD(int key);
    void updataWorthClear(int key);
    void updataUnsendWorthUSD(int key, float usd);
    /// May go below 0.
    void updataWorthMinusIntervalUSD(int key, float usd);
    /// The weighted value booked so far under the key.
    float getTotalWorth(int key);
    /// Only the part of a key's weighted value that falls within this range of its running total, in US dollars,
    /// counts as unsent.
    void addTotalSentRange(int key, float low, float high) { _totalSentRanges[key] = {low, high}; }

    // Booking values.
    /// A shown ad's value.
    void addUserOldTotalAdWorthNum(float value);
    /// A purchase price in US dollars.
    void addUserOldTotalIAPPrice(float price) { _addUserOldTotalWorth(price * kUnitsPerUSD); }
    /// The value of the first week so far, in value units.
    float getSumOfTheDailyValue() const;
    /// Each day's value spread over the days of the first week that were left, today included; in US dollars.
    float getSumOfTheDailyValueComponentsUSD() const;
    void updatePurchaseIncreaseValue(float price);
    void clearPurchaseIncreaseAfterEventSend();
    float getPurchaseIncreaseValue() const { return _purchaseIncreaseValue; }

    // Interstitial counters and the user's worth level.
    void interShouldShow();
    void interShow();
    /// -1 before the first should-show.
    float getInterShowRate() const;
    /// 0 before the first should-show.
    float getUserNetworkingRate() const;
    int getInterShouldShowCount() const { return _interShouldShowCount; }
    /// After every shown ad: the worth flags are decided once, at exactly 19 interstitials.
    void countAdshowNumForEvent();
    /// 0 to 3.
    int getUserWorthLevel() const;
    float getMaxAdRequestEcpm(int showType) const;
    /// Keeps the highest.
    void setMaxAdRequestEcpm(int showType, float price);
    void initV3SendedWorthLevel(int key);
    float getV3SendedWorthLevel(int key) const;
    void setV3SendedWorthLevel(int key, float level);

    // The ad shows of the current window, which the five-minute ad-show report takes.
    void addAdShowInfoInMins(AdType type, float value);
    /// By show-type letter ("b", "i", "v", "u"): "_type", "_count" and "_value" lists joined by ";". Empties the
    /// window, the stored copy too.
    std::map<std::string, std::string> getAdShowInfoInMins();
    void clearAdShowInfoInMins();

    // Other figures.
    int getTodayLoginCount() const { return _todayLogin->getTodayLoginCount(); }
    int getTodayLaunchCount() const { return _todayLogin->getTodayLaunchCount(); }
    /// 0 for a code not in the table; codes are upper case.
    float getCountryWorth(const std::string& code) const;
    void updatetLastStartLevelTimeStampSeconds();
    bool checkUserRetuenAfterHours(int hours) const {
        return lastLevelStartSec >= std::int64_t{hours} * kSecondsPerHour;
    }
    void addSpecificDayMinPlayMinutesConfigs(const std::string& name, const std::map<int, int>& days);
    void addPlayTimeRatioOfDay1Configs(const std::string& name, const std::map<int, float>& ratios);
    std::map<int, int> getSpecificDayMinPlayMinutesConfig(const std::string& name) const;
    std::map<int, float> getPlayTimeRatioOfDay1Config(const std::string& name) const;

    static int _getUserDefaultIntValue(const std::string& key, int fallback = 0);
    /// Flushes the store.
    static void _setUserDefaultIntValue(const std::string& key, int value);
    /// The prefix for key 0, else the prefix followed by key + 1.
    static std::string _getRenameIntKey(const std::string& prefix, int key);

    // Read directly by the conditions and send platforms.
    int totalGameTimeSec = 0;
    int hoursSinceFirstLaunch = 0;
    int statInterShows = 0;
    int statVideoShows = 0;
    int statBannerShows = 0;
    std::string googleS2SDeviceToken;
    std::string googleS2SLinkId;
    int firstDayPlayRecord = 0;
    float interAvgEcpmPre20 = 0;
    /// Seconds since the first launch at the latest level start.
    int lastLevelStartSec = 0;
    int windowAdShowCount = 0;
    /// The file's "worthLevels", appended at every read.
    std::vector<float> worthLevels;

    static constexpr float kUnitsPerUSD = 1000;

private:
    static constexpr int kSecondsPerHour = 3600;

    struct WindowEntry {
        int count = 0;
        float value = 0;
    };

    AdWorthEventDataUtils();
    void init();

    void _addUserOldTotalWorth(float value);
    void _updateInterAvgEcpmUSDPre20();
    void _updateDailyWorth(float value);
    void _initDailyWorthVector();
    void _initCountAdshowNumForEvent();
    void _copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to);
    void _saveAdShowInfoMap() const;
    void _initAdShowInfoMap();
    static std::string _appendAdShowInfo(const std::string& list, const std::string& item);

    /// Loads a key's stored counters the first time it is used.
    void _loadWorthKey(int key);
    void _loadTimeKey(int key);
    void _setUnsentWorth(int key, float units);
    // One coefficient per mode family, from the key's day basis and the type's threshold table.
    float _getCoefLoginDay(int key, const std::map<int, float>& table) const;
    float _getCoefLoginDayMax(int key, const std::map<int, float>& table) const;
    float _getCoefDayTime(int key, const std::map<int, float>& table) const;
    float _getCoefDayTimeExceptDay0(int key, const std::map<int, float>& table) const;
    float _getCoefDayTimeRank8_n(int key, const std::map<int, float>& table, int lastDay) const;
    float _getCoefDayTimeRank1_60(int key, const std::map<int, float>& table) const;
    float _getCoefPlayTimeRatioOfDay1(int key, const std::map<int, float>& table) const;
    float _getCoefTotalLoginDay(int key, const std::map<int, float>& table) const;
    float _getCoefInterShowRate(int key, const std::map<int, float>& table) const;
    float _getCoefDaysOverMin_n(int key, const std::map<int, float>& table, int minutes) const;
    float _getCoefTodayLoginCount(int key, const std::map<int, float>& table) const;
    float _getCoefDayTimeMax(int key, const std::map<int, float>& table) const;
    float _getCoefSubChannelWeight(int key, const Object& config) const;
    float _getCoefInterShowRateSquare(int key) const;
    /// The part of a weighted value that counts as unsent, by the key's range of its running total.
    float _rangeByTotalSentWorth(int key, float weighted, float totalBefore, float totalAfter) const;
    /// Reports the members of a type's config that a mode cannot use: threshold keys without a leading number,
    /// sub-channel patterns that do not compile.
    static void _reportUnusableMembers(const std::string& typeName, const Object& config, WorthWeightMode mode);

    bool _worthLevelFlag1 = false;
    bool _worthLevelFlag2 = false;
    bool _worthLevelFlag3 = false;
    std::map<int, float> _sentWorthLevels;
    float _purchaseIncreaseValue = 0;
    int _interNetShouldShowCount = 0;
    int _interShouldShowCount = 0;
    int _interShowCount = 0;
    std::map<AdType, WindowEntry> _adShowInfo;
    std::map<int, int> _timeStamps;
    std::map<int, float> _unsentWorth;
    std::map<int, float> _totalSentWorth;
    /// In US dollars.
    std::map<int, std::pair<float, float>> _totalSentRanges;
    std::map<std::string, worthWeightType> _weightTypes;
    engine::RefPtr<AWEDB_TodayLogin> _todayLogin;
    /// Value units per UTC day index 0 to 7.
    std::vector<float> _dailyWorth;
    std::map<std::string, std::map<int, int>> _specificDayMinPlayMinutesConfigs;
    std::map<std::string, std::map<int, float>> _playTimeRatioOfDay1Configs;
};

}  // namespace ad::event
