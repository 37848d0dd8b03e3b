#pragma once

#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"

namespace ad {

/// A banner unit. It remembers whether a loaded banner is at hand, which stays so while the banner is paused, hidden
/// or made visible again, until a show, a load error, a release or expiry.
class AdAdapterBanner : public AdAdapter {
public:
    void releaseRes() override;
    bool isExpired() override;
    bool isReady() override;
    /// Asks for a banner at once: no time-out, and the request time stays.
    void preload() override;
    using AdAdapter::preload;
    void showBanner(AdBannerShowListener* listener) override;
    void visibleShow() override;
    void visibleHide() override;
    void pauseBanner() override;
    void resumeBanner() override;

    void sdkCallbackOnAdLoaded() override;
    void sdkCallbackOnAdLoadError(int flag, const std::string& message) override;
    void sdkCallbackOnAdShow() override;
    void sdkCallbackChangeLoadedState2Failed() override;

    /// Not owned; may be null.
    AdBannerShowListener* bannerShowListener = nullptr;
    bool hasLoadedBanner = false;

private:
    friend class AdAdapter;
    AdAdapterBanner() = default;
};

}  // namespace ad
