#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/util/StoredInt.h"

/// The SDK's persistent counters and flags, kept in the platform's key-value store and written at once. Main thread
/// only, except for the device id.
class TarvennFile {
public:
    /// A sampling or consent state that has not been decided yet.
    static constexpr int kUndecided = -1;

    static TarvennFile* getInstance();

    // Launch, identity and time. The "first" values store themselves when they are first read.
    /// True throughout the first run of the app.
    bool isFirstLaunchGame();
    /// A random id of this install.
    std::string getRandomUUID();
    std::string getDeviceId();
    void setDeviceId(const std::string& id);
    /// Seconds since 1970. The store keeps them in 32 bits, as earlier versions did, wrapped from 2038 on: see
    /// `base::fromStoredSeconds`.
    int64_t getFirstLaunchSec();
    void setFirstLaunchSec(int64_t seconds) { _firstLaunchSec.set(base::toStoredSeconds(seconds)); }
    void saveCurTimeToFirstLaunchSec();
    /// Minutes since 1970, which an int holds for some 4,000 years.
    int64_t getFirstLaunchMin();
    void setFirstLaunchMin(int64_t minutes) { _firstLaunchMin.set(base::saturate<int>(minutes)); }
    void saveCurTimeToFirstLaunchMin();
    int getFirstVersionCode();
    void saveFirstVersionCode();
    static long getFirstInstallTime();
    int getLoginGameNum() { return _launches.get(); }
    void addLoginGameNum() { _launches.add(1); }
    int getGameTotalTimeSec() { return _gameSeconds.get(); }
    void addGameTotalTimeSec(int seconds) { _gameSeconds.add(seconds); }
    int getLevelTotalTimeSec() { return _levelSeconds.get(); }
    void addLevelTotalTimeSec(int seconds) { _levelSeconds.add(seconds); }
    int getIs2DayLoginUser() { return _secondDayLogin.get(); }
    void setIs2DayLoginUser(int state) { _secondDayLogin.set(state); }
    int getIsEUCountryState() { return _euCountryState.get(); }
    void setIsEUCountryState(int state) { _euCountryState.set(state); }
    static std::string getIpCountryCode();
    static int getCrashTimes();
    static void addCrashRecord();

    // Levels.
    int getCurLevel() { return _currentLevel.get(); }
    void setCurLevel(int level) { _currentLevel.set(level); }
    int getMaxLevel() { return _maxLevel.get(); }
    /// Only ever raises it.
    void setMaxLevel(int level);
    /// Level starts.
    int gLSN() { return _levelStarts.get(); }
    void aLSN() { _levelStarts.add(1); }
    /// Level wins.
    int gLFN() { return _levelWins.get(); }
    void aLFN() { _levelWins.add(1); }
    int getPlayNumForLevel(int level);
    void addPlayNumForLevel(int level);
    static int getLevelFailNum(int level);
    static void addLevelFailNum(int level);
    static int getLevelQuitNum(int level);
    static void addLevelQuitNum(int level);
    static int getLevelAdClick(int level);
    static void setLevelAdClick(int level, int count);
    static int getLevelAdClickSend(int level);
    static void setLevelAdClickSendFinished(int level);
    /// True until `setFirstLevelState` has marked the same digits.
    static bool getFirstLevelState(int argument, int level, int eventType);
    static void setFirstLevelState(int argument, int level, int eventType);
    static bool isSendScreenRecordFinished(int level);
    static void setSendScreenRecordFinished(int level);

    // Ads.
    /// Placement displays.
    int gASSN() { return _placementDisplays.get(); }
    void aASSN() { _placementDisplays.add(1); }
    int getTotalAdShowNum() { return _adShows.get(); }
    void addTotalAdShowNum() { _adShows.add(1); }
    int getTotalInterstitialAdClickNum() { return _clicks.get(); }
    void addTotalInterstitialAdClickNum() { _clicks.add(1); }
    int getTotalInterstitialAdClickNum_admob() { return _clicks0.get(); }
    void addTotalInterstitialAdClickNum_admob() { _clicks0.add(1); }
    int getTotalInterstitialAdClickNum_facebook() { return _clicks1.get(); }
    void addTotalInterstitialAdClickNum_facebook() { _clicks1.add(1); }
    int getTotalInterstitialAdValidClickNum() { return _validClicks.get(); }
    void addTotalInterstitialAdValidClickNum() { _validClicks.add(1); }
    int getTotalInterstitialAdValidClickNum_admob() { return _validClicks0.get(); }
    void addTotalInterstitialAdValidClickNum_admob() { _validClicks0.add(1); }
    int getTotalInterstitialAdValidClickNum_facebook() { return _validClicks1.get(); }
    void addTotalInterstitialAdValidClickNum_facebook() { _validClicks1.add(1); }
    int getTotalBannerAdClickNum() { return _bannerClicks.get(); }
    void addTotalBannerAdClickNum() { _bannerClicks.add(1); }
    static int getAdShowForDay(int day);
    static void setAdShowForDay(int day, int count);

