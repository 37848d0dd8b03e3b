#pragma once

#include <climits>
#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFrontEnd.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"

namespace ad {

/// The banner front end. Its one page, "banner", shows the first ready banner and then, on a repeating timer, the
/// page's best banner in place of the current one. The game switches the banner's visibility, interstitials cover and
/// uncover it, and the level statistics wake it at a level start. Main thread only.
class AdUtilsBanner : public engine::Ref, public AdBannerShowListener, public AdTypedFrontEnd {
public:
    static constexpr const char* kRefreshKey = "adutils_banner_auto_check_refresh";
    /// The timer's interval until the first banner shows.
    static constexpr float kFirstRefresh = 50;

    static AdUtilsBanner* create();
    ~AdUtilsBanner() override;

    /// Reads the "banners" section, starts preloading, and shows a banner if one is ready.
    void init(const base::Json& section, int refreshTime);

    virtual void visibleShow();
    virtual void visibleHide();
    virtual bool isBannerVisible() const { return _wantedVisible && _uncovered; }
    virtual void onLevelStartCheckIsShowOnlyInLevelReady();
    void onBannerAdReadyToShow() override;
    void onBannerAdShown(AdAdapter* adapter) override;
    void onBannerAdShowFailed(std::string) override {}
    void onBannerAdClicked(AdAdapter*) override {}
    virtual void setRefreshFacebook(bool refresh);
    bool isRefreshFacebook() const { return _refreshFacebook; }

    /// Covering by a full-screen ad.
    void _setShow();
    void _setHide();

    void resetScheduleAutoRefresh(float seconds);
    void setScheduleAutoRefresh(float seconds);
    int getBannerRefreshTime() const { return _refreshTime; }
    int getScheduledInterval() const { return _scheduledInterval; }
    bool isFirstShowPending() const { return _firstShowPending; }
    AdAdapter* getCurrentBanner() const { return _current; }
    AdPage* getBannerPage() const { return _page.get(); }
    /// 0 without a banner page; the argument is not used.
    float getMaxReadyPrice(const std::string& page) const;

protected:
    AdUtilsBanner() : AdTypedFrontEnd(BANNER) {}
    /// Whether a banner was really asked to show: the rules may stop it.
    bool _showBanner(const AdBiddable& biddable);
    void _refreshBanner(const AdBiddable& biddable);
    void _sendOnAdShouldShow() const;
    void _levelChangeToSchedule();

private:
    void _onRefreshTick(float);
    bool _rulesStopBanners() const;
    const void* _target() const { return static_cast<const engine::Ref*>(this); }

    engine::RefPtr<AdPage> _page;
    /// The unit last asked to show; the adapter factory keeps it.
    AdAdapter* _current = nullptr;
    bool _wantedVisible = true;
    bool _firstShowPending = true;
    bool _uncovered = true;
    int _scheduledInterval = -1;
    int _refreshTime = 50;
    bool _refreshFacebook = false;
};

/// What the disabled ad system hands out: a banner that is never visible and never switches.
class AdUtilsBannerDisabledProxy : public AdUtilsBanner {
public:
    static AdUtilsBannerDisabledProxy* create();
    void visibleShow() override {}
    void visibleHide() override {}
    bool isBannerVisible() const override { return false; }
    void onLevelStartCheckIsShowOnlyInLevelReady() override {}
    void setRefreshFacebook(bool) override {}

private:
    AdUtilsBannerDisabledProxy() = default;
};

}  // namespace ad
