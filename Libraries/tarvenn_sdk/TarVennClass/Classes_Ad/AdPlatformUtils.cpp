/*
 * Carries calls from the C++ ad code to the Java ad layer and brings that layer's events back.
 * Outgoing calls go through kAdJava by method name, with preloads and price queries queued in the
 * preload limiter first. Incoming events are posted to the main thread, and there the unit id is
 * looked up to find the adapter or bidder concerned, or the event goes straight to a shared object
 * such as the value tracker. Nothing here keeps state of its own; the unit id is what ties a
 * request to its later events.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"

#include <cmath>
#include <functional>

#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidder.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdBidderFactory.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPoolPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AppLovinPoolConfig.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"

namespace ad {

namespace {

/// The ad network's side may answer a NaN or an infinite price, which passes every comparison with the price floors
/// (a NaN one found no floor and read before the first): such a price is no price and reads as 0, as a price text
/// that is no number does.
float priceOf(float price) {
    // Finite prices pass unchanged, negative ones included: -1 stays -1, while an infinite price
    // becomes 0.
    return std::isfinite(price) ? price : 0;
}

/// Waits for the limiter's turn; the texts are copied into the task.
template <class... Args>
void deferred(const char* method, Args... args) {
    // The method name is captured as a bare pointer, so it must outlive the wait; a string literal
    // does. The arguments are deduced by value, so a string passed by reference is still copied.
    PreloadLimiter::getInstance()->addTask([method, args...] { kAdJava.call(method, args...); });
}

void onMain(std::function<void()> work) {
    engine::Scheduler::getInstance()->post(std::move(work));
}

/// The unit's adapter, once the event has reached the main thread.
void toAdapter(std::string unitId, std::function<void(AdAdapter&)> event) {
    // The lookup happens inside the posted task and not before it, so the factory is used on the
    // main thread and a unit that is gone by then is skipped. The event gets a reference meant for
    // the length of that call.
    onMain([unitId = std::move(unitId), event = std::move(event)] {
        if (AdAdapter* adapter = AdAdapterFactory::getInstance()->getAdapter(unitId)) event(*adapter);
    });
}

// Works as toAdapter does, but looks the id up among the bidders; price events take this way and
// load or show events the other.
void toBidder(std::string unitId, std::function<void(AdBidder&)> event) {
    onMain([unitId = std::move(unitId), event = std::move(event)] {
        if (AdBidder* bidder = AdBidderFactory::getInstance()->getBidder(unitId)) event(*bidder);
    });
}

}  // namespace

void AdPlatformUtils::initPlatformAdapters(int platform, const std::string& appId) {
    kAdJava.call("initPlatformAdapters", platform, appId);
}

void AdPlatformUtils::initPlatformAdapters(int platform, const std::string& appId, const std::string& extra) {
    kAdJava.call("initPlatformAdapters", platform, appId, extra);
}

void AdPlatformUtils::init(const std::string& unitId, const std::string& unitKey, int adType) {
    kAdJava.call("init", unitId, unitKey, adType);
}

// Returns before the request has gone out. The outcome reaches the unit's adapter later, through
// the load events below.
void AdPlatformUtils::preload(const std::string& unitId) {
    deferred("preload", unitId);
}

void AdPlatformUtils::preload(const std::string& unitId, const std::string& poolIdentifier) {
    deferred("preload", unitId, poolIdentifier);
}

// Goes out at once and hands back Java's own answer, unlike the preloads, which have no result to
// return.
bool AdPlatformUtils::release(const std::string& unitId) {
    return kAdJava.call<bool>("release", unitId);
}

void AdPlatformUtils::show(const std::string& unitId) {
    kAdJava.call("show", unitId);
}

void AdPlatformUtils::showWithAlpha(const std::string& unitId, float alpha) {
    kAdJava.call("showWithAlpha", unitId, alpha);
}

// The Java method "showBanner" is the one that makes a banner visible again. The class's own
// showBanner sends "show" instead, so the two names must not be matched up by their spelling.
void AdPlatformUtils::visibleShowBanner(const std::string& unitId) {
    kAdJava.call("showBanner", unitId);
}

void AdPlatformUtils::visibleHideBanner(const std::string& unitId) {
    kAdJava.call("hideBanner", unitId);
}

void AdPlatformUtils::destructCallback(const std::string& unitId) {
    kAdJava.call("destructCallback", unitId);
}

// No price is returned here; the bidder hears of it later through the price callbacks below. The
// limiter may hold the query back, so time spent waiting there comes before the request itself.
void AdPlatformUtils::bidQueryPrice(const std::string& unitId) {
    deferred("bidQueryPrice", unitId);
}

void AdPlatformUtils::bidNotifyWin(const std::string& unitId, float price) {
    kAdJava.call("bidNotifyWin", unitId, price);
}

void AdPlatformUtils::bidNotifyLoss(const std::string& unitId, float price) {
    kAdJava.call("bidNotifyLoss", unitId, price);
}

void AdPlatformUtils::notifyAddRequestTiming(const std::string& unitId, int showType) {
    kAdJava.call("notifyAddRequestTiming", unitId, showType);
}

void AdPlatformUtils::nativeAdShow(const std::string& unitId) {
    kAdJava.call("nativeAdShow", unitId);
}

void AdPlatformUtils::nativeAdClicked(const std::string& unitId) {
    kAdJava.call("nativeAdClicked", unitId);
}

void AdPlatformUtils::nativeAdClosed(const std::string& unitId) {
    kAdJava.call("nativeAdClosed", unitId);
}

void AdPlatformUtils::nativeAdChoiceClicked(const std::string& unitId) {
    kAdJava.call("nativeAdChoiceClicked", unitId);
}

std::string AdPlatformUtils::getNativeAdContent(const std::string& unitId) {
    return kAdJava.call<std::string>("getNativeAdContent", unitId);
}

std::string AdPlatformUtils::getFacebookAdCacheDir() {
    return kAdJava.call<std::string>("getFacebookAdCacheDir");
}

// The text must match the Java method's name, which for the consent calls differs from the C++
// one; a change on either side has to be made on both.
void AdPlatformUtils::initGDPRCMP(const std::string& rulesetId) {
    kAdJava.call("nativeInitGDPRCMP", rulesetId);
}

// The second argument is unnamed because tracking authorisation has no counterpart on this
// platform.
void AdPlatformUtils::autoShowPrivacyBanner(bool needsConsent, bool) {
    if (!needsConsent) {
        // Runs directly, so the consent callback has finished before this method returns. When
        // consent is needed the method returns first, and the callback follows when Java reports
        // through nativeUpdateGDPRConsent.
        AdConfig::updateGDPRConsentCallBack();
        return;
    }
    kAdJava.call("nativeAutoShowGDPR");
}

void AdPlatformUtils::manualShowGDPRBanner() {
    kAdJava.call("nativeManualShowGDPR");
}

void AdPlatformUtils::setMuteAd(bool mute) {
    kAdJava.call("setMuteAd", mute);
}

void AdPlatformUtils::setDebugMode(bool on) {
    kAdJava.call("setDebugMode", on);
}

namespace AdJniHelper {

void nativeOnAdStartLoading(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdStartLoading(); });
}

void nativeOnAdLoaded(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdLoaded(); });
}

void nativeOnAdLoadError(std::string unitId, bool flag, std::string message) {
    // The flag and the message travel inside the task, since the caller's copies are gone by the
    // time it runs.
    toAdapter(std::move(unitId),
              [flag, message = std::move(message)](AdAdapter& unit) { unit.sdkCallbackOnAdLoadError(flag, message); });
}

void nativeOnChangeLoadedState2Failed(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackChangeLoadedState2Failed(); });
}

void onSdkAdContinue(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnSdkAdContinue(); });
}

void nativeOnAdShow(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdShow(); });
}

void nativeOnAdmobPaidEvent(std::string unitId, float value) {
    // Cleaned before the capture, so the adapter is handed a finite value in every case.
    value = priceOf(value);
    toAdapter(std::move(unitId), [value](AdAdapter& unit) { unit.sdkCallbackOnAdmobPaidEvent(value); });
}

void nativeOnAdClicked(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdClicked(); });
}

void nativeOnAdClosed(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdClosed(); });
}

void nativeOnVideoAdRewardGot(std::string unitId) {
    toAdapter(std::move(unitId), [](AdAdapter& unit) { unit.sdkCallbackOnAdVideoAdRewardGot(); });
}

void nativeCallbackOnPriceReady(std::string unitId, float price) {
    // A NaN quote therefore reaches the bidder as a price of 0, and not as a price error.
    price = priceOf(price);
    toBidder(std::move(unitId), [price](AdBidder& bidder) { bidder.nativeCallbackOnPriceReady(price); });
}

void nativeCallbackOnPriceError(std::string unitId, std::string message) {
    toBidder(std::move(unitId),
             [message = std::move(message)](AdBidder& bidder) { bidder.nativeCallbackOnPriceError(message); });
}

// The price is still encrypted text here, so priceOf cannot be applied; it is passed to the bidder
// as it came.
void nativeCallbackOnGotEncryptCPM(std::string unitId, std::string encryptedPrice) {
    toBidder(std::move(unitId),
             [price = std::move(encryptedPrice)](AdBidder& bidder) { bidder.nativeCallbackOnGotEncryptCPM(price); });
}

// The value tracker takes the unit id directly, with no adapter or bidder looked up first. The
// price is cleaned on the calling thread, while the task is being built.
void nativeCallbackOnGotRealEcpm(std::string unitId, float ecpm) {
    onMain(
        [unitId = std::move(unitId), ecpm = priceOf(ecpm)] { AdWorthUtils::getInstance()->gotRealEcpm(unitId, ecpm); });
}

void nativeCallbackOnNetworkInfo(std::string unitId, std::string info) {
    onMain([unitId = std::move(unitId), info = std::move(info)] {
        AdWorthUtils::getInstance()->gotNetworkInfo(unitId, info);
    });
}

// Names no unit, so there is no lookup; it is posted all the same, to change the shared resume
// condition on the main thread.
void nativeOnPauseGameByAd() {
    onMain([] { AdConditionGameResume::shared()->pauseBySDK(); });
}

// Bid token events belong to the server bid preloader, which receives the unit id along with the
// text and does its own matching.
void nativeOnGotQueryInfo(std::string unitId, std::string queryInfo) {
    onMain([unitId = std::move(unitId), queryInfo = std::move(queryInfo)] {
        AdServerBidPreloader::getInstance()->nativeOnGotQueryInfo(unitId, queryInfo);
    });
}

void nativeOnGotQueryInfoFailed(std::string unitId) {
    onMain([unitId = std::move(unitId)] { AdServerBidPreloader::getInstance()->nativeOnGotQueryInfoFailed(unitId); });
}

// Ends in the same callback as autoShowPrivacyBanner without need of consent, but posted, as Java
// may report from another thread.
void nativeUpdateGDPRConsent() {
    onMain([] { AdConfig::updateGDPRConsentCallBack(); });
}

// Java needs the text as a return value, which a posted task could not give, so the pool
// configuration is read directly on the thread that asks.
std::string getAppLovinPoolAdIds() {
    return AppLovinPoolConfig::getInstance()->getFormattedAdIds();
}

}  // namespace AdJniHelper

}  // namespace ad
