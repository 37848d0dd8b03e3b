/*
 * Runs a rewarded-video show from request to close. showVideo checks the page, stores the two
 * callbacks, marks the show as running and hands this object as listener to the adapter or bidder
 * with the best price. The listener events then carry the show on: the shown and clicked events
 * feed statistics, and the reward, cancel and close events clear the running mark and answer a
 * callback. A request that finds no loaded ad goes through the same close handler, so the caller
 * gets its answer either way.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"

#include <new>
#include <utility>

#include "base/Numbers.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdAdapter.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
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

// One time mark shared by three steps: reset when an ad is shown, set on a click, and read when
// the show ends.
constexpr const char* kClickMark = "StatisticsAdClickedTimeSec";

TarvennDelegate* delegate() {
    return TarvennSdk::getInstance()->getTarvennDelegate();
}

}  // namespace

// Null when memory runs out. The object is autoreleased, so a caller that keeps it has to retain
// it.
AdUtilsVideo* AdUtilsVideo::create() {
    auto* made = new (std::nothrow) AdUtilsVideo();
    if (made) made->autorelease();
    return made;
}

// Asking has an effect: a page that is not ready starts preloading and notifies the server-bid
// preloader, unless a video is showing.
bool AdUtilsVideo::hasVideo(std::string page) {
    if (!AdUtils::shared()->isInitialised()) return false;
    AdPage* found = _ads.page(page);
    if (found && found->isReady()) return true;
    if (_showing) return false;
    _ads.preloadAll();
    AdServerBidPreloader::getInstance()->notifyAdShowFailed(VIDEO);
    return false;
}

void AdUtilsVideo::showVideo(std::string page, const Callback& reward, const Callback& closed) {
    AdUtils* facade = AdUtils::shared();
    if (!facade->isInitialised()) {
        if (closed) closed();
        return;
    }
    // This has to come before the callbacks are stored, or a second request would replace those of
    // the running show.
    if (_showing) return;
    _reward = reward;
    _closed = closed;
    AdPage* found = _ads.page(page);
    // A page that is not configured fails its check like one whose chain does not hold.
    if (!found || !found->isCheckChainOK()) {
        onVideoAdRewardCanceled(nullptr);
        Analytics::getInstance()->onAdShowFailed(VIDEO, "show_condition_check_fail");
        return;
    }
    // Set before _showVideo, which may end the show within the call when no ad is loaded. Set
    // afterwards, the mark would stay on with nothing showing and block later requests.
    _showing = true;
    facade->setAdShowingVideo(true);
    _currentPage = engine::RefPtr<AdPage>(found);
    gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
    Analytics::getInstance()->onAdShouldShow(Analytics::kAdVideo, page, 0);
    _showVideo(page);
}

void AdUtilsVideo::_showVideo(const std::string& page) {
    // The page is used without a check because showVideo has already found it.
    const AdBiddable biddable = _ads.page(page)->getMaxPriceBiddable();
    if (biddable.adapter) {
        _ads.countShow(biddable);
        if (biddable.isBidder) {
            biddable.bidder->showVideo(this);
        } else {
            biddable.adapter->showVideo(this);
        }
        return;
    }
    Analytics::getInstance()->onAdShowFailed(VIDEO, TarvennPlatform::isNetworkAvailable() ? "no_loaded" : "no_network");
    AdServerBidPreloader::getInstance()->notifyAdShowFailed(VIDEO);
    // A null unit means that no ad was behind the show. The handler then skips its own preload,
    // which is why preloadAll follows here.
    onVideoAdClosed(nullptr);
    _ads.preloadAll();
}

// Only drops the answers. A running show goes on, and isShowing stays true until one of its end
// events arrives.
void AdUtilsVideo::cancelVideoCallback() {
    _reward = nullptr;
    _closed = nullptr;
}

// The emptied member also makes a repeated event harmless: a second close finds no callback and
// calls nothing.
void AdUtilsVideo::_call(Callback& pending) {
    Callback callback = std::exchange(pending, nullptr);
    if (callback) callback();
}

// Clears the mark here and the one on the facade together, as showVideo sets them. The end
// handlers do this before calling back, since a show started from inside the callback would
// otherwise be ignored.
void AdUtilsVideo::_clearShowing() {
    _showing = false;
    AdUtils::shared()->setAdShowingVideo(false);
}

void AdUtilsVideo::_countValidClick() const {
    // The limit itself does not count: with the limit at 4, an interval of 4 adds nothing and one
    // of 5 adds a valid click.
    if (TarvennTool::getIntervalTimeForStart(kClickMark) > kValidClickSeconds) {
        TarvennFile::getInstance()->addTotalInterstitialAdValidClickNum();
    }
}

void AdUtilsVideo::onVideoAdShown(AdAdapter* unit) {
    const std::string page = getCurrentShowingPageName();
    TarvennAdStatistics::getInstance()->sendAdPositionShow(page);
    // Starts this ad without the click mark of an earlier one.
    TarvennTool::resetStartTime(kClickMark);
    TarvennFile::getInstance()->addTotalAdShowNum();
    AdGlobalData::getInstance()->updateLastVideoAdShowTime();
    gtuser2::GTUser::getInstance()->hasDisplayPlacement(page, unit && unit->adType == AdType_Native_Tarvenn,
                                                        unit ? unit->adKey : "");
    if (TarvennDelegate* app = delegate()) app->tarvennInterstitialAdOpen();
    AdServerBidPreloader::getInstance()->notifyAdShow(VIDEO);
    tarvenn::VuzMusic::getInstance()->onAdShowStart();
}

void AdUtilsVideo::onVideoAdRewardGot(AdAdapter* unit) {
    _clearShowing();
    _call(_reward);
    _countValidClick();
    if (TarvennDelegate* app = delegate()) app->tarvennInterstitialAdClose();
    tarvenn::VuzMusic::getInstance()->onAdShowClosed();
    AdGlobalData::getInstance()->updateLastVideoAdShowTime();
    // The next ads are loaded only after an event that came with a unit.
    if (unit) _ads.preloadAll();
}

// Answers a request refused before any ad opened, so it leaves the music, the app delegate and the
// click count alone.
void AdUtilsVideo::onVideoAdRewardCanceled(AdAdapter*) {
    _clearShowing();
    _call(_closed);
}

void AdUtilsVideo::onVideoAdClosed(AdAdapter* unit) {
    _clearShowing();
    _call(_closed);
    AdConditionGameResume::shared()->setCoveredByAd(false);
    _countValidClick();
    if (TarvennDelegate* app = delegate()) app->tarvennInterstitialAdClose();
    tarvenn::VuzMusic::getInstance()->onAdShowClosed();
    if (unit) _ads.preloadAll();
}

void AdUtilsVideo::onVideoAdClicked(AdAdapter*) {
    TarvennAdStatistics::getInstance()->sendAdVipUser();
    const int level = TarvennUserData::getCurLevel();
    TarvennFile::setLevelAdClick(level,
                                 base::addedToCount(TarvennFile::getLevelAdClick(level), 1, "the level's ad clicks"));
    TarvennTool::setStartTime(kClickMark);
    gtuser2::GTUser::getInstance()->clickPlacement(getCurrentShowingPageName());
}

// A static factory is not overridden, so the proxy needs its own; the inherited one would build
// the working front end.
AdUtilsVideoDisabledProxy* AdUtilsVideoDisabledProxy::create() {
    auto* made = new (std::nothrow) AdUtilsVideoDisabledProxy();
    if (made) made->autorelease();
    return made;
}

}  // namespace ad
