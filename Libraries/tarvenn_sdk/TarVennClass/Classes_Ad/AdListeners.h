#pragma once

#include <string>

namespace ad {

class AdAdapter;

// The four ways an ad unit reports what happened to it. A class may implement several. The adapter may be null
// where a front end reports an event that no unit caused.

/// Load events of a unit, and the end of a bidder's preload. Every event does nothing unless overridden.
class AdPreloadListener {
public:
    virtual ~AdPreloadListener() = default;
    virtual void onLoadSuccess(AdAdapter*) {}
    virtual void onLoadDelay(AdAdapter*) {}
    virtual void onLoadTimeout(AdAdapter*) {}
    virtual void onLoadFail(AdAdapter*) {}
    virtual void onExpired(AdAdapter*) {}
    virtual void onAdBidderPreloadFinish() {}
};

/// Show events of an interstitial. Every event does nothing unless overridden.
class AdIntersitialShowListener {
public:
    virtual ~AdIntersitialShowListener() = default;
    virtual void onIntersitialReadyToShow() {}
    virtual void onIntersitialAdShown(AdAdapter*) {}
    virtual void onIntersitialAdShowFailed(std::string /*reason*/) {}
    virtual void onIntersitialAdClosed(AdAdapter*) {}
    virtual void onIntersitialAdClicked(AdAdapter*) {}
};

/// Show events of a rewarded video. Every event does nothing unless overridden.
class AdVideoShowListener {
public:
    virtual ~AdVideoShowListener() = default;
    virtual void onVideoReadyToShow() {}
    virtual void onVideoAdShown(AdAdapter*) {}
    virtual void onVideoAdRewardGot(AdAdapter*) {}
    virtual void onVideoAdRewardCanceled(AdAdapter*) {}
    virtual void onVideoAdClosed(AdAdapter*) {}
    virtual void onVideoAdClicked(AdAdapter*) {}
};

/// Show events of a banner. Only readiness has a default; the others every banner listener must handle.
class AdBannerShowListener {
public:
    virtual ~AdBannerShowListener() = default;
    virtual void onBannerAdReadyToShow() {}
    virtual void onBannerAdShown(AdAdapter*) = 0;
    virtual void onBannerAdShowFailed(std::string reason) = 0;
    virtual void onBannerAdClicked(AdAdapter*) = 0;
};

}  // namespace ad
