/*
 * Answers preload and show for a house ad from TarvennAdController, with no network request. A
 * preload checks for a creative, stores the result in _ready and reports loaded or failed through
 * the base callbacks before it returns. A show checks again that house ads are on and that the
 * position exists, since either may have changed after the preload, and then opens the layer.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapterTarvenn.h"

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/TarvennAdController.h"
#include "tarvenn_sdk/TarVennClass/TarvennAd/layer/VuzAdLayerController.h"

namespace ad {

bool AdAdapterTarvenn::isHasAd() {
    if (!AdUtils::shared()->isTarvennAdActivate()) return false;
    auto* houseAd = TarvennAdController::getInstance()->getTarvennInterstitialAd(adId);
    return houseAd && !houseAd->getValidAdResData().isNull();
}

void AdAdapterTarvenn::preload(AdPreloadListener* listener) {
    // A null listener leaves the one from an earlier call in place.
    if (listener) preloadListener = listener;
    scheduleRequestTimeoutChecker();
    _ready = isHasAd();
    if (_ready) {
        sdkCallbackOnAdLoaded();
    } else {
        sdkCallbackOnAdLoadError(false, kNoFill);
    }
}

void AdAdapterTarvenn::show(AdIntersitialShowListener* listener) {
    if (listener) intersitialShowListener = listener;
    if (!AdUtils::shared()->isTarvennAdActivate()) {
        if (intersitialShowListener) intersitialShowListener->onIntersitialAdShowFailed(kShowRefused);
        return;
    }
    auto* houseAd = TarvennAdController::getInstance()->getTarvennInterstitialAd(adId);
    if (!houseAd) {
        // A ready adapter has its position; without one there is nothing to show.
        if (intersitialShowListener) intersitialShowListener->onIntersitialAdShowFailed(kNoFill);
        return;
    }
    // Cleared only after both refusals above, so a refused show leaves the adapter ready, while an
    // opened one needs a new preload.
    _ready = false;
    AdConditionGameResume::shared()->setOnPauseState(true);
    VuzAdLayerController::getInstance()->openInterstitialAdLayer(kTarvennAdInterstitial, houseAd,
                                                                 houseAd->getCurShowAdIndex(), this);
}

}  // namespace ad
