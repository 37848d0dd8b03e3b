/*
 * Carries a server-priced bidder from the request for a token to the preload of its ad.
 * generateBidToken raises isGettingToken and asks through AdPlatformUtils; the answer comes back
 * through gotServerBidToken, which trades that flag for isServerBidRequesting and lets the
 * subclass build the point, or through getServerBidTokenFailed, which lowers both and delivers an
 * empty point. onGotResponseResult then sorts the server's entry by its status, and only a win
 * with a usable price reaches the subclass.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidder.h"

#include <fmt/format.h>

#include <limits>

#include "base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBiddable.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"

namespace ad {

namespace {

const std::string kStatusWin = "win";
const std::string kStatusLose = "lose";
const std::string kStatusNoFill = "no_fill";

}  // namespace

// Unknown has an entry too, so a lookup by any of these four types finds one.
const std::map<AdShowType, int> kShowType2GbType{{BANNER, 4}, {INTERSTITIAL, 1}, {VIDEO, 3}, {Unknown, 999}};

AdServerBidder::AdServerBidder(AdAdapter* unit) : AdBidder(unit) {}

void AdServerBidder::requestPrice(const Callback&) {
    (void)isCanRequestPrice();
}

void AdServerBidder::auctionWin(float price) {
    auctionPrice = price;
    // The event reports statisticPrice, which this method leaves alone, and not the auction price
    // just stored.
    _sendTestFirebaseEventAuctionWin();
}

void AdServerBidder::auctionLoss(float price) {
    AdBidder::auctionLoss(price);
}

void AdServerBidder::preloadAd(AdPreloadListener* listener) {
    // State, timeout and listener are all set before the adapter is asked, so an answer that
    // arrives inside the preload call finds them in place.
    state = PRELOADING_AD;
    AdBidder* self = this;
    engine::Scheduler::getInstance()->schedule(self, &AdServerBidder::preloadTimeOutCheckCallback,
                                               engine::Scheduler::Timing{.repeat = 0, .delay = kPreloadTimeout});
    preloadListener = listener;
    if (adapter) adapter->preload(this, bidPayload);
}

// A state that holds a price or an ad, or a hung-up bidder, refuses whatever the flags say; in the
// other states the two flags decide.
bool AdServerBidder::_isCanGetToken() const {
    switch (state) {
        case PRICE_READY:
        case AUCTION_WIN:
        case PRELOADING_AD:
        case AD_READY:
        case HANG_UP: return false;
        default: break;
    }
    return !isGettingToken && !isServerBidRequesting;
}

void AdServerBidder::generateBidToken(RequestTiming timing, PointCallback callback) {
    // A refused call drops its callback without running it, and the callback of the token already
    // pending stays in place.
    if (!_isCanGetToken()) return;
    isGettingToken = true;
    pointCallback = std::move(callback);
    requestTiming = timing;
    _askJavaForToken();
}

void AdServerBidder::_askJavaForToken() const {
    if (adapter) AdPlatformUtils::notifyAddRequestTiming(adapter->adId, getAdShowType());
}

void AdServerBidder::gotServerBidToken(const std::string& token) {
    isGettingToken = false;
    // One flag goes down as the other goes up, so _isCanGetToken keeps refusing while the point is
    // built and delivered.
    isServerBidRequesting = true;
    _packagingPoint(token);
}

void AdServerBidder::getServerBidTokenFailed() {
    isGettingToken = false;
    isServerBidRequesting = false;
    // The empty point tells the waiting callback that this platform has nothing to add, instead of
    // leaving it without an answer.
    _deliverPoint({});
}

void AdServerBidder::_deliverPoint(const Point& point) {
    // Emptied before the call, so that the callback may ask for the next token.
    PointCallback callback = std::move(pointCallback);
    // A moved-from std::function holds an unspecified value, so it is cleared explicitly;
    // otherwise a second delivery could run the old callback again.
    pointCallback = nullptr;
    if (callback) callback(getPlatform(), point);
}

bool AdServerBidder::onGotResponseResult(const base::Json::Object& entry) {
    // An entry without a status counts as a win, and a missing price as 0. A status that matches
    // none of the three words changes nothing and returns false.
    std::string status = kStatusWin;
    if (const auto found = entry.find("status"); found != entry.end()) status = found->second.asString();
    float price = 0;
    if (const auto found = entry.find("bid_price"); found != entry.end()) price = found->second.asFloat();
    if (status == kStatusLose) {
        _handleServerAuctionLoss(price);
        return false;
    }
    if (status == kStatusNoFill) {
        _handleServerNoFill();
        return false;
    }
    if (status == kStatusWin) {
        // The price that enters the auction must be one that a float holds, and no less than 0: a reply's 1e300 was
        // narrowed to the largest float, and it or an infinite one won every auction. The price is judged as the
        // reply gave it, before it was narrowed.
        const auto given = entry.find("bid_price");
        const double asGiven = given != entry.end() ? given->second.asDouble() : 0.0;
        const double ratio = _priceRatio(entry);
        const double entered = asGiven * ratio;
        // The test is negated as a whole so that a NaN, for which every comparison is false, is
        // refused as well. A bid of 2.5 at a ratio of 0.01 gives 0.025 and passes; 1e300 at a
        // ratio of 1 is above the float limit of about 3.4e38 and is refused.
        if (!(asGiven >= 0 && ratio >= 0 && entered <= std::numeric_limits<float>::max())) {
            base::logWarning(
                "The server bid of {} for {} gives a price of {} at a ratio of {}, which enter no auction; the win "
                "is refused",
                getPlatform(), adapter ? adapter->adId : std::string(), asGiven, ratio);
            return false;
        }
        // The subclass gets the price without the ratio, which has served only for the check
        // above.
        return _handleServerAuctionWin(price, entry);
    }
    return false;
}

double AdServerBidder::_priceRatio(const base::Json::Object&) const {
    return 1.0;
}

// A lost bid was still priced, so it passes both flow states, while a no-fill stops at
// kFlowPriceRequested.
void AdServerBidder::_handleServerAuctionLoss(float price) {
    setStatisticPrice(price);
    updateAdFlowState(kFlowPriceRequested);
    updateAdFlowState(kFlowPriceAccepted);
    AdFlowLogHandle::share(getAdShowType())->addServerBidLossAuctionResult(adapter, price);
}

void AdServerBidder::_handleServerNoFill() {
    updateAdFlowState(kFlowPriceRequested);
}

void AdServerBidder::_notifySendHttp(const std::string& url) const {
    if (url.empty()) return;
    engine::HttpRequest request;
    request.url = url;
    engine::HttpClient::getInstance()->send(std::move(request));
}

// The value goes in exactly as given, without URL escaping, and a text without the macro stays
// unchanged.
void AdServerBidder::_replaceMacro(std::string& text, const std::string& macro, const std::string& value) {
    const size_t at = text.find(macro);
    if (at != std::string::npos) text.replace(at, macro.size(), value);
}

// Fixed notation with six decimals keeps exponents out of the text: 0.5 becomes 0.500000.
std::string AdServerBidder::_priceText(float price) {
    return fmt::format("{:.6f}", price);
}

bool AdServerBidder::_hasString(const base::Json::Object& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->second.isString();
}

bool AdServerBidder::_hasNumber(const base::Json::Object& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->second.isNumber();
}

bool AdServerBidder::_isFirstSendAfterShow() const {
    return AdServerBidPreloader::getInstance()->isFirstSendAfterShowAd(getAdShowType());
}

void AdServerBidder::_sendTestFirebaseEventAuctionWin() const {
    if (!adapter) return;
    vuzAnalytics::VuzGoogleAnalytics::Properties properties{
        {"ad_id", adapter->adId},
        {"ad_type", static_cast<int>(adapter->adType)},
        {"price", static_cast<double>(statisticPrice)},
    };
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent("ABBiddingSuccess", properties);
}

// A winner without an adapter is reported with an empty id and type 0, so the event has the same
// keys either way.
void AdServerBidder::_sendTestFirebaseEventAuctionLost(const AdBiddable& winner) const {
    if (!adapter) return;
    vuzAnalytics::VuzGoogleAnalytics::Properties properties{
        {"ad_id", adapter->adId},
        {"ad_type", static_cast<int>(adapter->adType)},
        {"price", static_cast<double>(statisticPrice)},
        {"winner_ad_id", winner.adapter ? winner.adapter->adId : std::string()},
        {"winner_ad_type", winner.adapter ? static_cast<int>(winner.adapter->adType) : 0},
        {"winner_price", static_cast<double>(winner.getStatisticPrice())},
    };
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent("ABBiddingFailure", properties);
}

}  // namespace ad
