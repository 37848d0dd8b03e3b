#pragma once

#include <array>

#include "tarvenn_sdk/TarVennClass/GTUser/GTDataDay.h"

namespace gtuser2 {

/// All that the user statistics know of one install: totals, custom values, and a record for each day with activity.
/// It is stored as one JSON text in the settings store.
struct GTDataUser {
    /// Days count from that of the first login. Nothing is recorded after the last.
    static constexpr int kDayCount = 730;
    static constexpr int kCustomIntCount = 75;
    static constexpr const char* kKey = "user_data_gt_214_201";

    /// Takes the facts of the device and the app, and loads what is stored.
    void init();
    /// A stored text that has no first login starts as a first run does, from now.
    void loadAllLocalData();
    std::string toJsonString();
    std::string getPropsString() const;
    /// Brings the dictionary's ad-value entries up to date first.
    std::string getCustomIntsString();

    /// Positions count from 1.
    int& customInt(int position) { return customInts.at(position - 1); }

    // Not stored.
    std::string languageCode;
    std::string packageName;
    std::string deviceName;
    std::string deviceResolution;
    std::string androidVersion;
    int firstAppVersion = 0;
    int appVersion = 0;
    int currentDayIndex = 0;
    int maxLevel = 0;
    int userGroup = 0;

    // Stored for the gateway's sake, but always taken from their sources.
    std::string deviceId;
    std::string randomUUID;

    int64_t firstLoginTime = 0;
    /// Seconds.
    int totalGameTime = 0;
    int totalUseCount = 0;
    int totalAdShow = 0;
    int firstPayLevel = 0;
    float totalPay = 0;
    int totalPayCount = 0;
    /// Got less spent.
    int gemCount = 0;
    int totalCostGem = 0;
    /// What purchases have brought, by prop id.
    std::map<int, int> props;
    std::array<int, kCustomIntCount> customInts{};
    std::map<int, int> customIntDic;
    std::string dbgInfo;
    std::map<int, GTDataDay> days;
    /// Whoever changes a day says so, so that the next save writes it again; the others keep their text.
    void dayChanged(int day) { _dayMembers.erase(std::to_string(day)); }
    /// For each day, how many later days' first accepted upload held it.
    std::array<int, kDayCount> submitCounts{};

private:
    /// The ad-value entries 18 to 41 and the per-unit statistics, as they stand now.
    void _fillCustomIntDicWithAdWorthDatas();

    /// Each day's member of the stored object as last written, by its key.
    std::map<std::string, std::string> _dayMembers;
};

}  // namespace gtuser2
