/*
 * Runs one auction at a time for a show type over a map of biddables keyed by unit id. doAuction
 * adds new pool units, copies those that can take part, sorts them by price and passes them to
 * _doAuction, which decides. If a bidder wins, the auction stays open until its load calls
 * onAdBidderPreloadFinish; otherwise that method is called directly. It closes the auction, stores
 * the result in TarvennUserData and, for banners, tells the banner code.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <new>

#include <fmt/format.h>

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPool.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"

namespace ad {

// Must stay in rising order: getStatisticPrice takes the first and last entries as the lowest and
// highest.
const std::vector<float> AdAuction::priceFloorVector = {0.03f,  0.05f,  0.09f,  0.11f,  0.14f,  0.19f,  0.24f,  0.32f,
                                                        0.41f,  0.54f,  0.70f,  0.91f,  1.18f,  1.54f,  2.00f,  2.60f,
                                                        3.37f,  4.39f,  5.70f,  7.41f,  9.64f,  12.53f, 16.28f, 21.17f,
                                                        27.52f, 35.78f, 42.93f, 51.52f, 61.82f, 74.19f, 89.02f};

// These pointers do not keep an auction alive. create autoreleases what it returns, so the caller
// has to retain it, and the destructor empties the slot.
AdAuction* AdAuction::_bannerAuction = nullptr;
AdAuction* AdAuction::_interAuction = nullptr;
AdAuction* AdAuction::_videoAuction = nullptr;

AdAuction** AdAuction::_slotOf(AdShowType showType) {
    switch (showType) {
        case BANNER: return &_bannerAuction;
        case INTERSTITIAL: return &_interAuction;
        case VIDEO: return &_videoAuction;
        default: TRASSERT(false, "错误, 广告类型未定义"); return nullptr;
    }
}

AdAuction* AdAuction::create(AdShowType showType) {
    AdAuction** slot = _slotOf(showType);
    if (!slot) return nullptr;
    auto* auction = new (std::nothrow) AdAuction();
    if (!auction) return nullptr;
    auction->autorelease();
    auction->_showType = showType;
    *slot = auction;
    return auction;
}

AdAuction* AdAuction::shared(AdShowType showType) {
    AdAuction** slot = _slotOf(showType);
    return slot ? *slot : nullptr;
}

AdAuction::~AdAuction() {
    // A later create for the same type may have replaced this auction. The comparison keeps the
    // old one's destructor from wiping out the new one's entry.
    if (AdAuction** slot = _slotOf(_showType); slot && *slot == this) *slot = nullptr;
}

AdAuction* AdAuction::init(const Pools& pools, const Bidders& bidders) {
    _pools = pools;
    for (const auto& [platform, list] : bidders) {
        for (const auto& bidder : list) {
            // If two bidders share a unit id, the later one replaces the earlier.
            if (bidder->adapter) _biddables.insert_or_assign(bidder->adapter->adId, AdBiddable(bidder.get()));
        }
    }
    return this;
}

void AdAuction::updateNewBiddables() {
    auto* factory = AdAdapterFactory::getInstance();
    for (const auto& [name, pool] : _pools) {
        for (const auto& key : pool->adKeys) {
            // Adapters may be created after init, so doAuction repeats this scan each time. A key
            // listed in several pools still gets one entry.
            if (AdAdapter* adapter = factory->getAdapter(key); adapter && !_biddables.contains(key)) {
                _biddables.emplace(key, AdBiddable(adapter));
            }
        }
    }
}

std::vector<AdBiddable> AdAuction::getBeReadyBiddableVector() const {
    std::vector<AdBiddable> ready;
    for (const auto& [id, biddable] : _biddables) {
        // The list holds copies, so sorting leaves the map alone, but their bidder pointers lead
        // to the same bidders, and state changes made in _doAuction reach those.
        if (biddable.isCanAuction()) ready.push_back(biddable);
    }
    return ready;
}

void AdAuction::doAuction() {
    // The flag stays set while a winner loads its ad, so calls during that time are dropped, not
    // queued.
    if (_running) return;
    _running = true;
    updateNewBiddables();
    auto ranked = getBeReadyBiddableVector();
    sortPrice(ranked);
    _doAuction(ranked);
}

void AdAuction::_doAuction(const std::vector<AdBiddable>& ranked) {
    bool decided = false;
    float lossPrice = 0;
    bool waterfallReady = false;
    bool boundBlocked = false;
    _winner = nullptr;
    // The list must be sorted dearest first, because the first unit with a usable price or ad
    // decides. Say a bidder at 5.00 stands above a waterfall unit at 3.20 and a bidder at 2.00, by
    // real price. With a bound of 1.00 the first wins, hears 3.20 as second price, and the last is
    // told it lost to 5.00. With a bound of 6.00 the first is told it lost to 6.00, and so is the
    // last.
    for (size_t i = 0; i < ranked.size(); ++i) {
        const AdBiddable& biddable = ranked[i];
        AdAdapter* adapter = biddable.adapter;
        if (decided) {
            if (biddable.isBidder && biddable.bidder->state == PRICE_READY) {
                biddable.bidder->auctionLoss(lossPrice);
                // Back to INIT, the bidder no longer counts as holding a price, so this bid cannot
                // enter the next auction.
                biddable.bidder->state = INIT;
            }
            continue;
        }
        if (!adapter) continue;
        event::AdWorthEventDataUtils::getInstance()->setMaxAdRequestEcpm(_showType, biddable.getLastPrice());
        const AdShowType unitShowType = getAdShowTypeByAdType(adapter->adType);
        const float bound = AdRule::getInstance()->getBoundPrice(unitShowType, adapter->adType, adapter->adId);
        if (biddable.isBidder) {
            AdBidder* bidder = biddable.bidder;
            if (bidder->state != PRICE_READY) continue;
            // A unit below its bound price still ends the search: cheaper units are not tried in
            // its place.
            decided = true;
            if (bound > biddable.getRealPrice()) {
                bidder->auctionLoss(bound);
                bidder->state = INIT;
                boundBlocked = true;
                lossPrice = bound;
            } else {
                // The next unit in the ranking sets the second price, whether it is a bidder or a
                // waterfall unit. With nobody behind the winner it is 0.
                const float secondPrice = i + 1 < ranked.size() ? ranked[i + 1].getRealPrice() : 0;
                lossPrice = biddable.getRealPrice();
                // Kept until onAdBidderPreloadFinish, which reads the bidder's state to learn how
                // the load ended.
                _winner = bidder;
                bidder->auctionWin(secondPrice);
                bidder->preloadAd(this);
            }
        } else if (adapter->isReady()) {
            decided = true;
            if (bound > biddable.getRealPrice()) {
                boundBlocked = true;
            } else {
                waterfallReady = true;
            }
        }
    }
    AdFlowLogHandle::share(_showType)->addAuctionResult(ranked);
    if (waterfallReady || boundBlocked) {
        // Set before the call below, which leaves the value as it is when there is no winner.
        _hasReadyAd = waterfallReady;
        onAdBidderPreloadFinish();
    } else if (_winner) {
        // Provisionally: the winner's load decides.
        _hasReadyAd = true;
    } else {
        // Nobody could decide (a unit expired since the list was made): there is no load to wait for.
        _hasReadyAd = false;
        onAdBidderPreloadFinish();
    }
}

void AdAuction::onAdBidderPreloadFinish() {
    // Cleared first, so that an auction requested by the banner code at the end of this method is
    // not ignored.
    _running = false;
    if (_winner) {
        // A load that failed or timed out leaves no ad at hand.
        _hasReadyAd = _winner->state == AD_READY;
        _winner = nullptr;
    }
    TarvennUserData::setLastAdRequestStatus(_showType, _hasReadyAd);
    if (_hasReadyAd) {
        // This is the dearest price among all units that can take part, which need not be the one
        // that decided this auction.
        const float price = getCurrentMaxLoadedAdPrice(false).first;
        if (price > 0) TarvennUserData::setLastAdPreloadSuccessEcpm(_showType, price);
    }
    if (_showType == BANNER) onAdPoolPreloadFinish();
}

void AdAuction::onAdPoolPreloadFinish() {
    if (_showType != BANNER) return;
    if (AdUtilsBanner* banner = AdUtils::shared()->getBannerAdUtils()) banner->onBannerAdReadyToShow();
}

void AdAuction::sortPrice(std::vector<AdBiddable>& biddables) {
    // Each price is asked for once: the table look-ups behind it cost far more than the comparisons.
    std::vector<std::pair<float, size_t>> prices;
    prices.reserve(biddables.size());
    for (size_t i = 0; i < biddables.size(); ++i) prices.emplace_back(biddables[i].getAuctionPrice(), i);
    // Only the price is compared, and the stable sort keeps ties in order: prices 2, 5, 5 give the
    // indices 1, 2, 0.
    std::ranges::stable_sort(prices, std::greater<>{}, &std::pair<float, size_t>::first);
    std::vector<AdBiddable> sorted;
    sorted.reserve(biddables.size());
    for (const auto& [price, index] : prices) sorted.push_back(std::move(biddables[index]));
    biddables = std::move(sorted);
}

std::vector<AdBiddable> AdAuction::poolsToBiddables(const Pools& pools, bool onlyReady) {
    std::vector<AdBiddable> biddables;
    auto* factory = AdAdapterFactory::getInstance();
    for (const auto& [name, pool] : pools) {
        for (const auto& key : pool->adKeys) {
            AdAdapter* adapter = factory->getAdapter(key);
            // Unlike the auction's own map, this list repeats a unit whose key is in several
            // pools.
            if (adapter && (!onlyReady || adapter->isReady())) biddables.emplace_back(adapter);
        }
    }
    return biddables;
}

float AdAuction::getStatisticPrice(float price) {
    // The list rises: a price at or past either end is nearest that end, where a price so far out that its distances
    // to all entries round to one float, or are all infinite, took the first entry or none. A price that is no number
    // is near none, and gets the lowest, so that it never counts as a high bid.
    if (!priceFloorVector.empty()) {
        if (price >= priceFloorVector.back()) return priceFloorVector.back();
        if (!(price > priceFloorVector.front())) return priceFloorVector.front();
    }
    float nearest = std::numeric_limits<float>::max();
    float distance = std::numeric_limits<float>::infinity();
    for (float point : priceFloorVector) {
        // For example, 1.00 lies 0.09 from 0.91 and 0.18 from 1.18, so it becomes 0.91. A price of
        // 100 never gets here, as the check above returns 89.02.
        const float d = std::fabs(point - price);
        if (d < distance) {
            distance = d;
            nearest = point;
        }
    }
    return nearest;
}

std::pair<float, std::string> AdAuction::getCurrentMaxLoadedAdPrice(bool) const {
    std::pair<float, std::string> best{0, ""};
    for (const auto& [id, biddable] : _biddables) {
        if (!biddable.isCanAuction()) continue;
        const float price = biddable.getLastPrice();
        // The comparison is strict and starts at 0, so units without a positive price are passed
        // over, the result is 0 with an empty word if none has one, and a tie goes to the lower
        // unit id.
        if (price > best.first) best = {price, biddable.adapter ? biddable.adapter->platform : ""};
    }
    return best;
}

float AdAuction::getCurrentMaxReadyPriceWithPlatform(const std::string& platform) const {
    float best = 0;
    for (const auto& [id, biddable] : _biddables) {
        if (!biddable.adapter || biddable.adapter->platform != platform) continue;
        bool ready = false;
        if (biddable.isBidder) {
            const int state = biddable.bidder->state;
            // A bidder counts from the moment its price is in, before its ad has loaded, whereas a
            // waterfall unit needs a ready adapter.
            ready = state == PRICE_READY || state == PRELOADING_AD || state == AD_READY;
        } else {
            ready = biddable.adapter->isReady();
        }
        if (ready) best = std::max(best, biddable.getLastPrice());
    }
    return best;
}

std::vector<std::string> AdAuction::getCurrentLoadedAdInfo() const {
    std::vector<std::string> info;
    for (const auto& [id, biddable] : _biddables) {
        if (!biddable.isCanShow()) continue;
        // Entries follow unit id order, not price. A unit whose ad type has the value 12 and whose
        // weight is 3 gives "12_3".
        info.push_back(
            fmt::format("{}_{}", static_cast<int>(biddable.adapter->adType), AdFlowLogHandle::_getAdShowWeight(id)));
    }
    return info;
}

}  // namespace ad
