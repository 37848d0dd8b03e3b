/*
 * Keeps one banner on screen and swaps it on a repeating timer. `init` must come first, since it
 * finds the page that later steps test for; from there a first show is tried and the timer armed.
 * Each tick takes the page's best offer through `_refreshBanner` to `_showBanner`, which starts
 * the unit with this object as listener, and the shown callback preloads again. Visibility rests
 * on two flags, the game's wish and the cover by full-screen ads, and both must hold.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"

#include <new>

#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdTimeCountUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennDelegate.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace ad {

namespace {

using Analytics = vuzAnalytics::VuzGoogleAnalytics;

void showFailed(const char* reason) {
    Analytics::getInstance()->onAdShowFailed(BANNER, reason);
}

}  // namespace

// Gives back an autoreleased object, or null when the allocation fails; a caller that keeps it
// must retain it.
AdUtilsBanner* AdUtilsBanner::create() {
    auto* made = new (std::nothrow) AdUtilsBanner();
    if (made) made->autorelease();
    return made;
}

// The timer's lambda holds a bare `this`, so it has to leave the scheduler before the object is
// gone.
AdUtilsBanner::~AdUtilsBanner() {
    engine::Scheduler::getInstance()->unscheduleAll(_target());
}

// The refresh time is stored first because the call at the end may show a banner at once, and that
// show schedules the timer from it. The same call arms the timer even when nothing is ready yet.
void AdUtilsBanner::init(const base::Json& section, int refreshTime) {
    _refreshTime = refreshTime;
    _ads.read(section);
    TRASSERT(_ads.pages.size() == 1, "Banner的page应该只有一个，且名字为banner");
    TRASSERT(_ads.page("banner") != nullptr, "Banner的page应该只有一个，且名字为banner");
    _page = engine::RefPtr<AdPage>(_ads.page("banner"));
    onBannerAdReadyToShow();
}

bool AdUtilsBanner::_rulesStopBanners() const {
    AdRule* rules = AdRule::getInstance();
    return rules->adShowTypeStopShow(BANNER) || rules->stopPreload(BANNER, AdType_Unknown, "");
}

// Tries the first show while it is still pending and the banner is both wanted and uncovered. Once
// a banner has shown, further calls get no further than the timer line at the end.
void AdUtilsBanner::onBannerAdReadyToShow() {
    if (_firstShowPending && _wantedVisible && _uncovered) {
        if (_page && _page->isCheckChainOK()) {
            _sendOnAdShouldShow();
            const AdBiddable best = _page->getMaxPriceBiddable();
            if (best.adapter) {
                // Only a banner that really showed is the first one.
                if (_showBanner(best)) {
                    _firstShowPending = false;
                    if (TarvennDelegate* app = TarvennSdk::getInstance()->getTarvennDelegate()) {
                        app->bannerFirstShowCallback();
                    }
                }
            } else {
                showFailed("no_loaded");
            }
        } else {
            showFailed("show_condition_check_fail");
        }
    }
    // Reached after a failed try too, so that the ticks go on trying. If the show above has
    // already set the timer, that one stays.
    setScheduleAutoRefresh(kFirstRefresh);
}

// A timer that is already there keeps its interval, whatever `seconds` says.
void AdUtilsBanner::setScheduleAutoRefresh(float seconds) {
    auto* scheduler = engine::Scheduler::getInstance();
    if (scheduler->isScheduled(_target(), kRefreshKey)) return;
    scheduler->unschedule(_target(), kRefreshKey);
    scheduler->schedule(
        _target(), kRefreshKey, [this](float dt) { _onRefreshTick(dt); },
        engine::Scheduler::Timing{.interval = seconds});
}

// Replaces the timer only when the whole seconds change, so a show made from a tick doesn't
// restart the count. With a refresh time of 50, the first show finds -1, schedules 50 and records
// it; the next finds 50 and leaves the timer running. A paused target returns before anything is
// recorded, so a later call still sees the difference.
void AdUtilsBanner::resetScheduleAutoRefresh(float seconds) {
    auto* scheduler = engine::Scheduler::getInstance();
    if (scheduler->isTargetPaused(_target())) return;
    const int interval = base::truncate(seconds);
    if (_scheduledInterval != interval) {
        scheduler->unschedule(_target(), kRefreshKey);
        scheduler->schedule(
            _target(), kRefreshKey, [this](float dt) { _onRefreshTick(dt); },
            engine::Scheduler::Timing{.interval = seconds});
    }
    _scheduledInterval = interval;
}

// Updates the rule group before anything else, as `_showBanner` asks the rules later in the same
// tick. A tick that finds the banner hidden or covered reports that and leaves the timer running
// for the next one.
void AdUtilsBanner::_onRefreshTick(float) {
    AdRule::getInstance()->updateGroup();
    if (!_page) return;
    if (!_page->isCheckChainOK()) {
        showFailed("show_condition_check_fail");
        return;
    }
    if (!isBannerVisible()) {
        showFailed("banner_set_hide");
        return;
    }
    _sendOnAdShouldShow();
    _refreshBanner(_page->getMaxPriceBiddable());
}

// The old unit is hidden only when a different one takes over; the same unit is simply asked to
// show again. Without an offer the current banner stays as it is and a new preload is started.
void AdUtilsBanner::_refreshBanner(const AdBiddable& biddable) {
    if (biddable.adapter) {
        if (_current && _current != biddable.adapter) _current->visibleHide();
        _showBanner(biddable);
        return;
    }
    showFailed("no_loaded");
    AdServerBidPreloader::getInstance()->notifyAdShowFailed(BANNER);
    _ads.preloadAll();
}

void AdUtilsBanner::_sendOnAdShouldShow() const {
    AdWorthLogSender::getInstance()->onAdShouldShow_Banner();
    Analytics::getInstance()->onAdShouldShow(Analytics::kAdBanner, "banner", 0);
}

// A stop by the rules returns before any state changes. An empty offer clears `_current`, so a
// later `visibleShow` has no unit to bring back.
bool AdUtilsBanner::_showBanner(const AdBiddable& biddable) {
    if (_rulesStopBanners()) return false;
    if (!biddable.adapter) {
        _current = nullptr;
        showFailed(TarvennPlatform::isNetworkAvailable() ? "no_loaded" : "no_network");
        AdServerBidPreloader::getInstance()->notifyAdShow(BANNER);
        return false;
    }
    _ads.countShow(biddable);
    if (TarvennPlatform::isNetworkAvailable()) Analytics::getInstance()->onInternetOKShouldShowAd("banner");
    _firstShowPending = false;
    // A bidder's offer is shown through the bidder, not its adapter; either way this object is the
    // listener.
    if (biddable.isBidder) {
        biddable.bidder->showBanner(this);
    } else {
        biddable.adapter->showBanner(this);
    }
    resetScheduleAutoRefresh(static_cast<float>(_refreshTime));
    _current = biddable.adapter;
    return true;
}

void AdUtilsBanner::onBannerAdShown(AdAdapter* adapter) {
    if (adapter) _ads.preloadAll();
    AdServerBidPreloader::getInstance()->notifyAdShow(BANNER);
}

// The wish is recorded before the checks, so a call made before the start still counts for the
// first show. While a full-screen ad covers the banner only the flag changes, and `_setShow`
// brings the unit up later.
void AdUtilsBanner::visibleShow() {
    _wantedVisible = true;
    if (!AdUtils::shared()->isInitialised() || _rulesStopBanners() || !_page || !isBannerVisible()) return;
    if (_current) _current->visibleShow();
}

void AdUtilsBanner::visibleHide() {
    _wantedVisible = false;
    if (!AdUtils::shared()->isInitialised() || !_page) return;
    if (_current) _current->visibleHide();
}

// Uncovering respects the game's wish: if `visibleHide` was called during the cover, the banner
// stays hidden.
void AdUtilsBanner::_setShow() {
    _uncovered = true;
    if (_page && _wantedVisible && _current) _current->visibleShow();
}

void AdUtilsBanner::_setHide() {
    _uncovered = false;
    if (_page && _current) _current->visibleHide();
}

// The flag is kept even without a page. The bidders get its inverse: `refresh` true sets
// `onlyWithinLevel` to false.
void AdUtilsBanner::setRefreshFacebook(bool refresh) {
    _refreshFacebook = refresh;
    if (!_page) return;
    const auto found = _ads.bidders.find("facebook");
    if (found == _ads.bidders.end()) return;
    for (const auto& bidder : found->second) bidder->onlyWithinLevel = !refresh;
}

float AdUtilsBanner::getMaxReadyPrice(const std::string&) const {
    return _page ? _page->getMaxPriceBiddable().getRealPrice() : 0;
}

void AdUtilsBanner::onLevelStartCheckIsShowOnlyInLevelReady() {
    if (!AdUtils::shared()->isInitialised()) return;
    if (_wantedVisible && _uncovered && _page) {
        if (engine::Scheduler::getInstance()->isTargetPaused(_target())) _levelChangeToSchedule();
        return;
    }
    if (_page && !_page->isCheckChainOK()) showFailed("show_condition_check_fail");
}

// The target must be resumed before the show, because `resetScheduleAutoRefresh` does nothing
// while it is paused.
void AdUtilsBanner::_levelChangeToSchedule() {
    auto* scheduler = engine::Scheduler::getInstance();
    scheduler->resumeTarget(_target());
    AdTimeCountUtils::getInstance()->setFacebookShowTime(false);
    _showBanner(_page->getMaxPriceBiddable());
    scheduler->resumeTarget(_target());
}

AdUtilsBannerDisabledProxy* AdUtilsBannerDisabledProxy::create() {
    auto* made = new (std::nothrow) AdUtilsBannerDisabledProxy();
    if (made) made->autorelease();
    return made;
}

}  // namespace ad
