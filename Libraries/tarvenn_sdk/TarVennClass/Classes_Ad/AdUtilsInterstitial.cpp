/*
 * Runs one interstitial request at a time, from the game's call to its answer. `show` passes the
 * gates, marks the show as running and hands the page's best offer to `_showInterstitial`, which
 * stores the callback and starts the unit with this object as listener. The answer comes from the
 * closed or failed event, not from the shown one. The running flag is held here and in the facade,
 * and both are cleared before the game is answered. Closing also preloads the next ads and settles
 * the click statistics.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"

#include <new>
#include <utility>

#include "base/Numbers.h"
#include "engine/core/Scheduler.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdRule.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennDelegate.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/VuzMusic.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace ad {

namespace {

using Analytics = vuzAnalytics::VuzGoogleAnalytics;

// Names the start time that ties a click to its close: reset when an ad shows, set on a click,
// read when the ad closes.
constexpr const char* kClickMark = "StatisticsAdClickedTimeSec";
constexpr const char* kDisabledText = "AdPage is disabled";

// The types that count towards the separate admob tallies, the app-open ad among them.
bool isAdmobClickType(AdType type) {
    return type == AdType_Interstitial_Admob || type == AdType_Interstitial_Admob_bidding_bind ||
           type == AdType_AppOpenAds_Admob;
}

// May be null, so callers test it before use.
TarvennDelegate* delegate() {
    return TarvennSdk::getInstance()->getTarvennDelegate();
}

}  // namespace

AdUtilsInterstitial* AdUtilsInterstitial::create() {
    auto* made = new (std::nothrow) AdUtilsInterstitial();
    if (made) made->autorelease();
    return made;
}

// The delayed preload captures `this` and must not outlive it. The cast matters because the class
// has several bases: the scheduler has to get the same `Ref` address that the timer was registered
// under.
AdUtilsInterstitial::~AdUtilsInterstitial() {
    engine::Scheduler::getInstance()->unscheduleAll(static_cast<engine::Ref*>(this));
}

void AdUtilsInterstitial::init(const base::Json& section) {
    _ads.read(section);
}

std::vector<std::string> AdUtilsInterstitial::getPageNames() const {
    std::vector<std::string> names;
    for (const auto& [name, page] : _ads.pages) names.push_back(name);
    return names;
}

// A page without an entry counts as enabled, and looking it up adds none.
bool AdUtilsInterstitial::_isAdPageDisabled(const std::string& page) const {
    const auto found = _disabledPages.find(page);
    return found != _disabledPages.end() && found->second;
}

// `done` runs however the request ends, a refusal included. The call goes to the virtual overload,
// so on the disabled proxy it is answered there.
void AdUtilsInterstitial::show(const std::string& page, const std::function<void()>& done) {
    show(page, ResultCallback([done](InterstitialShowResult) {
             if (done) done();
         }));
}

// Refusals at the gates go to `failed` as well, not just ads that could not show.
void AdUtilsInterstitial::show(const std::string& page, const std::function<void()>& closed,
                               const std::function<void()>& failed) {
    show(page, ResultCallback([closed, failed](InterstitialShowResult result) {
             const auto& chosen = result.success ? closed : failed;
             if (chosen) chosen();
         }));
}

// A refusal answers inside this call and leaves the running show, its page and its callback
// untouched. The order of the gates decides the code: a disabled page that isn't in the
// configuration answers 3, not 9, because the lookup comes later.
void AdUtilsInterstitial::show(const std::string& page, const ResultCallback& callback) {
    const auto refuse = [&](int code, const char* message) {
        if (callback) callback({false, code, message});
    };
    AdUtils* facade = AdUtils::shared();
    if (!facade->isInitialised()) return refuse(kNotInitialised, "AdUtils not initialized");
    AdRule::getInstance()->updateGroup();
    if (_isAdPageDisabled(page)) return refuse(kPageDisabled, kDisabledText);
    // Refusing a second request here also protects `_pending`, which holds a single callback and
    // would be overwritten.
    if (_showing || facade->getAdShowing()) return refuse(kRefused, kDisabledText);
    if (!TarvennTool::isMemorySafe()) return refuse(kMemoryNotSafe, "Memory not safe");
    AdPage* found = _ads.page(page);
    if (!found) return refuse(kPageNotFound, "AdPage not found");
    if (!found->isCheckChainOK()) {
        refuse(kRefused, kDisabledText);
        Analytics::getInstance()->onAdShowFailed(INTERSTITIAL, "show_condition_check_fail");
        return;
    }
    if (AdRule::getInstance()->adShowTypeStopShow(INTERSTITIAL)) return refuse(kRefused, kDisabledText);
    if (AdRule::getInstance()->stopPreload(INTERSTITIAL, AdType_Unknown, "")) {
        return refuse(kRefused, "Ad is stopped by stopPreload");
    }

    // Both flags are set before the unit is started, because a failure can be reported inside
    // `_showInterstitial` and clears them; set afterwards, they would stay on and block later
    // requests.
    _showing = true;
    facade->setAdShowing(true);
    _currentPage = engine::RefPtr<AdPage>(found);
    gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
    AdWorthLogSender::getInstance()->onAdShouldShow_Interstitial();
    Analytics::getInstance()->onAdShouldShow(Analytics::kAdInterstitial, page, 0);
    event::AdWorthEventDataUtils::getInstance()->interShouldShow();
    event::AdWorthEventUtils::getInstance()->sendWithInterAdShouldShow();
    _showInterstitial(found->getMaxPriceBiddable(), callback);
}

// The callback is stored first, since the listener methods answer through `_pending` and may run
// before this method returns.
void AdUtilsInterstitial::_showInterstitial(const AdBiddable& biddable, const ResultCallback& callback) {
    _pending = callback;
    if (biddable.adapter) {
        _ads.countShow(biddable);
        if (biddable.isBidder) {
            biddable.bidder->showAd(this);
        } else {
            // Covering the banner leaves the game's own visibility wish alone, so uncovering can
            // restore it.
            if (biddable.adapter->adType == AdType_AppOpenAds_Admob) {
                if (AdUtilsBanner* banner = AdUtils::shared()->getBannerAdUtils()) banner->_setHide();
            }
            biddable.adapter->show(this);
        }
        event::AdWorthEventUtils::getInstance()->sendWithInterAdShow();
        return;
    }
    // With nothing to show, the request ends through the same listener method as a unit's failure:
    // the flags are cleared and the game gets code 6 with "No loaded" or "No network". The preload
    // then prepares for the next request.
    const std::string reason = TarvennPlatform::isNetworkAvailable() ? "No loaded" : "No network";
    Analytics::getInstance()->onAdShowFailed(INTERSTITIAL, reason);
    onIntersitialAdShowFailed(reason);
    _ads.preloadAll();
}

// The stored callback is emptied by the exchange, so a second event for the same show answers
// nobody, as does one after `cancelShowCallback`.
void AdUtilsInterstitial::_answer(InterstitialShowResult result) {
    ResultCallback callback = std::exchange(_pending, nullptr);
    if (callback) callback(std::move(result));
}

// The two flags go together: either one left set would make `show` answer code 5.
void AdUtilsInterstitial::_clearShowing() {
    _showing = false;
    AdUtils::shared()->setAdShowing(false);
}

// Only records and announces the show; the game's callback waits for the close. A null unit is
// reported with an empty key and as not being a house ad.
void AdUtilsInterstitial::onIntersitialAdShown(AdAdapter* unit) {
    const std::string page = getCurrentShowingPageName();
    TarvennAdStatistics::getInstance()->sendAdPositionShow(page);
    TarvennTool::resetStartTime(kClickMark);
    TarvennFile::getInstance()->addTotalAdShowNum();
    // House ads are left out of the `interShow` worth count below but still reach the other
    // counters.
    const bool house = unit && unit->adType == AdType_Native_Tarvenn;
    gtuser2::GTUser::getInstance()->hasDisplayPlacement(page, house, unit ? unit->adKey : "");
    if (!house) event::AdWorthEventDataUtils::getInstance()->interShow();
    if (TarvennDelegate* app = delegate()) app->tarvennInterstitialAdOpen();
    AdServerBidPreloader::getInstance()->notifyAdShow(INTERSTITIAL);
    tarvenn::VuzMusic::getInstance()->onAdShowStart();
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
}

// Clearing comes before answering, so the callback may ask for another show at once without being
// refused as already showing.
void AdUtilsInterstitial::onIntersitialAdShowFailed(std::string reason) {
    _clearShowing();
    AdServerBidPreloader::getInstance()->notifyAdShowFailed(INTERSTITIAL);
    _answer({false, kShowFailed, std::move(reason)});
}

// The game is answered before the preload and the statistics, so a show started from its callback
// begins ahead of them. A close without a unit starts no preload.
void AdUtilsInterstitial::onIntersitialAdClosed(AdAdapter* unit) {
    _clearShowing();
    _answer({true, kShown, ""});
    if (unit) {
        // With a delayed ad start the preload waits 20 seconds on a timer instead of running
        // straight away.
        if (AdUtils::shared()->isDelay()) {
            engine::Scheduler::getInstance()->scheduleOnce(
                static_cast<engine::Ref*>(this), kPreloadKey, [this](float) { _ads.preloadAll(); }, kDelayedPreload);
        } else {
            _ads.preloadAll();
        }
    }
    AdConditionGameResume::shared()->setCoveredByAd(false);
    // Whether a click was valid can be told only now, from the time between it and the close. The
    // network tallies are added on top of the total: a valid click on a Facebook bid raises two
    // counters.
    if (TarvennTool::getIntervalTimeForStart(kClickMark) > kValidClickSeconds) {
        TarvennFile* file = TarvennFile::getInstance();
        file->addTotalInterstitialAdValidClickNum();
        if (unit && isAdmobClickType(unit->adType)) file->addTotalInterstitialAdValidClickNum_admob();
        if (unit && unit->adType == AdType_Interstitial_Facebook_Bid) {
            file->addTotalInterstitialAdValidClickNum_facebook();
        }
    }
    if (TarvennDelegate* app = delegate()) app->tarvennInterstitialAdClose();
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    tarvenn::VuzMusic::getInstance()->onAdShowClosed();
}

// Counts the click at once, in the total, the network's tally and the current level. Its validity
// is left to the close, which measures from the mark set here.
void AdUtilsInterstitial::onIntersitialAdClicked(AdAdapter* unit) {
    TarvennAdStatistics::getInstance()->sendAdVipUser();
    TarvennFile* file = TarvennFile::getInstance();
    file->addTotalInterstitialAdClickNum();
    if (unit && isAdmobClickType(unit->adType)) file->addTotalInterstitialAdClickNum_admob();
    if (unit && unit->adType == AdType_Interstitial_Facebook_Bid) file->addTotalInterstitialAdClickNum_facebook();
    const int level = TarvennUserData::getCurLevel();
    // Reads the level's stored count, adds one and writes it back: 2 becomes 3.
    TarvennFile::setLevelAdClick(level,
                                 base::addedToCount(TarvennFile::getLevelAdClick(level), 1, "the level's ad clicks"));
    TarvennTool::setStartTime(kClickMark);
    gtuser2::GTUser::getInstance()->clickPlacement(getCurrentShowingPageName());
}

AdUtilsInterstitialDisabledProxy* AdUtilsInterstitialDisabledProxy::create() {
    auto* made = new (std::nothrow) AdUtilsInterstitialDisabledProxy();
    if (made) made->autorelease();
    return made;
}

// Answers inside the call and touches no showing flag. The two inherited forms of `show` end here
// too, so `done` runs, and of `closed` and `failed` it is `failed`.
void AdUtilsInterstitialDisabledProxy::show(const std::string&, const ResultCallback& callback) {
    if (callback) callback({false, kSystemDisabled, "AdUtilsDisabledProxy"});
}

}  // namespace ad
