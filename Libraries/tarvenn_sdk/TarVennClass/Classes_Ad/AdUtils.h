#pragma once

#include <functional>
#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

class AdUtilsBanner;
class AdUtilsInterstitial;
class AdUtilsVideo;
class AdUtilsDisabledProxy;

/// The single entry into the ad layer. It decides when the ad system starts (after consent, perhaps after a delay),
/// reads the top of the ad configuration and hands each show type's section to its front end, keeps the flags that
/// say an ad is showing, and shows an interstitial when the app comes back to the foreground. While the stored switch
/// is off, `shared()` answers with a disabled facade whose front ends show nothing. Main thread only.
class AdUtils : public engine::Ref {
public:
    /// The engine settings key of the switch; true unless stored false.
    static constexpr const char* kEnabledKey = "adutils_isase_2938";
    /// The timer that runs a delayed start.
    static constexpr const char* kDelayedStartKey = "adutils_wait_for_fetch";
    static constexpr const char* kResumeShowKey = "ad_game_onResume";
    static constexpr float kResumeShowDelay = 0.3f;
    /// A return whose show comes later than this (the main thread was blocked) shows nothing.
    static constexpr long kResumeShowLimitSeconds = 4;
    /// The lowest configuration version this code reads.
    static constexpr const char* kMinConfigVersion = "10.0";
    /// The least banner refresh interval, in seconds, that "bci" is kept to: any from it up is the file's to choose.
    static constexpr int kLeastBannerRefreshInterval = 1;

    enum PreloaderType { kPreloadSerial = 0, kPreloadParallel = 1, kPreloadParallelAndAuctionByAdmob = 2 };
    using ResumeHandler = std::function<void(std::string&)>;

    static AdUtils* shared();
    /// The facade itself, switched off or not: what a start reads, since a delayed start may run while it is off.
    static AdUtils* realFacade();
    /// Whether the dotted version is not lower than the minimum; a part the minimum lacks counts as 0.
    static bool compareWithMinVersion(std::string version, std::string minimum);

    virtual AdUtilsVideo* getVideoUtils() { return _video; }
    virtual AdUtilsInterstitial* getInterstitialUtils() { return _interstitial; }
    virtual AdUtilsBanner* getBannerAdUtils() { return _banner; }
    /// The average worth of the latest `n` shows of the type.
    virtual float getAvgPriceOfAdShow(AdShowType type, int n) const;
    /// The best price ready for the page; -1 for a show type without a front end.
    virtual float getCurrentMaxReadyPrice(AdShowType type, const std::string& page) const;
    virtual void remoteConfigUpdateCompleted();
    virtual void passGDPRCheck();
    /// A start that needs no consent when `skip` is set, and waits only on a first launch with dynamic pricing.
    virtual void initWithGDPRSkip(bool skip);
    virtual void onPause();
    virtual void onResume();
    virtual void enableAdSystem(bool save);
    virtual void disableAdSystem(bool save);
    virtual void preloadAllAdWithPageCheckFalse();
    virtual void setMuteAd(bool mute);

    /// Starts once consent has passed, the app uses ads and no start has begun.
    void init();
    void _delayInit(float seconds);
    /// Reads the ad configuration and starts the front ends; stops at the first missing piece.
    void initAdUitls();
    void _initPlatformAppId(const base::Json::Array& platforms);
    void _readGlobalConfig(const base::Json::Object& global);
    void reloadModel();
    void onEnterBackground() { onPause(); }
    void onEnterForeground();

    bool isEnabled() const { return _enabled; }
    bool isInitialised() const { return _initialised; }
    bool isStartBegun() const { return _startBegun; }
    bool isDelay() const { return _startDelayed; }
    void setStartDelay(bool delayed, float seconds) {
        _startDelayed = delayed;
        _startDelaySeconds = seconds;
    }
    int getAdPreloaderType() const { return _preloaderType; }
    int getShowGap() const { return _showGap; }
    int getBannerRefreshInterval() const { return _bannerRefreshInterval; }
    int getRequestTimeOut() const { return _requestTimeOut; }
    int getAnyAdShowGap() const { return _anyAdShowGap; }

