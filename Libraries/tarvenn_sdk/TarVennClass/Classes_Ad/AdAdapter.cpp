/*
 * Takes one ad unit from request to close. Requests go out to the platform bridge by ad id, and
 * its answers come back through the sdkCallback methods; those that change the state do so before
 * they tell any listener or callback. A preload starts a 45-second timer, which the loaded, failed
 * and continue reports cancel and which otherwise marks the request as failed. The time of the
 * last successful load decides when the ad expires, and this is checked only when someone asks.
 * init has to come before any report of a show.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"

#include <new>
#include <vector>

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterOnAdShowEvent.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterTarvenn.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/GBidRequestIdentifierGenerator.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

bool needsCountryAndEcpm(AdType type) {
    return type == AdType_Banner_Smaato || type == AdType_Interstitial_Pangle || type == AdType_Video_Pangle ||
           type == AdType_Banner_Pangle;
}

// Indexed by the value of AdAdapterState, so both lists must keep the same order and length: 4
// gives "LoadSuccessed". stateName answers a value outside the table, such as 12, with an empty
// string.
const char* const kStateNames[] = {"Initing", "Inited",  "Loading", "LoadingDelayed", "LoadSuccessed", "LoadFailed",
                                   "Showing", "Expired", "Closed",  "Paused",         "Hide",          "Unavailable"};

}  // namespace

// The nothrow form of new gives null instead of an exception, which is what the check below relies
// on. AdType_Native_Tarvenn gets a class of its own, AdAdapterTarvenn.
AdAdapter* AdAdapter::create(AdType adType, const std::string& adId, const std::string& adKey,
                             const std::string& platform) {
    AdAdapter* adapter = nullptr;
    if (isAdTypeBannerAd(adType)) {
        adapter = new (std::nothrow) AdAdapterBanner();
    } else if (adType == AdType_Native_Tarvenn) {
        adapter = new (std::nothrow) AdAdapterTarvenn();
    } else {
        adapter = new (std::nothrow) AdAdapter();
    }
    if (!adapter) return nullptr;
    adapter->autorelease();
    adapter->init(adType, adId, adKey, platform);
    return adapter;
}

AdAdapter::~AdAdapter() {
    // The timers are scheduled with this object as their target, so they must go before it does;
    // one that fired later would call into freed memory.
    engine::Scheduler::getInstance()->unscheduleAll(this);
    if (showEvent) showEvent->release();
}

void AdAdapter::init(AdType type, const std::string& id, const std::string& key, const std::string& word) {
    adType = type;
    adId = id;
    adKey = key;
    platform = word;
    state = kAdapterInited;
    if (adType == AdType_Native_Tarvenn) {
        TarvennAdController::getInstance()->addAdInit(adId, adKey);
    } else {
        AdPlatformUtils::init(adKey, adId, adType);
    }
    if (showEvent) showEvent->release();
    // sdkCallbackOnAdShow and sdkCallbackOnAdmobPaidEvent count on this object being there. A
    // repeated init releases the old one first, so that it does not leak.
    showEvent = new AdAdapterOnAdShowEvent(adKey, adId, adType);
}

std::string AdAdapter::stateName(int value) {
    if (value < 0 || value >= static_cast<int>(std::size(kStateNames))) return "";
    return kStateNames[value];
}

std::string AdAdapter::getStateString() const {
    return stateName(state);
}

// Resets the state alone. Listeners, callbacks and loadedTime stay, so isExpired goes on measuring
// from the earlier load.
void AdAdapter::releaseRes() {
    state = kAdapterInited;
}

bool AdAdapter::isCanLoad() {
    return isEcmpAndCountryReady();
}

// Types outside needsCountryAndEcpm pass at once. For the others both values are read afresh at
// each call, so a unit refused now can pass later, once its country and eCPM are known.
bool AdAdapter::isEcmpAndCountryReady() {
    if (!needsCountryAndEcpm(adType)) return true;
    auto* worth = AdWorthUtils::getInstance();
    const std::string country = worth->getCountry();
    const float ecpm = worth->getEcpmForAdKey(adKey);
    return !country.empty() && ecpm > 0;
}

// With loadedTime 5000, a call at 6199 changes nothing and one at 6200 expires the ad. A
// loadedTime of 0 means that nothing was loaded yet and is left out, because the age counted from
// 0 would be far past the limit.
bool AdAdapter::isExpired() {
    if (loadedTime != 0 && TarvennTool::getCurTimeSec() - loadedTime >= kExpirySeconds) {
        state = kAdapterExpired;
        if (preloadListener) preloadListener->onExpired(this);
    }
    return state == kAdapterExpired;
}

bool AdAdapter::isReady() {
    // Called first and in any state, since it may change the state that the next line reads.
    // Asking for readiness can therefore also notify the preload listener.
    const bool expired = isExpired();
    return state == kAdapterLoadSuccessed && !expired;
}

long AdAdapter::getRequestTime() const {
    return TarvennTool::getCurTimeSec() - requestTime;
}

void AdAdapter::preload() {
    preload(nullptr);
}

// The state does not change here: it becomes Loading when the bridge reports the start. The
// request time and the timer are set before the bridge is called, so that an answer arriving
// during that call finds the timer to cancel.
void AdAdapter::preload(AdPreloadListener* listener) {
    if (listener) preloadListener = listener;
    requestTime = TarvennTool::getCurTimeSec();
    scheduleRequestTimeoutChecker();
    // The flag decides which network word counts as Google's. Only a unit with that word asks for
    // a pool id by its show type; with an empty id it falls through to the plain preload below.
    const char* googlePlatform = AdConfig::_useSpecialBind ? "admob_bidding_bind" : "admob";
    if (platform == googlePlatform) {
        const std::string poolId = GBidRequestIdentifierGenerator::getPoolIDentifier(getShowType());
        if (!poolId.empty()) {
            AdPlatformUtils::preload(adId, poolId);
            return;
        }
    }
    AdPlatformUtils::preload(adId);
}

// Uses the caller's pool id as it is, without the check of the network word or the generator.
void AdAdapter::preload(AdPreloadListener* listener, const std::string& poolId) {
    if (listener) preloadListener = listener;
    requestTime = TarvennTool::getCurTimeSec();
    scheduleRequestTimeoutChecker();
    AdPlatformUtils::preload(adId, poolId);
}

void AdAdapter::scheduleRequestTimeoutChecker() {
    engine::Scheduler::getInstance()->schedule(this, &AdAdapter::_onRequestTimeout,
                                               engine::Scheduler::Timing{.repeat = 0, .delay = kRequestTimeout});
}

void AdAdapter::unscheduleRequestTimeoutChecker() {
    engine::Scheduler::getInstance()->unschedule(this, &AdAdapter::_onRequestTimeout);
}

// Unlike the time-out, this timer is not started by the preload methods here, so the 10-second
// notice comes only when a caller schedules it.
void AdAdapter::scheduleRequestDelayChecker() {
    engine::Scheduler::getInstance()->schedule(this, &AdAdapter::_onRequestDelay,
                                               engine::Scheduler::Timing{.repeat = 0, .delay = kRequestDelay});
}

void AdAdapter::unscheduleRequestDelayChecker() {
    engine::Scheduler::getInstance()->unschedule(this, &AdAdapter::_onRequestDelay);
}

// The bridge is not told of the time-out, so its answer may still come, and sdkCallbackOnAdLoaded
// then moves the adapter from LoadFailed to LoadSuccessed.
void AdAdapter::_onRequestTimeout(float) {
    state = kAdapterLoadFailed;
    // Done before the callbacks run, so that one which preloads again at once keeps the timer of
    // its new request.
    unscheduleRequestTimeoutChecker();
    nativeAdRequestTimeout();
    _runCallbacks(requestTimeoutCallbacks);
    if (preloadListener) preloadListener->onLoadTimeout(this);
}

// Only a notice: the request goes on, and its time-out timer keeps running.
void AdAdapter::_onRequestDelay(float) {
    state = kAdapterLoadingDelayed;
    _runCallbacks(requestDelayedCallbacks);
    if (preloadListener) preloadListener->onLoadDelay(this);
}

void AdAdapter::show() {
    show(nullptr);
}

// Does not check isReady; that is left to the caller. The state turns to Showing when the bridge
// reports the show, not here.
void AdAdapter::show(AdIntersitialShowListener* listener) {
    if (listener) intersitialShowListener = listener;
    AdPlatformUtils::show(adId);
}

// Both callbacks are replaced at every call, even by empty ones, whereas a null listener in the
// other overload keeps the earlier one. An empty callback is skipped when its event comes.
void AdAdapter::showVideo(const Callback& rewardCallback, const Callback& closedCallback) {
    videoRewardCallback = rewardCallback;
    videoClosedCallback = closedCallback;
    AdPlatformUtils::showVideo(adId);
}

void AdAdapter::showVideo(AdVideoShowListener* listener) {
    if (listener) videoShowListener = listener;
    AdPlatformUtils::showVideo(adId);
}

void AdAdapter::nativeAdShow() {
    AdPlatformUtils::nativeAdShow(adId);
}

void AdAdapter::nativeAdClicked() {
    AdPlatformUtils::nativeAdClicked(adId);
}

void AdAdapter::nativeAdClosed() {
    AdPlatformUtils::nativeAdClosed(adId);
}

void AdAdapter::nativeAdChoiceClicked() {
    AdPlatformUtils::nativeAdChoiceClicked(adId);
}

void AdAdapter::nativeAdRequestTimeout() {
    state = kAdapterLoadFailed;
}

// The log is picked by show type, so units of one show type write to the same log and are told
// apart by adKey.
void AdAdapter::_addFlowState(int flowState) const {
    AdFlowLogHandle::share(getShowType())->addAdStateInfo(adKey, adType, flowState);
}

// Callbacks run in the order of their keys, as the map is sorted. One that is unregistered during
// the run is still called this time, and one that is added waits for the next event.
void AdAdapter::_runCallbacks(const CallbackMap& callbacks) {
    std::vector<Callback> copies;
    copies.reserve(callbacks.size());
    for (const auto& [key, callback] : callbacks) copies.push_back(callback);
    for (const auto& callback : copies) _run(callback);
}

void AdAdapter::sdkCallbackOnAdStartLoading() {
    state = kAdapterLoading;
    _addFlowState(kFlowLoadStarted);
    _runCallbacks(startLoadCallbacks);
}

// The timers are cancelled before the listener hears of the outcome, so that a listener that preloads again at once
// keeps the new request's time-out.
void AdAdapter::sdkCallbackOnAdLoaded() {
    state = kAdapterLoadSuccessed;
    _addFlowState(kFlowLoaded);
    // Set before anyone is told, because a listener may ask isReady at once. With the time of a
    // load more than 1200 seconds ago still in place, that call would mark the new ad as expired.
    loadedTime = TarvennTool::getCurTimeSec();
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    if (preloadListener) preloadListener->onLoadSuccess(this);
    _runCallbacks(loadedCallbacks);
    AdWorthLogSender::getInstance()->onAdLoadSuccessed(adKey);
}

void AdAdapter::sdkCallbackOnAdLoadError(int flag, const std::string& message) {
    state = kAdapterLoadFailed;
    _addFlowState(kFlowLoadFailed);
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    if (preloadListener) preloadListener->onLoadFail(this);
    _runCallbacks(loadFailedCallbacks);
    AdWorthLogSender::getInstance()->onAdLoadFailed(adKey, flag != 0, message);
}

// Ends the waiting without a verdict: both timers stop and the load-failed callbacks run, but the
// state stays as it was, nothing goes to the flow log, and the preload listener hears nothing.
void AdAdapter::sdkCallbackOnSdkAdContinue() {
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    _runCallbacks(loadFailedCallbacks);
}

// A silent change: the state and the flow log show a failure, but no timer is cancelled and no
// listener or callback is told. isReady is false from here until another load succeeds.
void AdAdapter::sdkCallbackChangeLoadedState2Failed() {
    state = kAdapterLoadFailed;
    _addFlowState(kFlowLoadFailed);
}

void AdAdapter::sdkCallbackOnAdShow() {
    state = kAdapterShowing;
    _addFlowState(kFlowShown);
    _run(onAdShowCallback);
    AdWorthLogSender::getInstance()->onAdShow(adKey);
    showEvent->sdkCallbackOnAdShow();
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdShown(this);
    if (videoShowListener) videoShowListener->onVideoAdShown(this);
    event::AdWorthEventUtils::getInstance()->sendEventsInTimePoint(event::adShow);
}

void AdAdapter::sdkCallbackOnAdmobPaidEvent(float value) {
    showEvent->sdkCallbackOnAdmobPaidEvent(value);
}

// A click leaves the state alone, so a showing ad still counts as showing until its close is
// reported.
void AdAdapter::sdkCallbackOnAdClicked() {
    _run(onAdClickedCallback);
    AdWorthLogSender::getInstance()->onAdClicked(adKey);
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->onAdClicked(adKey);
    TarvennAdStatistics::getInstance()->sendAdVipUser();
    if (isAdTypeBannerAd(adType)) TarvennFile::getInstance()->addTotalBannerAdClickNum();
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdClicked(this);
    if (videoShowListener) videoShowListener->onVideoAdClicked(this);
}

void AdAdapter::sdkCallbackOnAdClosed() {
    state = kAdapterClosed;
    _addFlowState(kFlowClosed);
    _run(onAdClosedCallback);
    _run(videoClosedCallback);
    if (intersitialShowListener) intersitialShowListener->onIntersitialAdClosed(this);
    if (videoShowListener) videoShowListener->onVideoAdClosed(this);
    // Done for every ad type, and after the callbacks and listeners, so that the visibility is
    // read once they have acted. There may be no banner helper, hence the null test.
    if (AdUtilsBanner* banner = AdUtils::shared()->getBannerAdUtils(); banner && !banner->isBannerVisible()) {
        banner->_setShow();
    }
    if (adType == AdType_AppOpenAds_Admob) AdUtils::shared()->setAppOpenAdsShowing(false);
}

// The reward already counts as a close: the state turns to Closed and onAdClosedCallback runs,
// while videoClosedCallback waits for sdkCallbackOnAdClosed. If the bridge reports the close as
// well, onAdClosedCallback runs a second time, so it must bear repeated calls.
void AdAdapter::sdkCallbackOnAdVideoAdRewardGot() {
    state = kAdapterClosed;
    _addFlowState(kFlowClosed);
    _run(onAdClosedCallback);
    _run(videoRewardCallback);
    if (videoShowListener) videoShowListener->onVideoAdRewardGot(this);
}

// emplace does nothing for a key already in the map, so replacing a callback takes an unregist
// call first. The same holds for the four methods below.
void AdAdapter::registOnAdStartLoad(const std::string& key, const Callback& callback) {
    startLoadCallbacks.emplace(key, callback);
}

void AdAdapter::registOnAdLoaded(const std::string& key, const Callback& callback) {
    loadedCallbacks.emplace(key, callback);
}

void AdAdapter::registOnAdLoadFailed(const std::string& key, const Callback& callback) {
    loadFailedCallbacks.emplace(key, callback);
}

void AdAdapter::registOnRequestTimeout(const std::string& key, const Callback& callback) {
    requestTimeoutCallbacks.emplace(key, callback);
}

void AdAdapter::registOnRequestDelayed(const std::string& key, const Callback& callback) {
    requestDelayedCallbacks.emplace(key, callback);
}

}  // namespace ad
