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
class AdUtilsVideo : public AdVideoShowListener, public engine::Ref, public AdPagedFrontEnd {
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

    bool isShowing() const { return _showing; }

protected:
    AdUtilsVideo() : AdPagedFrontEnd(VIDEO) {}
    void _showVideo(const std::string& page);

private:
    void _clearShowing();
    /// Takes the callback out before calling it, so that a show started from inside it keeps its own.
    static void _call(Callback& pending);
    void _countValidClick() const;

    bool _showing = false;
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
