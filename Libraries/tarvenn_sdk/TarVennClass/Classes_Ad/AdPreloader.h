#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"

namespace ad {

class AdAuction;

/// One per show type: a preload pass starts every pool's pass and asks every bidder for a price, then hands over to
/// the show type's auction. It keeps a pass count across launches, preloads again when the network comes back, and
/// reports each pass to analytics. Its variants (`AdPreloaderTemp`, `AdPreloaderAdmob`) order pools, bidders and
/// auction differently; the ad configuration's "preload_type" picks one. Main thread only.
class AdPreloader : public engine::Ref {
public:
    using Pools = std::map<std::string, engine::RefPtr<AdPool>>;
    using Bidders = std::map<std::string, std::vector<engine::RefPtr<AdBidder>>>;

    static constexpr const char* kPreloadIdxKey = "TarvennAdPreloadIdx";
    static constexpr const char* kFirstPassKey = "ad_net_err_repreload";
    static constexpr float kFirstPassDelay = 5;

    /// The variant that the facade's preloader type names; null for a show type without preloads.
    static AdPreloader* create(AdShowType showType);
    static AdPreloader* shared(AdShowType showType);
    ~AdPreloader() override;

    AdPreloader* init(AdAuction* auction, const Pools& pools, const Bidders& bidders);
    /// Listens for the network coming back and runs the first pass 5 s later.
    void firstPreloadAllPool();
    /// A pass, unless the rules stop the show type or there is no network; the request is counted either way.
    void preloadAllAd();
    std::pair<float, std::string> getNowMaxPriceAd() const;
    /// "passes over all launches_passes since launch_strategy session".
    std::string getOtherIdx() const;
    /// True for a pool that does not exist or whose pass is over.
    bool isPoolPreloadFinished(const std::string& poolName) const;
    void sendBeforeLevelEndAdRequest() const;
    void sendOnPauseEvent() const;

    AdShowType getShowType() const { return _showType; }
    int getRequestCount() const { return _requestCount; }
    const Pools& getPools() const { return _pools; }

protected:
    AdPreloader() = default;

    virtual void _preloadAll();
    virtual void _cbPoolPreloadFinished(AdPool* pool, const AdPoolPreloader::Loaded& loaded);
    virtual void _cbBidderRequestFinished(AdBidder* bidder);
    virtual void _prepareAuction() const;

    void _listenNetworkChange();
    void _updatePreloadIdx();
    void _preloadPool(const std::string& poolName);
    void _requestPriceAll();
    bool _isHasAdmobBid() const { return _bidders.contains("admob"); }
    bool _isAllPoolPreloadFinish() const;
    bool _isMapBiddersHaveOneInState(int state) const;
    void _setAdmobPoolUnavailable() const;
    /// The pools of a pass: all but "admob" while an "admob" bidder prices instead. Sets the pools start time when
    /// any is left.
    std::vector<std::string> _poolsOfPass(bool leaveOutAdmob);
    /// The rule of an "admob" bidder's answer: a failed price falls back to the "admob" pool (and then true: no
    /// auction step now), any other answer takes that pool out of play.
    bool _admobBidderFallsBack(AdBidder* bidder);

    void _sendRequestStart() const;
    void _sendRequestEnd() const;
    void _sendRequestTime(const std::string& kind) const;
    void _sendCurrentPoolInfo() const;
    void _sendFlowEvent(const std::string& name) const;

    int _preloadIdx = 0;
    int _requestCount = 0;
    Pools _pools;
    Bidders _bidders;
    AdAuction* _auction = nullptr;
    AdShowType _showType = Unknown;
    int64_t _poolsStartTime = 0;
    int64_t _priceRequestStartTime = 0;
    int _networkState = 1;
    engine::ScopedListener _networkListener;

private:
    static AdPreloader* _bannerPreloader;
    static AdPreloader* _interPreloader;
    static AdPreloader* _videoPreloader;
    static AdPreloader** _slotOf(AdShowType showType);
};

/// Pools first, one after the other's end; the bidders are asked only once every pool has ended.
class AdPreloaderTemp : public AdPreloader {
protected:
    friend class AdPreloader;
    void _preloadAll() override;
    void _cbPoolPreloadFinished(AdPool* pool, const AdPoolPreloader::Loaded& loaded) override;
    void _prepareAuction() const override;
};

/// Pools and bidders together; the auction waits for the AdMob units, pool and bidders, when there are any.
class AdPreloaderAdmob : public AdPreloader {
protected:
    friend class AdPreloader;
    void _preloadAll() override;
    void _cbPoolPreloadFinished(AdPool* pool, const AdPoolPreloader::Loaded& loaded) override;
    void _cbBidderRequestFinished(AdBidder* bidder) override;
    void _prepareAuction() const override;

    bool _isHasAdmobAds() const { return _pools.contains("admob") || _bidders.contains("admob"); }
    bool _isAdmobAdsCompleteLoad() const;
    bool _isBidRequestPriceCompleted(const std::string& platform) const;
};

}  // namespace ad
