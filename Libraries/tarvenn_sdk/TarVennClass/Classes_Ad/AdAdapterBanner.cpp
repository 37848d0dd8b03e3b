/*
 * Passes banner loads, shows, hides and pauses on to AdPlatformUtils by ad id, setting the
 * adapter's state before each platform call. The network's answers come back through the
 * sdkCallback methods, which update hasLoadedBanner before they hand over to AdAdapter, so base
 * code or a listener that asks isReady sees the new value. Expiry is noticed only when someone
 * asks for it, through isExpired or isReady.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterBanner.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"

namespace ad {

void AdAdapterBanner::releaseRes() {
    AdAdapter::releaseRes();
    hasLoadedBanner = false;
}

bool AdAdapterBanner::isExpired() {
    const bool expired = AdAdapter::isExpired();
    if (expired) hasLoadedBanner = false;
    return expired;
}

bool AdAdapterBanner::isReady() {
    // Called for its side effect: an expired banner clears hasLoadedBanner, which the next line
    // reads.
    isExpired();
    return state != kAdapterUnavailable && isEcmpAndCountryReady() && hasLoadedBanner;
}

void AdAdapterBanner::preload() {
    state = kAdapterLoading;
    AdPlatformUtils::preload(adId);
}

void AdAdapterBanner::showBanner(AdBannerShowListener* listener) {
    state = kAdapterShowing;
    bannerShowListener = listener;
    AdPlatformUtils::showBanner(adId);
}

void AdAdapterBanner::visibleShow() {
    state = kAdapterShowing;
    AdPlatformUtils::visibleShowBanner(adId);
}

void AdAdapterBanner::visibleHide() {
    state = kAdapterHide;
    AdPlatformUtils::visibleHideBanner(adId);
}

void AdAdapterBanner::pauseBanner() {
    state = kAdapterPaused;
    // The platform call is the same as in visibleHide; the state and this flow entry tell a pause
    // from a hide.
    _addFlowState(kFlowBannerPaused);
    AdPlatformUtils::visibleHideBanner(adId);
}

void AdAdapterBanner::resumeBanner() {
    state = kAdapterShowing;
    _addFlowState(kFlowShown);
    AdPlatformUtils::visibleShowBanner(adId);
}

void AdAdapterBanner::sdkCallbackOnAdLoaded() {
    hasLoadedBanner = true;
    AdAdapter::sdkCallbackOnAdLoaded();
}

void AdAdapterBanner::sdkCallbackOnAdLoadError(int flag, const std::string& message) {
    hasLoadedBanner = false;
    AdAdapter::sdkCallbackOnAdLoadError(flag, message);
}

void AdAdapterBanner::sdkCallbackOnAdShow() {
    hasLoadedBanner = false;
    AdAdapter::sdkCallbackOnAdShow();
    if (bannerShowListener) bannerShowListener->onBannerAdShown(this);
}

void AdAdapterBanner::sdkCallbackChangeLoadedState2Failed() {
    hasLoadedBanner = false;
    AdAdapter::sdkCallbackChangeLoadedState2Failed();
}

}  // namespace ad
