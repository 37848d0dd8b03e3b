/*
 * Runs the state machine that takes a bidder from a price request through auction and preload to
 * the show and back to INIT. requestPrice and preloadAd each arm a timeout and then start the
 * work; the native price callbacks and the adapter's load events come back here, set the new state
 * and wake the waiting callback or listener. A timeout wakes the waiter itself and leaves the
 * state at HANG_UP. The answer paths therefore compare the old state with HANG_UP before deciding
 * whom to tell, so a late answer changes the state without waking anyone twice.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"

#include <fmt/format.h>

#include <cmath>

#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAuction.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPreloader.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

// Indexed by state minus INIT, so the order must follow AdBidderState: PRICE_READY is 3 and reads
// entry 2.
const char* const kStateNames[] = {
    "INIT",          "REQUETING_PRICE", "PRICE_READY",   "AUCTION_WIN",         "AUCTION_LOSS",
    "PRELOADING_AD", "AD_READY",        "PRELOAD_ERROR", "REQUEST_PRICE_ERROR", "HANG_UP"};

engine::Scheduler* scheduler() {
    return engine::Scheduler::getInstance();
}

engine::Scheduler::Timing once(float delay) {
    return {.repeat = 0, .delay = delay};
}

}  // namespace

AdBidder::AdBidder(AdAdapter* unit) : adapter(unit) {}

AdBidder::~AdBidder() {
    scheduler()->unscheduleAll(this);
}

std::string AdBidder::stateName(int value) {
    if (value < INIT || value > HANG_UP) return "";
    return kStateNames[value - INIT];
}

std::string AdBidder::getStateString() const {
    return stateName(state);
}

// Leaves INIT, AUCTION_LOSS, PRELOAD_ERROR and REQUEST_PRICE_ERROR as the states that may ask; a
// hung-up bidder has to leave HANG_UP first, by a late answer or the recovery timer.
bool AdBidder::isCanRequestPrice() const {
    switch (state) {
        case REQUETING_PRICE:
        case PRICE_READY:
        case AUCTION_WIN:
        case PRELOADING_AD:
        case AD_READY:
        case HANG_UP: return false;
        default: return true;
    }
}

void AdBidder::requestPrice(const Callback& callback) {
    if (!isCanRequestPrice()) return;
    auctionPrice = 0;
    statisticPrice = 0;
    requestPriceTime = TarvennTool::getCurTimeSec();
    priceCallback = callback;
    // State, callback and timeout are in place before the query goes out, so an answer that
    // arrives during the call finds the timer to cancel and the callback to run.
    state = REQUETING_PRICE;
    scheduler()->schedule(this, &AdBidder::_onPriceTimeout, once(kHangUpTimeout));
    updateAdFlowState(kFlowPriceRequested);
    AdPlatformUtils::bidQueryPrice(adapter->adKey);
}

// Only records the price; the network hears of the win from notifyWin, which the show methods
// call, so this has to come before the show.
void AdBidder::auctionWin(float price) {
    auctionPrice = price;
}

void AdBidder::auctionLoss(float price) {
    auctionPrice = price;
    notifyLoss();
}

void AdBidder::notifyWin() {
    state = AUCTION_WIN;
    AdPlatformUtils::bidNotifyWin(adapter->adKey, auctionPrice);
}

// The move to AUCTION_LOSS makes a repeated call do nothing, so one quote yields at most one loss
// notice.
void AdBidder::notifyLoss() {
    if (state != PRICE_READY) return;
    state = AUCTION_LOSS;
    AdPlatformUtils::bidNotifyLoss(adapter->adKey, auctionPrice);
}

void AdBidder::preloadAd(AdPreloadListener* listener) {
    state = PRELOADING_AD;
    // Armed before the adapter starts, because _onLoadOutcome cancels this timer; a load that
    // finished inside preload would otherwise leave it running to hang the bidder up later.
    scheduler()->schedule(this, &AdBidder::preloadTimeOutCheckCallback, once(kHangUpTimeout));
    preloadListener = listener;
    if (adapter) adapter->preload(this);
}

void AdBidder::showAd(AdIntersitialShowListener* listener) {
    notifyWin();
    intersitialShowListener = listener;
    if (adapter) adapter->show(this);
}

void AdBidder::showVideo(AdVideoShowListener* listener) {
    notifyWin();
    videoShowListener = listener;
    if (adapter) adapter->showVideo(this);
}

void AdBidder::showBanner(AdBannerShowListener* listener) {
    notifyWin();
    bannerShowListener = listener;
    if (auto* banner = dynamic_cast<AdAdapterBanner*>(adapter)) banner->showBanner(this);
}

bool AdBidder::isCanShow() {
    // The state is tested first, so isExpired, which can reset this bidder through onExpired, is
    // asked only about a loaded ad.
    return state == AD_READY && adapter && !adapter->isExpired();
}

long AdBidder::getRequestPriceTime() const {
    return TarvennTool::getCurTimeSec() - requestPriceTime;
}

AdShowType AdBidder::getAdShowType() const {
    return adapter ? getAdShowTypeByAdType(adapter->adType) : Unknown;
}

std::string AdBidder::getPlatform() const {
    return adapter ? adapter->platform : std::string();
}

void AdBidder::setStatisticPrice(float price) {
    statisticPrice = adapter && isAdTypeFacebookAd(adapter->adType) ? AdAuction::getStatisticPrice(price) : price;
}

void AdBidder::updateAdFlowState(int flowState) const {
    if (adapter) AdFlowLogHandle::share(getAdShowType())->addAdStateInfo(adapter->adKey, adapter->adType, flowState);
}

void AdBidder::_recordPriceRequestTime(bool success) const {
    if (!adapter) return;
    AdFlowLogHandle::share(getAdShowType())
        ->addRequestPriceRequestTime(getPlatform(), adapter->adKey, base::saturate<int>(getRequestPriceTime()),
                                     success);
}

// A bidder that never asked has no callback; an answer for it changes the prices and nothing more.
void AdBidder::_callPriceCallback() const {
    if (priceCallback) priceCallback();
}

// Sorts the quote into an error, a refusal or an accepted price, then settles timers and callback
// by the state the bidder was in. The new state stays in a local until the old one has been read,
// and the callback runs last so that it sees the final prices and state.
void AdBidder::nativeCallbackOnPriceReady(float price) {
    // A price that is no number, from the ad network's side, is no price: it would rank anywhere among the bids.
    if (std::isnan(price)) {
        base::logWarning("the bidder of '{}' was given a price that is no number; it counts as none", adapter->adKey);
        price = 0;
    }
    convertedPrice = price;
    int newState = PRICE_READY;
    if (price <= 0) {
        convertedPrice = 0;
        updateAdFlowState(kFlowPriceError);
        auctionPrice = 0;
        notifyLoss();
        newState = REQUEST_PRICE_ERROR;
    } else {
        const float defaultPrice = AdWorthUtils::getInstance()->getBidderDefaultEcpm(adapter->adKey);
        // A default of 0 or less sets no floor, and a quote equal to the default passes. With a
        // default of 2.0, a quote of 1.5 leaves convertedPrice 0, lastPrice 1.5 and the state
        // INIT, while 2.0 goes on as PRICE_READY.
        if (defaultPrice > 0 && defaultPrice > price) {
            convertedPrice = 0;
            updateAdFlowState(kFlowPriceRefused);
            auctionPrice = 0;
            notifyLoss();
            newState = INIT;
        } else {
            updateAdFlowState(kFlowPriceAccepted);
        }
    }
    lastPrice = price;
    _recordPriceRequestTime(true);
    setStatisticPrice(price);
    const int oldState = state;
    state = newState;
    // After a hang-up the timeout has already run the callback, so it is not run again; a good
    // late price still leaves the bidder PRICE_READY, and the recovery timer must be cancelled or
    // it would wipe that price.
    if (oldState == HANG_UP) {
        updateAdFlowState(kFlowPriceAfterHangUp);
        scheduler()->unschedule(this, &AdBidder::_onAfterHangUp);
    } else {
        scheduler()->unschedule(this, &AdBidder::_onPriceTimeout);
        _callPriceCallback();
    }
}

void AdBidder::nativeCallbackOnPriceError(const std::string&) {
    updateAdFlowState(kFlowPriceError);
    lastPrice = 0;
    _recordPriceRequestTime(false);
    convertedPrice = 0;
    if (state == HANG_UP) {
        state = REQUEST_PRICE_ERROR;
        updateAdFlowState(kFlowPriceAfterHangUp);
        scheduler()->unschedule(this, &AdBidder::_onAfterHangUp);
    } else {
        scheduler()->unschedule(this, &AdBidder::_onPriceTimeout);
        state = REQUEST_PRICE_ERROR;
        _callPriceCallback();
    }
}

void AdBidder::nativeCallbackOnGotEncryptCPM(const std::string& pricePoint) {
    encryptCpm = pricePoint;
    // The encoded point is turned into a number first and then treated like a plain quote, so a
    // result of 0 ends as a price error.
    const float price = AdWorthUtils::getInstance()->getAmazonPrice(encryptCpm);
    nativeCallbackOnPriceReady(price);
}

// The callback finds convertedPrice 0 and can settle the auction without this bidder. The request
// is not cancelled here, so an answer may still come: asked at 0 s, the bidder hangs up at 40 s
// and is back in INIT at 140 s if none does.
void AdBidder::_onPriceTimeout(float) {
    convertedPrice = 0;
    state = HANG_UP;
    updateAdFlowState(kFlowPriceTimeout);
    _recordPriceRequestTime(false);
    scheduler()->unschedule(this, &AdBidder::_onPriceTimeout);
    _armAfterHangUp();
    _callPriceCallback();
}

void AdBidder::preloadTimeOutCheckCallback(float) {
    state = HANG_UP;
    updateAdFlowState(kFlowPreloadTimeout);
    // Reports the wait as failed; a load that ends later sends a second event with its own result.
    _sendRequestTime(false);
    scheduler()->unschedule(this, &AdBidder::preloadTimeOutCheckCallback);
    _armAfterHangUp();
    if (preloadListener) preloadListener->onAdBidderPreloadFinish();
}

void AdBidder::_armAfterHangUp() {
    scheduler()->schedule(this, &AdBidder::_onAfterHangUp, once(kRecoveryDelay));
}

void AdBidder::_onAfterHangUp(float) {
    convertedPrice = 0;
    state = INIT;
    updateAdFlowState(kFlowPriceRefused);
    AdPlatformUtils::destructCallback(adapter->adKey);
    scheduler()->unschedule(this, &AdBidder::_onAfterHangUp);
}

void AdBidder::_sendRequestTime(bool success) const {
    if (!adapter) return;
    vuzAnalytics::VuzGoogleAnalytics::StringProperties properties{
        {"type", "bid_preload"},
        {"adShowType", getAdshowTypeString(adapter->adType)},
        {"time_req_start", std::to_string(adapter->requestTime)},
    };
    // The platform name is the key, and weight, time and result form the value: weight 5, time 3
    // and a success give "5:3_1;".
    properties[adapter->platform] = fmt::format("{}:{}_{};", AdFlowLogHandle::_getAdShowWeight(adapter->adKey),
                                                adapter->getRequestTime(), success ? 1 : 0);
    const AdShowType showType = getAdShowTypeByAdType(adapter->adType);
    const bool known = showType == BANNER || showType == INTERSTITIAL || showType == VIDEO;
    if (const AdPreloader* preloader = known ? AdPreloader::shared(showType) : nullptr) {
        properties["other_idx"] = preloader->getOtherIdx();
    }
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent("RequestTime", properties);
}

void AdBidder::_onLoadOutcome(int newState) {
    if (adapter && adapter->platform == "admob") {
        vuzAnalytics::VuzGoogleAnalytics::Properties properties{
            {"ad_id", adapter->adKey},
            {"ad_type", static_cast<int>(adapter->adType)},
            {"price", static_cast<double>(statisticPrice)},
        };
        vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent(
            newState == AD_READY ? "ABLoadingSuccess" : "ABLoadingFailure", properties);
    }
    const int oldState = state;
    state = newState;
    // The listener was told at the timeout, so a late load only updates the state; a late success
    // still makes the ad showable.
    if (oldState == HANG_UP) {
        updateAdFlowState(kFlowLoadAfterHangUp);
        scheduler()->unschedule(this, &AdBidder::_onAfterHangUp);
    } else {
        scheduler()->unschedule(this, &AdBidder::preloadTimeOutCheckCallback);
        if (preloadListener) preloadListener->onAdBidderPreloadFinish();
    }
}

void AdBidder::onLoadSuccess(AdAdapter*) {
    _sendRequestTime(true);
    _onLoadOutcome(AD_READY);
}

void AdBidder::onLoadFail(AdAdapter*) {
    _sendRequestTime(false);
    _onLoadOutcome(PRELOAD_ERROR);
}

void AdBidder::onExpired(AdAdapter*) {
    state = INIT;
}

// The banner path passes false and so keeps the auction price; interstitials and videos clear it.
void AdBidder::_resetAfterShow(bool clearAuctionPrice) {
    lastPrice = 0;
    if (clearAuctionPrice) auctionPrice = 0;
    state = INIT;
}

void AdBidder::onIntersitialAdShown(AdAdapter* unit) {
    // The reset comes before the listener is called, so the listener finds lastPrice 0 and a
    // bidder that may request a new price.
    _resetAfterShow(true);
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdShown(unit);
    notifyShow();
}

void AdBidder::onIntersitialAdShowFailed(std::string reason) {
    auctionPrice = 0;
    state = INIT;
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdShowFailed(reason);
}

void AdBidder::onIntersitialAdClosed(AdAdapter* unit) {
    state = INIT;
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdClosed(unit);
}

void AdBidder::onIntersitialAdClicked(AdAdapter* unit) {
    state = INIT;
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdClicked(unit);
}

void AdBidder::onVideoAdShown(AdAdapter* unit) {
    _resetAfterShow(true);
    if (videoShowListener) videoShowListener->onVideoAdShown(unit);
    notifyShow();
}

void AdBidder::onVideoAdRewardGot(AdAdapter* unit) {
    state = INIT;
    if (videoShowListener) videoShowListener->onVideoAdRewardGot(unit);
}

void AdBidder::onVideoAdRewardCanceled(AdAdapter* unit) {
    state = INIT;
    if (videoShowListener) videoShowListener->onVideoAdRewardCanceled(unit);
}

// INIT is set again here and in the other video events, so none of them relies on onVideoAdShown
// having come first.
void AdBidder::onVideoAdClosed(AdAdapter* unit) {
    state = INIT;
    if (videoShowListener) videoShowListener->onVideoAdClosed(unit);
}

void AdBidder::onVideoAdClicked(AdAdapter* unit) {
    state = INIT;
    if (videoShowListener) videoShowListener->onVideoAdClicked(unit);
}

void AdBidder::onBannerAdShown(AdAdapter* unit) {
    _resetAfterShow(false);
    if (bannerShowListener) bannerShowListener->onBannerAdShown(unit);
    notifyShow();
}

void AdBidder::onBannerAdShowFailed(std::string reason) {
    state = INIT;
    if (bannerShowListener) bannerShowListener->onBannerAdShowFailed(reason);
}

void AdBidder::onBannerAdClicked(AdAdapter* unit) {
    state = INIT;
    if (bannerShowListener) bannerShowListener->onBannerAdClicked(unit);
}

}  // namespace ad
