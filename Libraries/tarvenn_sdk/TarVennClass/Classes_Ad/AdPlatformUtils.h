#pragma once

#include <string>

#include "java/Class.h"

namespace ad {

/// The app's Java ad layer, which wraps the networks' SDKs.
inline constexpr java::Class kAdJava{"com/facebook/appevents/a/AdUtils"};

/// Calls into the Java ad layer. Units are named by their ad unit id. Preloads and price queries wait their turn in
/// the preload limiter, one per 0.6 s; every other call goes out at once. Main thread.
class AdPlatformUtils {
public:
    static void initPlatformAdapters(int platform, const std::string& appId);
    static void initPlatformAdapters(int platform, const std::string& appId, const std::string& extra);
    static void init(const std::string& unitId, const std::string& unitKey, int adType);
    static void preload(const std::string& unitId);
    static void preload(const std::string& unitId, const std::string& poolIdentifier);
    static bool release(const std::string& unitId);
    static void show(const std::string& unitId);
    static void showVideo(const std::string& unitId) { show(unitId); }
    static void showWithAlpha(const std::string& unitId, float alpha);
    /// A banner's first show is the plain "show"; later ones only make it visible again.
    static void showBanner(const std::string& unitId) { show(unitId); }
    static void visibleShowBanner(const std::string& unitId);
    static void visibleHideBanner(const std::string& unitId);
    static void destructCallback(const std::string& unitId);
    static void bidQueryPrice(const std::string& unitId);
    static void bidNotifyWin(const std::string& unitId, float price);
    static void bidNotifyLoss(const std::string& unitId, float price);
    /// `showType` is the unit's show type number; the answer is a bid token or a failure.
    static void notifyAddRequestTiming(const std::string& unitId, int showType);
    static void nativeAdShow(const std::string& unitId);
    static void nativeAdClicked(const std::string& unitId);
    static void nativeAdClosed(const std::string& unitId);
    static void nativeAdChoiceClicked(const std::string& unitId);
    static std::string getNativeAdContent(const std::string& unitId);
    static std::string getFacebookAdCacheDir();
    static void initGDPRCMP(const std::string& rulesetId);
    /// Without the need for consent nothing is asked, and consent counts as settled at once.
    static void autoShowPrivacyBanner(bool needsConsent, bool autoShowATT);
    static void manualShowGDPRBanner();
    /// Tracking authorisation does not exist on this platform.
    static void updateATT() {}
    static void setMuteAd(bool mute);
    static void setDebugMode(bool on);
};

/// What the Java ad layer reports, from any thread. Each copies its arguments and goes on on the main thread, where
/// the unit's adapter, bidder or the value tracking takes it; an event for a unit id nobody knows is dropped.
namespace AdJniHelper {
void nativeOnAdStartLoading(std::string unitId);
void nativeOnAdLoaded(std::string unitId);
void nativeOnAdLoadError(std::string unitId, bool flag, std::string message);
void nativeOnChangeLoadedState2Failed(std::string unitId);
void onSdkAdContinue(std::string unitId);
void nativeOnAdShow(std::string unitId);
void nativeOnAdmobPaidEvent(std::string unitId, float value);
void nativeOnAdClicked(std::string unitId);
void nativeOnAdClosed(std::string unitId);
void nativeOnVideoAdRewardGot(std::string unitId);
void nativeCallbackOnPriceReady(std::string unitId, float price);
void nativeCallbackOnPriceError(std::string unitId, std::string message);
void nativeCallbackOnGotEncryptCPM(std::string unitId, std::string encryptedPrice);
void nativeCallbackOnGotRealEcpm(std::string unitId, float ecpm);
void nativeCallbackOnNetworkInfo(std::string unitId, std::string info);
void nativeOnPauseGameByAd();
void nativeOnGotQueryInfo(std::string unitId, std::string queryInfo);
void nativeOnGotQueryInfoFailed(std::string unitId);
void nativeUpdateGDPRConsent();
/// On the calling thread: the AppLovin pool's unit ids joined by ",".
std::string getAppLovinPoolAdIds();
}  // namespace AdJniHelper

}  // namespace ad
