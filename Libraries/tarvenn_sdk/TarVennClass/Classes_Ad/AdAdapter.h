#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"

namespace ad {

class AdAdapterOnAdShowEvent;

/// The states of an adapter. Any event may move an adapter from any state: none is refused.
enum AdAdapterState : int {
    kAdapterIniting = 0,
    kAdapterInited = 1,
    kAdapterLoading = 2,
    kAdapterLoadingDelayed = 3,
    kAdapterLoadSuccessed = 4,
    kAdapterLoadFailed = 5,
    kAdapterShowing = 6,
    kAdapterExpired = 7,
    kAdapterClosed = 8,
    kAdapterPaused = 9,
    kAdapterHide = 10,
    /// Set from outside, by a pool that resets its adapters.
    kAdapterUnavailable = 11,
};

/// The native side of one ad unit of one network: it asks the Java ad bridge to load and show the unit, follows the
/// unit through its states as the bridge's callbacks and its own time-out arrive, and tells its listeners. The
/// adapter factory keeps every adapter for the life of the process. Main thread only.
class AdAdapter : public engine::Ref {
public:
    using Callback = std::function<void()>;
    using CallbackMap = std::map<std::string, Callback>;

    /// A preload that gets no answer in this long counts as failed; a late answer is still taken.
    static constexpr float kRequestTimeout = 45;
    static constexpr float kRequestDelay = 10;
    /// A loaded ad expires this many seconds after its load.
    static constexpr long kExpirySeconds = 1200;

    /// A banner adapter for a banner type, else a plain one; autoreleased and initialised. Null without memory.
    static AdAdapter* create(AdType adType, const std::string& adId, const std::string& adKey,
                             const std::string& platform);
    ~AdAdapter() override;

    virtual void init(AdType adType, const std::string& adId, const std::string& adKey, const std::string& platform);

    virtual std::string getStateString() const;
    static std::string stateName(int state);
    virtual void releaseRes();
    virtual bool isCanLoad();
    /// Smaato banners and the Pangle units that do not bid load only with a known country and a positive eCPM.
    bool isEcmpAndCountryReady();
    /// May move the adapter to Expired, and then tells the preload listener, at every call past the limit.
    virtual bool isExpired();
    virtual bool isReady();
    /// Seconds since the last preload request.
    long getRequestTime() const;

    virtual void preload();
    /// A null listener keeps the previous one.
    virtual void preload(AdPreloadListener* listener);
    virtual void preload(AdPreloadListener* listener, const std::string& poolId);
    void scheduleRequestTimeoutChecker();
    void unscheduleRequestTimeoutChecker();
    void scheduleRequestDelayChecker();
    void unscheduleRequestDelayChecker();

    virtual void showBanner(AdBannerShowListener*) {}
    virtual void visibleShow() {}
    virtual void visibleHide() {}
    virtual void pauseBanner() {}
    virtual void resumeBanner() {}
    virtual void show();
    virtual void show(AdIntersitialShowListener* listener);
    virtual void showVideo(const Callback& rewardCallback, const Callback& closedCallback);
    virtual void showVideo(AdVideoShowListener* listener);

    virtual void nativeAdShow();
    virtual void nativeAdClicked();
    virtual void nativeAdClosed();
    virtual void nativeAdChoiceClicked();
    virtual void nativeAdRequestTimeout();

    // What the Java ad bridge reports, on the main thread.
    virtual void sdkCallbackOnAdStartLoading();
    virtual void sdkCallbackOnAdLoaded();
    virtual void sdkCallbackOnAdLoadError(int flag, const std::string& message);
    virtual void sdkCallbackOnSdkAdContinue();
    virtual void sdkCallbackOnAdShow();
    virtual void sdkCallbackOnAdmobPaidEvent(float value);
    virtual void sdkCallbackOnAdClicked();
    virtual void sdkCallbackOnAdClosed();
    virtual void sdkCallbackOnAdVideoAdRewardGot();
    virtual void sdkCallbackChangeLoadedState2Failed();

    // Keyed registrations: a key already present keeps its first callback.
    void registOnAdStartLoad(const std::string& key, const Callback& callback);
    void registOnAdLoaded(const std::string& key, const Callback& callback);
    void registOnAdLoadFailed(const std::string& key, const Callback& callback);
    void registOnRequestTimeout(const std::string& key, const Callback& callback);
    void registOnRequestDelayed(const std::string& key, const Callback& callback);
    void unregistOnAdStartLoad(const std::string& key) { startLoadCallbacks.erase(key); }
    void unregistOnAdLoaded(const std::string& key) { loadedCallbacks.erase(key); }
    void unregistOnAdLoadFailed(const std::string& key) { loadFailedCallbacks.erase(key); }
    void unregistOnRequestTimeout(const std::string& key) { requestTimeoutCallbacks.erase(key); }
    void unregistOnRequestDelayed(const std::string& key) { requestDelayedCallbacks.erase(key); }
    void registOnAdShow(const Callback& callback) { onAdShowCallback = callback; }
    void registOnAdClicked(const Callback& callback) { onAdClickedCallback = callback; }
    void registOnAdClosed(const Callback& callback) { onAdClosedCallback = callback; }

    AdShowType getShowType() const { return getAdShowTypeByAdType(adType); }

    /// The ad unit id: the factory's key, and the id the bridge knows the unit by.
    std::string adId;
    AdType adType = AdType_Unknown;
    /// The unit's key in the eCPM tables, the ad-flow log and analytics.
    std::string adKey;
    /// The network word, such as "admob".
    std::string platform;
    /// Local-clock seconds of the last successful load; 0 before the first.
    long loadedTime = 0;
    /// Local-clock seconds of the last preload request.
    long requestTime = 0;
    int state = kAdapterIniting;
    // Not owned.
    AdPreloadListener* preloadListener = nullptr;
    AdIntersitialShowListener* intersitialShowListener = nullptr;
    AdVideoShowListener* videoShowListener = nullptr;
    Callback videoClosedCallback;
    Callback videoRewardCallback;
    Callback onAdShowCallback;
    Callback onAdClosedCallback;
    Callback onAdClickedCallback;
    CallbackMap startLoadCallbacks;
    CallbackMap loadedCallbacks;
    CallbackMap loadFailedCallbacks;
    CallbackMap requestTimeoutCallbacks;
    CallbackMap requestDelayedCallbacks;

protected:
    AdAdapter() = default;
    void _addFlowState(int flowState) const;
    /// Copies the map first, so that a callback may register or unregister others.
    static void _runCallbacks(const CallbackMap& callbacks);
    static void _run(const Callback& callback) {
        if (callback) callback();
    }

    /// Owned.
    AdAdapterOnAdShowEvent* showEvent = nullptr;

private:
    void _onRequestTimeout(float);
    void _onRequestDelay(float);
};

}  // namespace ad
