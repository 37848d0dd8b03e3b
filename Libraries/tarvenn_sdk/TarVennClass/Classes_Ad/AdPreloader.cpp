/*
 * Coordinates preloading for one ad format: it starts the pools' passes, asks the bidders for
 * prices and calls the auction as their answers arrive. A pass is entered through preloadAllAd,
 * directly, after the first delay or when the network returns, and a virtual step then picks the
 * order of work for the variant in use. Progress is not counted; each callback looks again at
 * which pools still run and which bidders still wait. The newest preloader of a format is
 * reachable through a static slot. The last part builds the analytics events from the pass number,
 * start times and flow log.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"

#include <fmt/format.h>

#include <algorithm>
#include <new>

#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

using Analytics = vuzAnalytics::VuzGoogleAnalytics;

constexpr const char* kUnknownType = "错误, 广告类型未定义";
/// The first ten biddables of the pools go into "CurrentAdPoolInfo".
constexpr size_t kPoolInfoCount = 10;
/// A "loaded_ad_" value is cut once it would pass this length.
constexpr size_t kLoadedAdValueLength = 100;
constexpr int kBeforeLevelEndFlowCount = 15;

int64_t nowSeconds() {
    return base::WallClock::nowSeconds();
}

}  // namespace

AdPreloader* AdPreloader::_bannerPreloader = nullptr;
AdPreloader* AdPreloader::_interPreloader = nullptr;
AdPreloader* AdPreloader::_videoPreloader = nullptr;

// Gives the address of the format's static pointer, so that creation, lookup and destruction share
// one mapping. Any other format trips the assert and gives null, which callers must check.
AdPreloader** AdPreloader::_slotOf(AdShowType showType) {
    switch (showType) {
        case BANNER: return &_bannerPreloader;
        case INTERSTITIAL: return &_interPreloader;
        case VIDEO: return &_videoPreloader;
        default: TRASSERT(false, kUnknownType); return nullptr;
    }
}

AdPreloader* AdPreloader::create(AdShowType showType) {
    AdPreloader** slot = _slotOf(showType);
    if (!slot) return nullptr;
    AdPreloader* preloader = nullptr;
    // The facade's own configuration, also for a delayed start that runs while the ad system is switched off.
    switch (AdUtils::realFacade()->getAdPreloaderType()) {
        case AdUtils::kPreloadSerial: preloader = new (std::nothrow) AdPreloaderTemp(); break;
        case AdUtils::kPreloadParallelAndAuctionByAdmob: preloader = new (std::nothrow) AdPreloaderAdmob(); break;
        default: preloader = new (std::nothrow) AdPreloader(); break;
    }
    if (!preloader) return nullptr;
    // The slot set below holds no reference. A caller that needs the preloader must retain it, or
    // the autorelease destroys it and the destructor empties the slot.
    preloader->autorelease();
    preloader->_showType = showType;
    *slot = preloader;
    return preloader;
}

AdPreloader* AdPreloader::shared(AdShowType showType) {
    AdPreloader** slot = _slotOf(showType);
    return slot ? *slot : nullptr;
}

AdPreloader::~AdPreloader() {
    engine::Scheduler::getInstance()->unscheduleAll(this);
    if (_auction) _auction->release();
    // This check keeps an instance whose format was never set out of the assert in _slotOf, and
    // makes the slot pointer below non-null.
    if (_showType == BANNER || _showType == INTERSTITIAL || _showType == VIDEO) {
        AdPreloader** slot = _slotOf(_showType);
        // A newer preloader of the same format may have taken the slot; the old one must not clear
        // it.
        if (*slot == this) *slot = nullptr;
    }
}

AdPreloader* AdPreloader::init(AdAuction* auction, const Pools& pools, const Bidders& bidders) {
    _pools = pools;
    _bidders = bidders;
    // Retain first, then release: passing the auction already held must not destroy it.
    if (auction) auction->retain();
    if (_auction) _auction->release();
    _auction = auction;
    // The number carries on from the stored one, and each format has its own, because the format's
    // number begins the key.
    _preloadIdx = base::storedCount(engine::UserDefault::getInstance()->getIntegerForKey(
                                        fmt::format("{}_{}", static_cast<int>(_showType), kPreloadIdxKey), 0),
                                    "the preload requests' stored number");
    return this;
}

void AdPreloader::firstPreloadAllPool() {
    // Listening starts before the delay, so a returning network can begin a pass ahead of the
    // scheduled one.
    _listenNetworkChange();
    engine::Scheduler::getInstance()->schedule(
        this, kFirstPassKey,
        [this](float) {
            engine::Scheduler::getInstance()->unschedule(this, kFirstPassKey);
            preloadAllAd();
        },
        engine::Scheduler::Timing{.interval = kFirstPassDelay, .repeat = 0});
}

void AdPreloader::_listenNetworkChange() {
    _networkListener = engine::ScopedListener("NetworkOnChange", [this](engine::CustomEvent& event) {
        const auto* text = static_cast<const std::string*>(event.userData);
        const int state = text ? base::toInt(*text) : 0;
        // Only a change from 0 to 1 starts a pass. After 0, 1, 1 the first 1 starts one and the
        // second does not; 2 followed by 1 starts none. An event without text counts as 0 and so
        // arms the next 1.
        if (state == 1 && _networkState == 0) preloadAllAd();
        _networkState = state;
    });
}

void AdPreloader::preloadAllAd() {
    // Counted before the checks, so a request that the rule or a missing network stops is still
    // included.
    TarvennUserData::getInstance()->incrementLaunchAdRequestCount(_showType);
    if (AdRule::getInstance()->stopPreload(_showType, AdType_Unknown, "")) return;
    if (!TarvennPlatform::isNetworkAvailable()) return;
    _preloadAll();
}

std::pair<float, std::string> AdPreloader::getNowMaxPriceAd() const {
    // Without an auction the pools' strategies start from a price of 0.
    if (!_auction) return {0, ""};
    return _auction->getCurrentMaxLoadedAdPrice(_isHasAdmobBid());
}

std::string AdPreloader::getOtherIdx() const {
    // A stored number of 7, a request count of 2 and session 3 give "7_2_3". The events of a pass
    // use this text as their common mark.
    return fmt::format("{}_{}_{}", _preloadIdx, _requestCount, StrategyConfigUtils::currentSession());
}

bool AdPreloader::isPoolPreloadFinished(const std::string& poolName) const {
    const auto found = _pools.find(poolName);
    // An unknown pool, or one without a preloader, counts as finished, so nobody waits for a
    // callback that cannot come. Callers rely on this when they ask for "admob" without knowing
    // whether that pool exists.
    if (found == _pools.end() || !found->second->poolPreloader) return true;
    return !found->second->poolPreloader->isRunning();
}

void AdPreloader::_updatePreloadIdx() {
    // The stored number may be any int.
    base::addToCount(_preloadIdx, 1, "the preload requests' stored number");
    // Unlike the number above, this count is not written to storage.
    ++_requestCount;
    engine::UserDefault::getInstance()->setIntegerForKey(
        fmt::format("{}_{}", static_cast<int>(_showType), kPreloadIdxKey), _preloadIdx);
}

std::vector<std::string> AdPreloader::_poolsOfPass(bool leaveOutAdmob) {
    std::vector<std::string> names;
    for (const auto& [name, pool] : _pools) {
        // Left out when an AdMob bidder is present, in the variants that pass true: the pool then
        // runs only as a fallback, from _admobBidderFallsBack.
        if (leaveOutAdmob && name == "admob") continue;
        names.push_back(name);
    }
    if (!names.empty()) _poolsStartTime = nowSeconds();
    return names;
}

void AdPreloader::_preloadPool(const std::string& poolName) {
    const auto found = _pools.find(poolName);
    TRASSERT(found != _pools.end(), "没有对应的pool！");
    if (found == _pools.end()) return;
    AdPool* pool = found->second.get();
    AdPoolPreloader* poolPreloader = pool->poolPreloader;
    // A pool whose strategy could not be made preloads nothing; it counts as finished.
    if (!poolPreloader) return;
    // A pool that returns here or below is not started, so it gives no callback and does not hold
    // up the check that all pools are finished.
    if (poolPreloader->getTimingKind() == AdPoolPreloader::kTimingManual) return;
    if (poolPreloader->getTimingKind() == AdPoolPreloader::kTimingAdmobSpecialBind && !AdConfig::_useSpecialBind) {
        return;
    }
    // Comes before the price query, because that query reads the auction, and the price is what
    // the pool's strategy starts from.
    if (_auction) _auction->updateAllBiddables();
    const float price = getNowMaxPriceAd().first;
    // Captured together with the pool below, so that both still exist when the pass calls back,
    // which may be long after this method returns.
    engine::RefPtr<AdPreloader> self(this);
    poolPreloader->start(price,
                         [self, pool = engine::RefPtr<AdPool>(pool)](const AdPoolPreloader::Loaded& loaded) {
                             self->_cbPoolPreloadFinished(pool.get(), loaded);
                         },
                         {});
}

void AdPreloader::_requestPriceAll() {
    bool anyCanRequest = false;
    for (const auto& [platform, list] : _bidders) {
        for (const auto& bidder : list) anyCanRequest = anyCanRequest || bidder->isCanRequestPrice();
    }
    // With no bidder to ask, no answer would arrive to trigger the auction, so it runs at once. An
    // empty bidder map also ends up here, which the serial variant relies on when it has no
    // bidders.
    if (!anyCanRequest) {
        if (_auction) _auction->doAuction();
        return;
    }
    _priceRequestStartTime = nowSeconds();
    for (const auto& [platform, list] : _bidders) {
        for (const auto& bidder : list) {
            AdAdapter* adapter = bidder->adapter;
            // A bidder without an adapter is still put to the rule, with the unknown type and an
            // empty key.
            const AdType type = adapter ? adapter->adType : AdType_Unknown;
            const std::string key = adapter ? adapter->adKey : "";
            if (AdRule::getInstance()->stopPreload(bidder->getAdShowType(), type, key)) continue;
            if (bidder->state == HANG_UP) continue;
            engine::RefPtr<AdPreloader> self(this);
            AdBidder* asked = bidder.get();
            asked->requestPrice([self, asked] { self->_cbBidderRequestFinished(asked); });
        }
    }
}

bool AdPreloader::_isAllPoolPreloadFinish() const {
    // True when there are no pools at all.
    return std::ranges::all_of(_pools, [this](const auto& entry) { return isPoolPreloadFinished(entry.first); });
}

bool AdPreloader::_isMapBiddersHaveOneInState(int state) const {
    for (const auto& [platform, list] : _bidders) {
        for (const auto& bidder : list) {
            if (bidder->state == state) return true;
        }
    }
    return false;
}

void AdPreloader::_setAdmobPoolUnavailable() const {
    const auto found = _pools.find("admob");
    if (found != _pools.end()) found->second->resestAdapterState();
}

// Returns true when the caller must not go on to the auction, because the AdMob pool has been
// started in place of the failed bidder and its own finish callback continues the work. Other
// platforms' bidders give false and change nothing.
bool AdPreloader::_admobBidderFallsBack(AdBidder* bidder) {
    if (!bidder->adapter || bidder->adapter->platform != "admob") return false;
    if (bidder->state == REQUEST_PRICE_ERROR) {
        // Without that pool there is no fallback to wait for, so the caller goes on to the
        // auction.
        if (!_pools.contains("admob")) return false;
        _preloadPool("admob");
        return true;
    }
    // Any state other than a price error withdraws the pool's adapters, and the caller continues
    // as usual.
    _setAdmobPoolUnavailable();
    return false;
}

// The base variant: pools and bidders at once; the auction after the last pool and after each bidder's answer.

void AdPreloader::_preloadAll() {
    // Must precede the start event, which carries the new number in "other_idx".
    _updatePreloadIdx();
    _sendRequestStart();
    for (const auto& name : _poolsOfPass(_isHasAdmobBid())) _preloadPool(name);
    if (!_bidders.empty()) _requestPriceAll();
}

void AdPreloader::_cbPoolPreloadFinished(AdPool*, const AdPoolPreloader::Loaded&) {
    // Called once per pool. With three pools running, the first two callbacks return here and the
    // third goes on. This works because a pool's preloader stops counting as running before it
    // calls back.
    if (!_isAllPoolPreloadFinish()) return;
    _sendRequestEnd();
    _sendRequestTime("pool");
    _sendCurrentPoolInfo();
    if (_auction) _auction->onAdPoolPreloadFinish();
}

void AdPreloader::_cbBidderRequestFinished(AdBidder* bidder) {
    if (_admobBidderFallsBack(bidder)) return;
    _prepareAuction();
}

void AdPreloader::_prepareAuction() const {
    // With three bidders waiting, the first two answers return here and the third runs the
    // auction.
    if (_isMapBiddersHaveOneInState(REQUETING_PRICE)) return;
    _sendRequestTime("bid_request");
    if (_auction) _auction->doAuction();
}

// The serial variant: pools, then the bidders, then the auction.

void AdPreloaderTemp::_preloadAll() {
    _updatePreloadIdx();
    const auto names = _poolsOfPass(_isHasAdmobBid());
    // No pools means no pool callback, and that callback is what normally leads on to the bidders,
    // so they are asked directly.
    if (names.empty()) {
        _requestPriceAll();
        return;
    }
    for (const auto& name : names) _preloadPool(name);
}

void AdPreloaderTemp::_cbPoolPreloadFinished(AdPool* pool, const AdPoolPreloader::Loaded&) {
    if (!_isAllPoolPreloadFinish()) return;
    _sendRequestEnd();
    _sendRequestTime("pool");
    _sendCurrentPoolInfo();
    // With an AdMob bidder present, this pool ran as the fallback after the bidders were asked.
    // Asking them all again would begin a second round, so only the auction is left.
    if (_isHasAdmobBid() && pool && pool->name == "admob") {
        _prepareAuction();
    } else {
        _requestPriceAll();
    }
}

void AdPreloaderTemp::_prepareAuction() const {
    // The fallback pool may still be loading while other bidders answer. Both conditions are
    // tested on either path, so whichever ends last runs the auction.
    if (_isMapBiddersHaveOneInState(REQUETING_PRICE) || !isPoolPreloadFinished("admob")) return;
    _sendRequestTime("bid_request");
    if (_auction) _auction->doAuction();
}

// The AdMob variant: everything at once; the auction once the AdMob units have their answers.

void AdPreloaderAdmob::_preloadAll() {
    // Checked before the number moves on, so a pass skipped for memory uses up no number.
    if (!TarvennTool::isMemorySafe()) return;
    _updatePreloadIdx();
    // The AdMob pool is included even beside an AdMob bidder; in this variant it runs in parallel
    // and not as a fallback.
    for (const auto& name : _poolsOfPass(false)) _preloadPool(name);
    if (!_bidders.empty()) _requestPriceAll();
}

void AdPreloaderAdmob::_cbPoolPreloadFinished(AdPool*, const AdPoolPreloader::Loaded&) {
    // The pool events wait for the last pool, but the auction is tried after each one, since the
    // AdMob pool may finish earlier than the rest.
    if (_isAllPoolPreloadFinish()) {
        _sendRequestEnd();
        _sendRequestTime("pool");
        _sendCurrentPoolInfo();
    }
    _prepareAuction();
}

void AdPreloaderAdmob::_cbBidderRequestFinished(AdBidder*) {
    if (!_isMapBiddersHaveOneInState(REQUETING_PRICE)) _sendRequestTime("bid_request");
    _prepareAuction();
}

void AdPreloaderAdmob::_prepareAuction() const {
    if (!_auction) return;
    // When AdMob units exist, only they are awaited, and other pools and bidders may still be busy
    // when the auction runs. Each later callback comes through here again and can repeat the
    // auction with what has arrived since. Without AdMob units, the auction waits for everything.
    if (_isHasAdmobAds()) {
        if (_isAdmobAdsCompleteLoad()) _auction->doAuction();
    } else if (!_isMapBiddersHaveOneInState(REQUETING_PRICE) && _isAllPoolPreloadFinish()) {
        _auction->doAuction();
    }
}

bool AdPreloaderAdmob::_isAdmobAdsCompleteLoad() const {
    return isPoolPreloadFinished("admob") && _isBidRequestPriceCompleted("admob");
}

bool AdPreloaderAdmob::_isBidRequestPriceCompleted(const std::string& platform) const {
    const auto found = _bidders.find(platform);
    // A platform with no entry has nothing to wait for, so with an AdMob pool but no AdMob bidder
    // the pool alone decides.
    if (found == _bidders.end()) return true;
    if (found->second.empty()) return false;
    return std::ranges::any_of(found->second, [](const auto& bidder) { return bidder->state != REQUETING_PRICE; });
}

// Analytics.

void AdPreloader::_sendRequestStart() const {
    Analytics::Properties properties{{"other_idx", getOtherIdx()}, {"ad_format", getAdshowTypeString(_showType)}};
    std::string buffer;
    char suffix = '0';
    const auto store = [&] { properties[std::string("loaded_ad_") + suffix] = buffer; };
    for (const auto& text : _auction ? _auction->getCurrentLoadedAdInfo() : std::vector<std::string>{}) {
        // A buffer of 60 and a text of 30 fit, and the comma makes 91. A next text of 10 would
        // give 101, so the 91 characters are stored as "loaded_ad_0" and the text begins
        // "loaded_ad_1".
        if (buffer.size() + text.size() > kLoadedAdValueLength) {
            store();
            buffer.clear();
            ++suffix;
        }
        buffer += text + ",";
    }
    // Stores the remainder. With nothing loaded, the event carries no "loaded_ad_" property.
    if (!buffer.empty()) store();
    Analytics::getInstance()->_onVuzANACustomEvent("Ad_Request_Start", std::move(properties));
}

void AdPreloader::_sendRequestTime(const std::string& kind) const {
    const bool bids = kind == "bid_request" && !_bidders.empty();
    const bool pools = kind == "pool" && !_pools.empty();
    // The kind cannot match both names, so past this line exactly one flag is true, and pools
    // being false means a bid event. A kind with nothing configured for it sends no event.
    if (!bids && !pools) return;
    AdFlowLogHandle* log = AdFlowLogHandle::share(_showType);
    Analytics::StringProperties properties =
        pools ? log->getPoolRequestTimeInfo() : log->getRequestPriceRequestTimeInfo();
    properties["time_req_start"] = std::to_string(pools ? _poolsStartTime : _priceRequestStartTime);
    properties["adShowType"] = getAdshowTypeString(_showType);
    properties["other_idx"] = getOtherIdx();
    Analytics::getInstance()->_onVuzANACustomEvent("RequestTime", properties);
}

void AdPreloader::_sendCurrentPoolInfo() const {
    std::vector<AdBiddable> biddables = AdAuction::poolsToBiddables(_pools, true);
    AdAuction::sortPrice(biddables);
    Analytics::StringProperties properties;
    // Sorted first, so the cut at ten applies to the sorted order; a shorter list simply gives
    // fewer properties.
    for (size_t i = 0; i < biddables.size() && i < kPoolInfoCount; ++i) {
        const AdBiddable& biddable = biddables[i];
        // An ad of type 3 with key "k" and price 1.5 in first place becomes "ad_info_0" with the
        // value "3;k;1.50".
        properties[fmt::format("ad_info_{}", i)] =
            fmt::format("{};{};{:.2f}", static_cast<int>(biddable.adapter->adType), biddable.adapter->adKey,
                        biddable.getStatisticPrice());
    }
    properties["pos"] = getAdshowTypeString(_showType);
    Analytics::getInstance()->_onVuzANACustomEvent("CurrentAdPoolInfo", properties);
}

void AdPreloader::_sendRequestEnd() const {
    // A format without pools sends no end event.
    if (_pools.empty()) return;
    Analytics::StringProperties properties = AdFlowLogHandle::share(_showType)->getAdRequestInfos();
    properties["pos"] = getAdshowTypeString(_showType);
    properties["req_idx"] = std::to_string(_preloadIdx);
    properties["model_ver"] = std::to_string(StrategyConfigUtils::getInstance()->getModelCurVersion());
    properties["admob_type"] = AdConfig::_mediation;
    Analytics::getInstance()->onAdRequestEnd(properties);
}

// Shared body of the two public events below, which differ only in name. The flow log works on the
// property map before it is moved into the event, so that order must stay.
void AdPreloader::_sendFlowEvent(const std::string& name) const {
    Analytics::Properties properties{{"other_idx", getOtherIdx()}, {"ad_format", getAdshowTypeString(_showType)}};
    AdFlowLogHandle::share(_showType)->getAdFlowInfo(properties, kBeforeLevelEndFlowCount, false);
    Analytics::getInstance()->_onVuzANACustomEvent(name, std::move(properties));
}

void AdPreloader::sendBeforeLevelEndAdRequest() const {
    _sendFlowEvent("BeforeLevelEndAdRequest");
}

void AdPreloader::sendOnPauseEvent() const {
    _sendFlowEvent("OnPause");
}

}  // namespace ad
