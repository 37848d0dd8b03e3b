#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Json.h"
#include "engine/core/Ref.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFrontEnd.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdListeners.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsReader.h"

namespace ad {

class AdBiddable;

/// How an interstitial request ended.
struct InterstitialShowResult {
    bool success = false;
    int code = 0;
    std::string message;
};

/// The interstitial front end: the game asks it to show on a named page; it runs its gates, each with its own result
/// code, shows the page's best ad and, as the unit's listener, answers the game once the ad has closed or failed.
/// There is no show-failed event after a show has begun: every shown interstitial ends in closed. Main thread only.
class AdUtilsInterstitial : public AdIntersitialShowListener, public engine::Ref, public AdPagedFrontEnd {
public:
    using ResultCallback = std::function<void(InterstitialShowResult)>;

    static constexpr const char* kPreloadKey = "AdUtilsInterstitial_PreloadAllAd";
    /// With a delayed ad start, the preload after a close waits this long.
    static constexpr float kDelayedPreload = 20;
    /// A click this many seconds or more before the close counts as a valid click.
    static constexpr int kValidClickSeconds = 4;

    enum Code {
        kShown = 1,
        kNotInitialised = 2,
        kPageDisabled = 3,
        kMemoryNotSafe = 4,
        kRefused = 5,
        kShowFailed = 6,
        kPageNotFound = 9,
        kSystemDisabled = 10,
    };

    static AdUtilsInterstitial* create();
    ~AdUtilsInterstitial() override;

    /// Reads the "interstitials" section and starts preloading. A section without pools or pages leaves no page.
    void init(const base::Json& section);

    void onIntersitialAdShown(AdAdapter* unit) override;
    void onIntersitialAdShowFailed(std::string reason) override;
    void onIntersitialAdClosed(AdAdapter* unit) override;
    void onIntersitialAdClicked(AdAdapter* unit) override;
    virtual void show(const std::string& page, const std::function<void()>& done);
    virtual void show(const std::string& page, const std::function<void()>& closed,
                      const std::function<void()>& failed);
    virtual void show(const std::string& page, const ResultCallback& callback);
    virtual void disableAdPage(std::string page) { _disabledPages[page] = true; }
    virtual std::vector<std::string> getPageNames() const;

    void cancelShowCallback() { _pending = nullptr; }
    bool isShowing() const { return _showing; }

protected:
    AdUtilsInterstitial() : AdPagedFrontEnd(INTERSTITIAL) {}
    bool _isAdPageDisabled(const std::string& page) const;
    void _showInterstitial(const AdBiddable& biddable, const ResultCallback& callback);
    /// Takes the pending callback out before calling it, so that a show started from inside it keeps its own.
    void _answer(InterstitialShowResult result);

private:
    void _clearShowing();

    bool _showing = false;
    ResultCallback _pending;
    std::map<std::string, bool> _disabledPages;
};

/// What the disabled ad system hands out: every show answers code 10 at once.
class AdUtilsInterstitialDisabledProxy : public AdUtilsInterstitial {
public:
    static AdUtilsInterstitialDisabledProxy* create();
    using AdUtilsInterstitial::show;
    void show(const std::string& page, const ResultCallback& callback) override;
    void disableAdPage(std::string) override {}
    std::vector<std::string> getPageNames() const override { return {}; }

private:
    AdUtilsInterstitialDisabledProxy() = default;
};

}  // namespace ad
