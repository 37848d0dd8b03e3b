#pragma once

#include <functional>
#include <string>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFrontEnd.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"

namespace ad {

/// The rewarded-video front end: whether a page has a video ready, and its show, which ends in two callbacks: the
/// reward, at most once, and then the closed one, exactly once for every request that was taken (a request made while
/// a video shows is ignored). The closed callback also answers a show that cannot happen. Main thread only.
class AdUtilsVideo : public AdVideoShowListener, public engine::Ref {
public:
    using Callback = std::function<void()>;

    static constexpr int kValidClickSeconds = 4;

    static AdUtilsVideo* create();

    /// Reads the "videos" section and starts preloading. A section without pools or pages leaves no page.
    void init(const base::Json& section) { _ads.read(section); }

    void onVideoAdShown(AdAdapter* unit) override;
    void onVideoAdRewardGot(AdAdapter* unit) override;
    void onVideoAdRewardCanceled(AdAdapter* unit) override;
    void onVideoAdClosed(AdAdapter* unit) override;
    void onVideoAdClicked(AdAdapter* unit) override;
    /// False for a page that is not configured.
    virtual bool hasVideo(std::string page);
    virtual void showVideo(std::string page, const Callback& reward, const Callback& closed);
    virtual void cancelVideoCallback();

    float getMaxReadyPrice(const std::string& page) const { return _ads.maxReadyPrice(page); }
    std::string getCurrentShowingPageName() const;
    AdUtilsReader::Items getAllPoolMap() const { return _ads.poolItems; }
    void preloadAllAdWithPageCheckFalse() const { _ads.preloadBelowLevel(); }
    void reloadModel() const { _ads.reloadModel(); }
    /// Nothing before the ad system has started.
    void onPause() const { _ads.onPause(); }
    void onResume() {}

    bool isShowing() const { return _showing; }
    int getLowestPageLevel() const { return _ads.lowestPageLevel; }
    AdPreloader* getPreloader() const { return _ads.preloader.get(); }
    AdPage* getPage(const std::string& name) const { return _ads.page(name); }

protected:
    AdUtilsVideo() = default;
    void _showVideo(const std::string& page);

private:
    void _clearShowing();
    /// Takes the callback out before calling it, so that a show started from inside it keeps its own.
    static void _call(Callback& pending);
    void _countValidClick() const;

    bool _showing = false;
    AdFrontEnd _ads{VIDEO};
    engine::RefPtr<AdPage> _currentPage;
    Callback _reward;
    Callback _closed;
};

/// What the disabled ad system hands out: no video is ever ready, and a show answers its closed callback at once.
class AdUtilsVideoDisabledProxy : public AdUtilsVideo {
public:
    static AdUtilsVideoDisabledProxy* create();
    bool hasVideo(std::string) override { return false; }
    void showVideo(std::string, const Callback&, const Callback& closed) override {
        if (closed) closed();
    }

private:
    AdUtilsVideoDisabledProxy() = default;
};

}  // namespace ad