    void setAdShowing(bool showing) { _interstitialShowing = showing; }
    bool getAdShowing() const { return _interstitialShowing; }
    void setAdShowingVideo(bool showing) { _videoShowing = showing; }
    bool getAdShowingVideo() const { return _videoShowing; }
    void setOnResumePage(const std::string& page) { _onResumePage = page; }
    /// Replaces the interstitial of the return to the foreground.
    void setCustomOnResume(const ResumeHandler& handler) { _customOnResume = handler; }
    void setTarvennAdActivate(bool active) { _tarvennAdActive = active; }
    bool isTarvennAdActivate() const { return _tarvennAdActive; }
    void setInterstitialAdActivate(bool active) { _interstitialHouseAdActive = active; }
    bool isInterstitialAdActivate() const { return _interstitialHouseAdActive; }
    void setAppOpenAdsShowed(bool showed) { _appOpenShowed = showed; }
    bool isAppOpenAdsShowed() const { return _appOpenShowed; }
    void setAppOpenAdsShowing(bool showing) { _appOpenShowing = showing; }
    bool isAppOpenAdsShowing() const { return _appOpenShowing; }

    ~AdUtils() override;

protected:
    AdUtils();
    /// The disabled facade's own base: no settings read, no front ends.
    struct Bare {};
    explicit AdUtils(Bare) {}

private:
    void _showOnResume(long resumedAt);

    std::string _onResumePage = "Before";
    // Retained; null until their front ends are built.
    AdUtilsVideo* _video = nullptr;
    AdUtilsInterstitial* _interstitial = nullptr;
    AdUtilsBanner* _banner = nullptr;
    bool _enabled = true;
    bool _startDelayed = false;
    float _startDelaySeconds = 15;
    int _showGap = 5;
    int _bannerRefreshInterval = 50;
    int _requestTimeOut = 45;
    int _anyAdShowGap = 0;
    int _preloaderType = kPreloadParallel;
    bool _interstitialShowing = false;
    bool _videoShowing = false;
    ResumeHandler _customOnResume;
    bool _appOpenShowed = false;
    bool _appOpenShowing = false;
    bool _tarvennAdActive = true;
    bool _interstitialHouseAdActive = true;
    bool _startBegun = false;
    bool _initialised = false;
    bool _consentPassed = false;
};

/// What `AdUtils::shared()` answers while the ad system is switched off: its front ends show nothing, and only the
/// switches and the start notices reach the real facade.
class AdUtilsDisabledProxy : public AdUtils {
public:
    explicit AdUtilsDisabledProxy(AdUtils* real);
    ~AdUtilsDisabledProxy() override;

    AdUtilsVideo* getVideoUtils() override { return _disabledVideo; }
    AdUtilsInterstitial* getInterstitialUtils() override { return _disabledInterstitial; }
    AdUtilsBanner* getBannerAdUtils() override { return _disabledBanner; }
    float getAvgPriceOfAdShow(AdShowType, int) const override { return -1; }
    float getCurrentMaxReadyPrice(AdShowType, const std::string&) const override { return -1; }
    void remoteConfigUpdateCompleted() override { _real->remoteConfigUpdateCompleted(); }
    void passGDPRCheck() override { _real->passGDPRCheck(); }
    /// It has no front ends of its own to start, and the real facade starts only once enabled.
    void initWithGDPRSkip(bool) override {}
    void onPause() override {}
    void onResume() override {}
    void enableAdSystem(bool save) override { _real->enableAdSystem(save); }
    void disableAdSystem(bool save) override { _real->disableAdSystem(save); }
    void preloadAllAdWithPageCheckFalse() override {}
    void setMuteAd(bool) override {}

private:
    AdUtils* _real;
    // Retained: front ends that show nothing.
    AdUtilsVideo* _disabledVideo = nullptr;
    AdUtilsInterstitial* _disabledInterstitial = nullptr;
    AdUtilsBanner* _disabledBanner = nullptr;
};

}  // namespace ad
