/*
 * Takes a Meta unit through one bid: `generateBidToken` gets a token, `_packagingPoint` turns it
 * into the unit's point, `_handleServerAuctionWin` stores the price, payload and notice URLs, and
 * one of the two notices closes the bid. The buyer id lives in `AdServerBidPreloader`, where the
 * Meta units share it. The URL builders work on what the win stored, so a win has to come before
 * them.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidFacebook.h"

#include <fmt/format.h>

#include "base/Clock.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

namespace {

constexpr float kTokenDelay = 0.1f;
constexpr const char* kPhase = "auction";

const char* adFormat(AdShowType showType) {
    switch (showType) {
        case BANNER: return "banner";
        case INTERSTITIAL: return "interstitial";
        case VIDEO: return "rewarded_video";
        default: return "Unknown";
    }
}

}  // namespace

// The buyer id is read now, not when the delay ends: units asked before the first token came each
// go to the Java side, even if another unit's token arrives within the 0.1 s. The delay also keeps
// a cached id from being answered inside the caller's loop over the bidders.
void AdServerBidFacebook::generateBidToken(RequestTiming timing, PointCallback callback) {
    if (!_isCanGetToken()) return;
    isGettingToken = true;
    pointCallback = std::move(callback);
    requestTiming = timing;
    const std::string key = fmt::format("server_bid_got_token_finished_{}", base::WallClock::nowMs());
    const std::string buyerId = AdServerBidPreloader::getInstance()->metaBuyerUid;
    engine::Scheduler::getInstance()->schedule(
        this, key,
        [this, key, buyerId](float) {
            engine::Scheduler::getInstance()->unschedule(this, key);
            if (!buyerId.empty()) {
                gotServerBidToken(buyerId);
            } else {
                _askJavaForToken();
            }
        },
        engine::Scheduler::Timing{.interval = kTokenDelay, .repeat = 0});
}

void AdServerBidFacebook::_packagingPoint(const std::string& token) {
    const AdShowType showType = getAdShowType();
    auto* preloader = AdServerBidPreloader::getInstance();
    // Only the first token is kept. It has to be stored before the point is delivered, since the
    // delivery can lead to building the request, which sends this value as `buyer_uid`.
    if (preloader->metaBuyerUid.empty()) preloader->metaBuyerUid = token;
    Point point{
        {"placement_id", adapter ? adapter->adId : std::string()},
        {"ad_format", adFormat(showType)},
        {"meta_bound_price", adapter ? static_cast<double>(AdWorthUtils::getInstance()->getFacebookBoundPrice(
                                           adapter->adType, showType, adapter->adId))
                                     : 0.0},
        {"repeated_request", !_isFirstSendAfterShow()},
    };
    _deliverPoint(point);
}

bool AdServerBidFacebook::_handleServerAuctionWin(float price, const base::Json::Object& entry) {
    // All four fields are checked before anything is written, so a refused win leaves price, URLs
    // and state as they were.
    if (!_hasNumber(entry, "price_ratio") || !_hasString(entry, "bid_adm") || !_hasString(entry, "bid_nurl") ||
        !_hasString(entry, "bid_lurl")) {
        return false;
    }
    // The price is stored without the ratio: for a price of 2.0 and a ratio of 0.9,
    // `getConvertedPrice` gives 1.8, while the win notice reports 2.0.
    convertedPrice = price;
    lastPrice = price;
    priceRatio = entry.at("price_ratio").asFloat();
    bidPayload = entry.at("bid_adm").asString();
    winNoticeUrl = entry.at("bid_nurl").asString();
    lossNoticeUrl = entry.at("bid_lurl").asString();
    setStatisticPrice(price);
    state = PRICE_READY;
    updateAdFlowState(kFlowPriceAccepted);
    return true;
}

double AdServerBidFacebook::_priceRatio(const base::Json::Object& entry) const {
    // Without a ratio the win is refused by the win itself.
    return _hasNumber(entry, "price_ratio") ? entry.at("price_ratio").asDouble() : 1.0;
}

std::string AdServerBidFacebook::_makeFacebookNotifyWinUrl(float price) {
    _replaceMacro(winNoticeUrl, NOTIFY_AUCTION_PRICE_STR, _priceText(price));
    _replaceMacro(winNoticeUrl, NOTIFY_PHASE_STR, kPhase);
    return winNoticeUrl;
}

std::string AdServerBidFacebook::_makeFacebookNotifyLostUrl(float price) {
    _replaceMacro(lossNoticeUrl, NOTIFY_AUCTION_LOSS_STR, kLossReason);
    _replaceMacro(lossNoticeUrl, NOTIFY_AUCTION_PRICE_STR, _priceText(price));
    _replaceMacro(lossNoticeUrl, NOTIFY_PHASE_STR, kPhase);
    return lossNoticeUrl;
}

void AdServerBidFacebook::notifyWin() {
    state = AUCTION_WIN;
    // Meta is told the bidder's own price.
    _notifySendHttp(_makeFacebookNotifyWinUrl(convertedPrice));
}

void AdServerBidFacebook::notifyLoss() {
    // A bidder that has already won or lost has left `PRICE_READY`, so a late or second loss sends
    // nothing.
    if (state != PRICE_READY) return;
    state = AUCTION_LOSS;
    _notifySendHttp(_makeFacebookNotifyLostUrl(auctionPrice));
}

}  // namespace ad
