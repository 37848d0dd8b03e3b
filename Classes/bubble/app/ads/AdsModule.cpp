/*
 * Carries an ad request from the game to the ad layer. `init` must come first: until it has made
 * the checker, each request is refused and `hasVideo` is false. A request then passes the checker,
 * the lookup of the ad layer's object and the translation of its placement into a page name.
 * Interstitials are also counted in the saved settings, which drives the hint about removing ads.
 */
#include "bubble/app/ads/AdsModule.h"

#include <span>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"

using base::format;

namespace {

constexpr const char* kCountKey = "UK_AdInterstitial_Times";
constexpr const char* kCountName = "interstitials of the day";
constexpr const char* kWindowStartKey = "last_reset_time_rmads";
constexpr const char* kFreeGoldKey = "UserData_FreeGoldPopStatus";

constexpr const char* kInterstitialPages[] = {"I-LevelFinish", "I-OnResume"};
// Indexed by the values of `AdVideo`, so the order here must follow the enum.
constexpr const char* kVideoPages[] = {"V-LevelStartReward", "AddLife",      "Shop", "V-LevelInAddBalls",
                                       "V-LevelFailRevival", "V-MapAddCoins"};

void log(const std::string& text) {
    CoreFunc::bubLog(text, "ads");
}

// The cast turns a negative placement into a huge index, so the one comparison catches values on
// both sides of the range.
std::string pageName(std::span<const char* const> pages, auto placement) {
    const auto index = static_cast<size_t>(placement);
    return index < pages.size() ? pages[index] : "";
}

}  // namespace

// Never deleted, so a callback that arrives late can still use it.
AdsModule* AdsModule::getInstance() {
    static auto* instance = new AdsModule;
    return instance;
}

bool AdsModule::init() {
    const int algorithm = AbTestMgr::getInstance()->getAdsAlgo();
    log(format("广告策略:%d", algorithm));
    _checker = AdsChecker::create(algorithm);
    return true;
}

std::string AdsModule::getAdInterstitialName(AdInterstitial placement) {
    return pageName(kInterstitialPages, placement);
}

std::string AdsModule::getAdVideoName(AdVideo placement) {
    return pageName(kVideoPages, placement);
}

void AdsModule::showInterstitial(AdInterstitial placement, const Callback& done) {
    log(format("插屏，调用:%u", static_cast<unsigned>(placement)));
    // A yes may already have restarted the checker's timer, before the ad layer is even looked up.
    if (!_checker || !_checker->checkInterstitial(static_cast<int>(placement)))
        return log("插屏，checkInterstitial失败");
    log(format("插屏，应该展示：%s", getAdInterstitialName(placement).c_str()));
    ad::AdUtilsInterstitial* interstitials = ad::AdUtils::shared()->getInterstitialUtils();
    if (!interstitials) return log("插屏，utils为空");
    // Runs before the result is known, so an interstitial that then fails to show is counted as
    // well.
    countInterstitial();
    interstitials->show(getAdInterstitialName(placement),
                        ad::AdUtilsInterstitial::ResultCallback([done](ad::InterstitialShowResult result) {
                            // Runs inside the ad layer's callback, unlike the posted callbacks of
                            // `showVideo`. `done` is captured by value because the caller's
                            // reference may be gone by then.
                            log(format("插屏，展示回掉:%d", result.code));
                            if (done) done();
                        }));
}

void AdsModule::countInterstitial() {
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    // Moves the status only from 0 to 1; any other value stays.
    if (settings.getIntegerForKey(kFreeGoldKey) == 0) settings.setIntegerForKey(kFreeGoldKey, 1);
    const int64_t now = TimeModule::getLocalTime();
    // The window opens with a request, not at midnight: opened at 18:00, it still counts one at
    // 17:59 the next day, and one at 18:00 starts a new window. The reset must precede the read
    // below, so that this request becomes the first of the new count.
    if (now - settings.getSecondsForKey(kWindowStartKey) >= TimeModule::kDay) {
        settings.setIntegerForKey(kCountKey, 0);
        settings.setSecondsForKey(kWindowStartKey, now);
    }
    const int count =
        base::addedToCount(base::storedCount(settings.getIntegerForKey(kCountKey), kCountName), 1, kCountName);
    settings.setIntegerForKey(kCountKey, count);
    // Tests exact counts, so once the flag is cleared after the second interstitial it stays clear
    // until the sixth. The count is saved, the flag is not.
    if (count == 2 || count == 6) _showRemoveAds = true;
}

// Applies the same checker rule as `showVideo`, but logs nothing itself.
bool AdsModule::hasVideo(AdVideo placement) const {
    if (!_checker || !_checker->checkVideo(static_cast<int>(placement))) return false;
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideoUtils();
    return videos && videos->hasVideo(getAdVideoName(placement));
}

void AdsModule::showVideo(AdVideo placement, const Callback& onSuccess, const Callback& onFailure) {
    log(format("奖励视频，调用:%u", static_cast<unsigned>(placement)));
    if (!_checker || !_checker->checkVideo(static_cast<int>(placement))) return log("奖励视频，不满足条件，退出");
    log(format("奖励视频，应该展示:%u", static_cast<unsigned>(placement)));
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideoUtils();
    if (!videos) return log("奖励视频，utils为空");
    // The game's callbacks run on a later step, never inside the ad layer's own.
    const auto posted = [](const char* text, const Callback& callback) {
        // Both lambdas copy the callback, since they outlive this call; `text` may stay a pointer
        // because it is a string literal.
        return [text, callback] {
            engine::Scheduler::getInstance()->post([text, callback] {
                log(text);
                if (callback) callback();
            });
        };
    };
    videos->showVideo(getAdVideoName(placement), posted("奖励视频，成功回调", onSuccess),
                      posted("奖励视频，失败回调", onFailure));
}