    // Reports already sent.
    int getLastSendAdShowDay() { return _lastAdShowDay.get(); }
    void setLastSendAdShowDay(int day) { _lastAdShowDay.set(day); }
    bool getAdVipUserSend();
    static void setAdVipUserSend();
    bool isDeviceInfoSendFinished_levelStatistics() { return _levelDeviceInfoSent.get() != 0; }
    /// Marks it as sent, whatever the argument.
    void setDeviceInfoSendFinish_levelStatistics(bool /*ignored*/) { _levelDeviceInfoSent.set(1); }
    bool isDeviceInfoSendFinished();
    void setDeviceInfoSendFinish(bool sent);

    // Whether this install is in a statistics sample: 1, 0 or `kUndecided`.
    int getLevelStatisticsUserState() { return _levelSample.get(); }
    void setLevelStatisticsUser(bool selected) { _levelSample.set(selected); }
    int getGTStatisticsUserState() { return _userSample.get(); }
    void setGTStatisticsUser(bool selected) { _userSample.set(selected); }
    int getGT2StatisticsUserState() { return _secondUserSample.get(); }
    void setGT2StatisticsUser(bool selected) { _secondUserSample.set(selected); }

    // What the servers sent. Each app version has its own copy of the configuration.
    static std::string getServerConfig();
    static void setServerConfig(const std::string& text);
    static int getServerConfigAdVersion();
    static void setServerConfigAdVersion(int version);
    /// A JSON array of the packages that house ads have promoted.
    static std::string getAdPackageSet();
    static void setAdPackageSet(const std::string& json);
    static void addAdPackage(const std::string& package);
    static std::string getAdDataArrayString(const std::string& placement);
    static void setAdDataArrayString(const std::string& placement, const std::string& json);

    static int getPlatformIntForKey(const std::string& key, int defaultValue = 0);
    static void setPlatformIntForKey(const std::string& key, int value);
    static std::string getPlatformStringForKey(const std::string& key);
    static void setPlatformStringForKey(const std::string& key, const std::string& value);
    static bool getPlatformBoolForKey(const std::string& key);
    static void setPlatformBoolForKey(const std::string& key, bool value);

private:
    TarvennFile() = default;

    std::optional<bool> _isFirstLaunch;
    std::string _randomUUID;
    std::mutex _deviceIdMutex;
    std::string _deviceId;
    bool _isAdVipUserSent = false;
    bool _isDeviceInfoSent = false;
    std::map<int, int> _playsByLevel;

    StoredInt _firstLaunchSec{"TarvennFirstLaunchSec"};
    StoredInt _firstLaunchMin{"TarvennFirstLaunchMin"};
    StoredInt _firstVersionCode{"StatisticsFirstVersionCode"};
    StoredInt _launches{"TarvennLoginGameNum"};
    StoredInt _gameSeconds{"TarvennGameTotalTimeSec"};
    StoredInt _levelSeconds{"TarvennLevelTotalTimeSec"};
    StoredInt _secondDayLogin{"Is2DayLoginUser", -2};
    StoredInt _euCountryState{"IsEUCountryState", kUndecided};
    StoredInt _currentLevel{"TarvennCurrentLevel"};
    StoredInt _maxLevel{"CurMaxLevel"};
    StoredInt _levelStarts{"mLSN"};
    StoredInt _levelWins{"mLFN"};
    StoredInt _placementDisplays{"mASSN"};
    StoredInt _adShows{"TotalAdShowNum"};
    StoredInt _clicks{"TotalInterstitialAdClickNum"};
    StoredInt _clicks0{"TotalInterstitialAdClickNum0"};
    StoredInt _clicks1{"TotalInterstitialAdClickNum1"};
    StoredInt _validClicks{"TotalInterstitialAdValidClickNum"};
    StoredInt _validClicks0{"TotalInterstitialAdValidClickNum0"};
    StoredInt _validClicks1{"TotalInterstitialAdValidClickNum1"};
    StoredInt _bannerClicks{"TotalBannerAdClickNum"};
    StoredInt _lastAdShowDay{"LastAdShowDay"};
    StoredInt _levelDeviceInfoSent{"isSendDeviceInfoFinished"};
    StoredInt _levelSample{"isLevelStatisticsUserState", kUndecided};
    StoredInt _userSample{"IsGTStatisticsUserState", kUndecided};
    StoredInt _secondUserSample{"IsGT2StatisticsUserState", kUndecided};
};
