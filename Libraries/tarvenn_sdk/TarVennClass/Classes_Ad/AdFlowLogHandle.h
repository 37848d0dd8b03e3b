#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/RequestInfo.h"

namespace ad {

class AdAdapter;
class AdBiddable;

/// What an ad-flow trail entry reports: the first number of a state entry.
enum AdFlowLogState : int {
    kFlowPriceRefused = 0,  // below the bidder's default, or the bidder reset after a hang-up
    kFlowPriceRequested = 1,
    kFlowPriceAccepted = 2,
    kFlowPriceError = 3,  // also a quoted price of 0 or less
    kFlowLoadStarted = 4,
    kFlowLoaded = 5,
    kFlowLoadFailed = 6,  // also a loaded ad that turned failed
    kFlowPriceTimeout = 7,
    kFlowPriceAfterHangUp = 8,
    kFlowPreloadTimeout = 9,
    kFlowLoadAfterHangUp = 10,
    kFlowBannerPaused = 11,
    kFlowShown = 12,   // also a banner resumed
    kFlowClosed = 14,  // also a reward granted
    kFlowPoolReset = 15,
};

/// A compact diagnostic trail, per show type, of what the ad units did since the last report, with the pools'
/// strategy records and the load and price-request times that the preloader reports. Memory only; main thread only.
class AdFlowLogHandle : public engine::Ref {
public:
    using Properties = base::Json::Object;
    using TextMap = std::map<std::string, std::string>;

    /// Entries are added while the trail holds this many or fewer.
    static constexpr size_t kMaxEntries = 120;
    /// A joined text takes entries while it stays at most this long.
    static constexpr size_t kMaxTextLength = 98;
    /// A report holds at most this many joined texts.
    static constexpr size_t kMaxTexts = 6;
    /// A platform's time text takes entries while it is at most this long.
    static constexpr size_t kMaxTimeTextLength = 1000;

    /// One handle for banners, one for interstitials, and one for every other show type.
    static AdFlowLogHandle* share(int showType);
    static void setFlowLogMode(bool on) { _isLog = on; }
    static void setAdRequestLogMode(bool on) { _isRequest = on; }

    void addAdStateInfo(const std::string& adKey, AdType adType, int flowState);
    void addAuctionResult(const std::vector<AdBiddable>& biddables);
    void addServerBidLossAuctionResult(const AdAdapter* adapter, float price);

    std::string _getAdapterShortInfo(const std::string& adKey, AdType adType, int flowState) const;
    std::string _getAdAdapterShortInfo(const AdAdapter* adapter, float price) const;
    std::string _getAdBiddableShortInfo(const AdBiddable& biddable, float price) const;
    /// The ad key's priority in the value tables; -1 for a key they do not list.
    static int _getAdShowWeight(const std::string& adKey);

    /// The trail joined into at most six texts, each under 100 characters, entries separated by '*'.
    std::vector<std::string> getAdFlowInfo(bool clear);
    /// Sets "flow_0", "flow_1"... to the joined texts, at most `maxCount` of them.
    void getAdFlowInfo(Properties& properties, int maxCount, bool clear);
    void clearInfo() { flowInfos.clear(); }
    size_t getFlowInfoCount() const { return flowInfos.size(); }

    /// Replaces the pool's record; `info` is moved from.
    void addAdPoolRequestStrategy(const std::string& poolName, RequestInfo& info);
    /// "info_channel_N" and "info_feature_N" for each pool, in name order, N from 1.
    TextMap getAdRequestInfos() const;
    RequestInfo getAdPlatformRequestInfo(const std::string& poolName) const;

    void addPoolRequestTime(const std::string& platform, const std::string& adKey, int seconds, bool success);
    void addRequestPriceRequestTime(const std::string& platform, const std::string& adKey, int seconds, bool success);
    /// Each takes its map, with "type" set, and leaves it empty.
    TextMap getPoolRequestTimeInfo();
    TextMap getRequestPriceRequestTimeInfo();

private:
    AdFlowLogHandle() = default;
    void _append(std::string entry);
    static void _addTime(TextMap& times, const std::string& platform, const std::string& adKey, int seconds,
                         bool success);

    static bool _isLog;
    static bool _isRequest;

    std::vector<std::string> flowInfos;
    std::map<std::string, RequestInfo> poolRequestStrategies;
    TextMap poolRequestTimes;
    TextMap priceRequestTimes;
};

}  // namespace ad
