#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"

namespace ad {

/// The ad-flow logger. The ad layers, the SDK's lifecycle, attribution and the eCPM tables tell it each step of the
/// ad flow, and it turns every notice into one record marked with an event id. Records are not kept or uploaded yet;
/// what lasts is the country of the last country record. The pieces of an upload (a registration record, a lasting
/// log index, a local time stamp and a post that expects "ok") are here for the day one is wanted. Main thread only.
class AdWorthLogSender : public engine::Ref {
public:
    using Record = std::map<std::string, base::Json>;

    // The event ids of the records.
    static constexpr int kRegistration = 1;
    static constexpr int kCountry = 2;
    static constexpr int kLevelStart = 3;
    static constexpr int kAdLoad = 4;
    static constexpr int kAdShow = 5;
    static constexpr int kAdClick = 6;
    static constexpr int kAdSource = 7;
    static constexpr int kAdShouldShow = 8;
    static constexpr int kAppResume = 9;
    static constexpr int kAppPause = 10;
    static constexpr int kIp = 11;

    static AdWorthLogSender* getInstance();
    void init() { _pendingLogs.clear(); }

    // The notices. Each returns at once and never fails.
    /// Records the country only when it differs from the last one recorded.
    void onAdWorthCountryGot(const std::string& country);
    void onLevelStart(int level) { _addOneLog(levelStartRecord(level)); }
    void onAdLoadSuccessed(const std::string& adId) { _addOneLog(adLoadedRecord(adId)); }
    void onAdLoadFailed(const std::string& adId, bool flag, const std::string& errMsg) {
        _addOneLog(adLoadFailedRecord(adId, flag, errMsg));
    }
    void onAdShow(const std::string& adId) { _addOneLog(adIdRecord(kAdShow, adId)); }
    void onAdClicked(const std::string& adId) { _addOneLog(adIdRecord(kAdClick, adId)); }
    void onAdShouldShow_Banner() { _addOneLog(shouldShowRecord(1)); }
    void onAdShouldShow_Interstitial() { _addOneLog(shouldShowRecord(2)); }
    void onAdSourceGot(const std::string& api, const std::string& channel, const std::string& subChannelFrom,
                       const std::string& subChannelCreative, const std::string& country, float price,
                       const std::string& info);
    void onAppPause() { _addOneLog({{"id", kAppPause}}); }
    void onAppResume() { _addOneLog({{"id", kAppResume}}); }
    /// The server time is not recorded.
    void onGotIPAndServerTime(const std::string& ip, int64_t serverTime);

    // The records, as the notices build them.
    static Record levelStartRecord(int level) { return {{"id", kLevelStart}, {"level_id", level}}; }
    static Record adLoadedRecord(const std::string& adId) { return {{"id", kAdLoad}, {"ad_id", adId}, {"result", 1}}; }
    /// The flag marks a failure without a message worth keeping.
    static Record adLoadFailedRecord(const std::string& adId, bool flag, const std::string& errMsg);
    static Record adIdRecord(int id, const std::string& adId) { return {{"id", id}, {"ad_id", adId}}; }
    /// 1 for a banner, 2 for an interstitial.
    static Record shouldShowRecord(int adType) { return {{"id", kAdShouldShow}, {"ad_type", adType}}; }

    /// Once per install: the registration record. Nothing after the first time.
    void _registUser();
    /// 1, 2, ... 2147483645, then 0 again; the last one handed out lasts across launches.
    int _logIndex();
    /// The local time as "%Y-%m-%d %X".
    static std::string _localTime();
    /// Posts the body as it stands. `onSuccess` runs when the server answered 200 with exactly "ok", `onFailure`
    /// otherwise; an empty one is skipped. The answer comes on the main thread.
    static void _postDataToServer(const std::string& url, const std::string& body, std::function<void()> onSuccess,
                                  std::function<void()> onFailure);

private:
    AdWorthLogSender() = default;

    /// Takes a record and keeps nothing.
    void _addOneLog(const Record& /*record*/) {}
    /// Sends nothing.
    void _sendLogsToServer() {}

    std::vector<base::Json> _pendingLogs;
};

}  // namespace ad
