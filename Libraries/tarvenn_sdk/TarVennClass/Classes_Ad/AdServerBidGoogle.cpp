/*
 * Wraps a Google unit's bid signals into a point for the bid request and, when the server answers
 * with a win, keeps its price, payload and notice URLs. `notifyWin` or `notifyLoss` then fills the
 * matching stored URL and sends it. Both report `auctionPrice`, not the unit's own price.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidGoogle.h"

#include "base/Clock.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/GBidRequestIdentifierGenerator.h"

namespace ad {

namespace {

constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

}  // namespace

void AdServerBidGoogle::_packagingPoint(const std::string& token) {
    const AdShowType showType = getAdShowType();
    const std::string unitId = adapter ? adapter->adId : std::string();
    base::Json::Object impression{{"tagid", unitId}};
    // Only a banner states a size; for other show types the impression holds just the unit id,
    // which is empty without an adapter.
    if (showType == BANNER) impression["banner"] = base::Json::Object{{"w", kBannerWidth}, {"h", kBannerHeight}};
    // A show type missing from the map is sent with the `Unknown` entry, which the map must hold,
    // as `at` throws for an absent key.
    const auto gbType = kShowType2GbType.find(showType);
    Point point{
        {"points_index", 0},
        {"isReuseInPool", true},
        {"id", GBidRequestIdentifierGenerator::generateIdentifier(showType)},
        {"ad_type", gbType != kShowType2GbType.end() ? gbType->second : kShowType2GbType.at(Unknown)},
        {"ext", base::Json::Object{{"gdem_signals", token}}},
        {"imp", base::Json::Array{impression}},
        {"test", 0},
        {"timestamp_gen", base::WallClock::nowSeconds()},
        {"timing", requestTiming},
        {"repeated_request", !_isFirstSendAfterShow()},
    };
    _deliverPoint(point);
}

bool AdServerBidGoogle::_handleServerAuctionWin(float price, const base::Json::Object& entry) {
    // Checked before the first assignment, so an incomplete win leaves the earlier price, URLs and
    // state in place.
    if (!_hasString(entry, "bid_adm") || !_hasString(entry, "bid_nurl") || !_hasString(entry, "bid_lurl")) return false;
    convertedPrice = price;
    lastPrice = price;
    bidPayload = entry.at("bid_adm").asString();
    winNoticeUrl = entry.at("bid_nurl").asString();
    lossNoticeUrl = entry.at("bid_lurl").asString();
    state = PRICE_READY;
    setStatisticPrice(price);
    updateAdFlowState(kFlowPriceRequested);
    updateAdFlowState(kFlowPriceAccepted);
    return true;
}

std::string AdServerBidGoogle::_makeAdmobNotifyWinUrl(float price) {
    _replaceMacro(winNoticeUrl, NOTIFY_AUCTION_MIN_TO_WIN_STR, _priceText(price));
    return winNoticeUrl;
}

std::string AdServerBidGoogle::_makeAdmobNotifyLostUrl(float price) {
    _replaceMacro(lossNoticeUrl, NOTIFY_AUCTION_LOSS_STR, kLossReason);
    _replaceMacro(lossNoticeUrl, NOTIFY_AUCTION_PRICE_STR, _priceText(price));
    return lossNoticeUrl;
}

void AdServerBidGoogle::notifyWin() {
    state = AUCTION_WIN;
    _notifySendHttp(_makeAdmobNotifyWinUrl(auctionPrice));
}

void AdServerBidGoogle::notifyLoss() {
    // After `notifyWin` the state is `AUCTION_WIN`, so a loss that follows it is dropped.
    if (state != PRICE_READY) return;
    state = AUCTION_LOSS;
    _notifySendHttp(_makeAdmobNotifyLostUrl(auctionPrice));
}

}  // namespace ad
