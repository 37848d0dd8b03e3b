#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

/// One place to read facts about the player, the device and the current run of the app. Main thread only.
class TarvennUserData {
public:
    static TarvennUserData* getInstance();

    /// When this run began, in seconds since 1970; -1 before the SDK has started.
    int64_t getCurLoginGameTimeSec() const { return _launchTime; }
    void setCurLoginGameTimeSec(int64_t seconds) { _launchTime = seconds; }
    /// Seconds played in this run.
    int getCurPlayGameTimeSec() const { return _playSeconds; }
    void addCurPlayGameTimeSec(int seconds) { _playSeconds += seconds; }

    // `showType` is an `ad::AdShowType`. The counts start from 0 at every launch; the other two values are saved.
    int getLaunchAdRequestCount(int showType) const { return _adCountsOf(showType).requests; }
    void incrementLaunchAdRequestCount(int showType) { ++_adCounts[showType].requests; }
    int getLaunchAdShowCount(int showType) const { return _adCountsOf(showType).shows; }
    void incrementLaunchAdShowCount(int showType) { ++_adCounts[showType].shows; }
    /// 1 for success, 0 for failure, -1 before the first request.
    static int getLastAdRequestStatus(int showType);
    static void setLastAdRequestStatus(int showType, bool success);
    static float getLastAdPreloadSuccessEcpm(int showType);
    static void setLastAdPreloadSuccessEcpm(int showType, float ecpm);

    static int getPlayNumForLevel(int level);
    static int getCurLevel();
    static void setCurLevel(int level);
    static void setCurLevelLeave() {}
    static int getLoginGameNum();
    static int64_t getFirstLaunchSec();
    static int getGameTotalTimeSec();
    static int getLevelTotalTimeSec();
    static int getMaxLevel();
    static int getFirstAppVersion();
    static std::string getRandomUUID();
    static int getAdShowForDay(int day);
    static int64_t getCurEnterLevelTimeSec();
    /// Whether the running version is the one that was installed first.
    static bool getIsFirstInstallVersion();

    static std::string getCurrentLanguageCode();
    static std::string getDeviceName();
    static std::string getDeviceResolution();
    static int getAndroidAPIVersion();
    static std::string getAndroidVersion();
    static std::string getCountryCode();
    static int getAppVersion();
    static std::string getInstallReferrer();
    static int getReferrerMaxLevel();

private:
    struct AdCounts {
        int requests = 0;
        int shows = 0;
    };

    TarvennUserData() = default;
    AdCounts _adCountsOf(int showType) const;

    int64_t _launchTime = -1;
    int _playSeconds = 0;
    std::unordered_map<int, AdCounts> _adCounts;
};
