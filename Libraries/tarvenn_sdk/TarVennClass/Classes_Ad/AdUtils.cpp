/*
 * Holds the entry point of the ad system: one real facade owns the video, interstitial and banner
 * front ends, and shared() hands out that facade or a disabled proxy according to _enabled. A
 * start needs the SDK in use and consent, or an explicit skip of it, and _startBegun lets it
 * happen once, at once or after a delay. initAdUitls then reads the configuration section by
 * section and raises _initialised last. Pause, resume, preload and model reloads are passed on to
 * the front ends, and a return to the app may schedule an interstitial.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"

#include <cstdlib>
#include <vector>

#include "base/Clock.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConditionGameResume.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdGlobalData.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdPlatformUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdServerBidPreloader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsInterstitial.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsVideo.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/StrategyConfigUtils.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennAdStatistics.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace ad {

namespace {

/// The start of a first launch with dynamic pricing waits for the remote configuration this long, and a start that
/// skips consent this long.
constexpr float kFirstLaunchDynamicDelay = 60;
constexpr float kSkipConsentDynamicDelay = 15;

// Callers test the same condition again and return or correct the value themselves, so the flow
// does not depend on the assertion stopping it.
void blocking(bool condition, const char* message) {
    TRASSERT(condition, message, AssertLevel::Blocking);
}

// Begins with one empty part, so the result is never empty: an empty text gives one empty part,
// and "1.2." gives "1", "2" and an empty one.
std::vector<std::string> splitDots(const std::string& text) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

}  // namespace

namespace {

// Takes the reference that releaseOf later gives back; null passes through both.
template <class T>
T* retained(T* object) {
    if (object) object->retain();
    return object;
}

// Takes the pointer by reference to null it, so that releasing the same member twice does nothing
// the second time.
template <class T>
void releaseOf(T*& object) {
    if (object) object->release();
    object = nullptr;
}

}  // namespace

AdUtils::AdUtils() {
    // The ad system counts as enabled until a saved disableAdSystem has stored false.
    _enabled = engine::UserDefault::getInstance()->getBoolForKey(kEnabledKey, true);
}

AdUtils::~AdUtils() {
    releaseOf(_video);
    releaseOf(_interstitial);
    releaseOf(_banner);
}

// Bare{} selects a base constructor other than the default one, which reads the stored switch. The
// proxy holds its own reference to one disabled front end of each kind, and its destructor
// releases them.
AdUtilsDisabledProxy::AdUtilsDisabledProxy(AdUtils* real)
    : AdUtils(Bare{}),
      _real(real),
      _disabledVideo(retained<AdUtilsVideo>(AdUtilsVideoDisabledProxy::create())),
      _disabledInterstitial(retained<AdUtilsInterstitial>(AdUtilsInterstitialDisabledProxy::create())),
      _disabledBanner(retained<AdUtilsBanner>(AdUtilsBannerDisabledProxy::create())) {}

AdUtilsDisabledProxy::~AdUtilsDisabledProxy() {
    releaseOf(_disabledVideo);
    releaseOf(_disabledInterstitial);
    releaseOf(_disabledBanner);
}

AdUtils* AdUtils::realFacade() {
    // Built on the first call and kept for the rest of the run. Nothing called inside the
    // initialiser may come back to realFacade or shared, since re-entering the initialisation of a
    // static local is undefined behaviour.
    static engine::RefPtr<AdUtils> facade = [] {
        auto created = engine::RefPtr<AdUtils>::adopt(new AdUtils());
        created->_video = retained(AdUtilsVideo::create());
        created->_interstitial = retained(AdUtilsInterstitial::create());
        created->_banner = retained(AdUtilsBanner::create());
        return created;
    }();
    return facade.get();
}

// The switch is read on every call, so a caller should ask again rather than keep the pointer
// across enableAdSystem or disableAdSystem. The proxy is not built until the first call made while
// disabled.
AdUtils* AdUtils::shared() {
    AdUtils* facade = realFacade();
    if (facade->_enabled) return facade;
    static engine::RefPtr<AdUtilsDisabledProxy> disabled =
        engine::RefPtr<AdUtilsDisabledProxy>::adopt(new AdUtilsDisabledProxy(facade));
    return disabled.get();
}

// Compares the parts as numbers, from the left, and the first difference decides. "1.10" meets a
// minimum of "1.9" because 10 is greater than 9, although as text it would sort before it.
bool AdUtils::compareWithMinVersion(std::string version, std::string minimum) {
    const auto parts = splitDots(version);
    const auto minimumParts = splitDots(minimum);
    for (size_t i = 0; i < parts.size(); ++i) {
        const int mine = base::toInt(parts[i]);
        // A part that the minimum lacks counts as 0, so "1.2.1" is above "1.2" and "1.2.0" equals
        // it.
        const int least = i < minimumParts.size() ? base::toInt(minimumParts[i]) : 0;
        if (mine != least) return mine > least;
    }
    return true;
}

float AdUtils::getAvgPriceOfAdShow(AdShowType type, int n) const {
    return TarvennAdStatistics::getInstance()->getAvgPriceOfAdShow(type, n);
}

// A front end that does not exist answers 0, while a type that has no front end answers -1, so the
// two cases can be told apart.
float AdUtils::getCurrentMaxReadyPrice(AdShowType type, const std::string& page) const {
    switch (type) {
        case BANNER: return _banner ? _banner->getMaxReadyPrice(page) : 0;
        case INTERSTITIAL: return _interstitial ? _interstitial->getMaxReadyPrice(page) : 0;
        case VIDEO: return _video ? _video->getMaxReadyPrice(page) : 0;
        default: return -1;
    }
}

// Consent, a configuration update and enabling the system all lead here, in whatever order they
// come. Until every condition holds the call does nothing, and a later one tries again.
void AdUtils::init() {
    if (!TarvennAppConfig::getInstance()->isUseAdSdk() || !_consentPassed || _startBegun) return;
    // Raised before any delay, so that calls made during the wait return above instead of
    // scheduling a second start.
    _startBegun = true;
    AdGlobalData::getInstance()->onGameLaunch();
    // A first launch with dynamic pricing comes before the configured delay: it waits 60 s even if
    // _startDelaySeconds is 5.
    if (TarvennFile::getInstance()->isFirstLaunchGame() && AdConfig::_isDynamic) {
        _delayInit(kFirstLaunchDynamicDelay);
    } else if (_startDelayed) {
        _delayInit(_startDelaySeconds);
    } else {
        initAdUitls();
    }
}

// With skip set, the start goes ahead without consent but does not record any, so _consentPassed
// keeps its value. Unlike init, it pays no heed to _startDelayed.
void AdUtils::initWithGDPRSkip(bool skip) {
    if (!TarvennAppConfig::getInstance()->isUseAdSdk() || (!skip && !_consentPassed) || _startBegun) return;
    _startBegun = true;
    AdGlobalData::getInstance()->onGameLaunch();
    if (TarvennFile::getInstance()->isFirstLaunchGame() && AdConfig::_isDynamic) {
        _delayInit(kSkipConsentDynamicDelay);
    } else {
        initAdUitls();
    }
}

void AdUtils::_delayInit(float seconds) {
    engine::Scheduler::getInstance()->scheduleOnce(
        this, kDelayedStartKey, [this](float) { initAdUitls(); }, seconds);
}

void AdUtils::passGDPRCheck() {
    // Consent is remembered even while the system is disabled, so that a later enableAdSystem can
    // start it.
    _consentPassed = true;
    if (_enabled) init();
}

// Before the start has finished, an update is only another chance to begin it. Afterwards it
// matters only to pricing algorithm 2, whose models are reloaded when they are behind: current
// version 3 with 4 configured reloads, equal versions do not.
void AdUtils::remoteConfigUpdateCompleted() {
    if (!_enabled) return;
    if (!_initialised) {
        init();
        return;
    }
    if (AdConfig::_isDynamic && AdConfig::_dyPricingAlgorithm == 2) {
        auto* config = StrategyConfigUtils::getInstance();
        if (config->getModelCurVersion() < config->getModelConfigVersion()) reloadModel();
    }
}

void AdUtils::reloadModel() {
    if (!_initialised) return;
    if (_banner) _banner->reloadModel();
    if (_interstitial) _interstitial->reloadModel();
    if (_video) _video->reloadModel();
    // The version is moved on after the front ends have reloaded, because
    // remoteConfigUpdateCompleted compares it to decide whether a reload is due.
    StrategyConfigUtils::getInstance()->updateModelCurVersion();
}

// Without save the change lasts for this run, and the next launch reads the stored switch again.
void AdUtils::enableAdSystem(bool save) {
    _enabled = true;
    if (save) engine::UserDefault::getInstance()->setBoolForKey(kEnabledKey, true);
    if (!_initialised) init();
}

// Nothing is torn down: shared() merely starts handing out the proxy. The real facade keeps its
// front ends and its _initialised, so enabling again after a finished start needs no new one.
void AdUtils::disableAdSystem(bool save) {
    _enabled = false;
    if (save) engine::UserDefault::getInstance()->setBoolForKey(kEnabledKey, false);
}

void AdUtils::preloadAllAdWithPageCheckFalse() {
    if (!_initialised) return;
    if (_banner) _banner->preloadAllAdWithPageCheckFalse();
    if (_interstitial) _interstitial->preloadAllAdWithPageCheckFalse();
    if (_video) _video->preloadAllAdWithPageCheckFalse();
}

void AdUtils::setMuteAd(bool mute) {
    AdPlatformUtils::setMuteAd(mute);
}

// The order matters, since later sections use what earlier ones set up. A missing section raises
// its message and ends the start there, leaving _initialised false, and with it reloads, preloads
// and the show on resume stay off.
void AdUtils::initAdUitls() {
    AdConfig::reloadAdConfig();
    TarvennServerConfig::getInstance()->reloadConfig();
    AdWorthUtils::getInstance()->refreshOnAdStrategyChanged();
    const base::Json& document = TarvennServerConfig::getInstance()->getJsonServerConfig();

    const base::Json& version = document["version"];
    // A version that is absent or not a string is judged as an empty text, so asString is not
    // called on another kind of value.
    const bool versionOk = compareWithMinVersion(version.isString() ? version.asString() : "", kMinConfigVersion);
    blocking(versionOk, "ad.json 配置文件version低于最低版本号");
    blocking(!document.isNull(), "广告配置为空");
    if (!versionOk || !document.isObject() || !document.has("ad")) return;
    const base::Json& ad = document["ad"];

    // The strategy files are opened before the front ends start, and their cache is dropped below
    // once all three have been through init.
    if (AdConfig::_isDynamic) {
        StrategyConfigUtils::getInstance()->initConfigFile();
    }
    blocking(ad.has("platform_ids"), "没有platform配置");
    if (!ad.has("platform_ids")) return;
    _initPlatformAppId(ad["platform_ids"].asArray());
    blocking(ad.has("global"), "没有全局配置信息");
    if (!ad.has("global")) return;
    // Must come before the banners, whose init takes the refresh interval that is read here.
    _readGlobalConfig(ad["global"].asObject());
    blocking(ad.has("banners"), "没有Banner配置");
    if (!ad.has("banners")) return;
    if (_banner) _banner->init(ad["banners"], _bannerRefreshInterval);
    blocking(ad.has("interstitials"), "没有插屏配置");
    if (!ad.has("interstitials")) return;
    if (_interstitial) _interstitial->init(ad["interstitials"]);
    blocking(ad.has("videos"), "没有奖励视频配置");
    if (!ad.has("videos")) return;
    if (_video) _video->init(ad["videos"]);
    // Server bidding begins only after all three front ends have had their configuration.
    AdServerBidPreloader::getInstance()->startRequest();
    if (AdConfig::_isDynamic) {
        StrategyConfigUtils::getInstance()->dropConfigCache();
    }
    _initialised = true;
}

// Platforms are set up in the order of the list. An entry for platform 9 also leaves its app id in
// AdConfig, and if there are several the last one stays.
void AdUtils::_initPlatformAppId(const base::Json::Array& platforms) {
    constexpr int kMetaPlatform = 9;
    for (const auto& entry : platforms) {
        const int platform = entry["p"].asInt();
        const std::string& appId = entry["aid"].asString();
        if (entry.has("extra")) {
            AdPlatformUtils::initPlatformAdapters(platform, appId, entry["extra"].asString());
        } else {
            AdPlatformUtils::initPlatformAdapters(platform, appId);
        }
        if (platform == kMetaPlatform) AdConfig::_facebookAppId = appId;
    }
}

void AdUtils::_readGlobalConfig(const base::Json::Object& global) {
    // A missing show gap or banner interval raises its message and keeps its default (5 s, 50 s), and the start goes
    // on, unlike a missing section: both are tuning numbers with a sound default, while a missing section leaves a
    // front end with nothing to show, and refusing to start over a number would leave the game with no ads at all for
    // a slip in the file that the message already reports.
    const auto read = [&](const char* key, int& field, const char* missing) {
        // A null message marks the key as optional: when it is missing, the field silently keeps
        // its value.
        const auto found = global.find(key);
        if (missing) blocking(found != global.end(), missing);
        if (found != global.end()) field = found->second.asInt();
    };
    read("showGap", _showGap, "没有插屏展示间隔配置");
    read("bci", _bannerRefreshInterval, "没有banner刷新间隔配置");
    // The refresh timer ticks at this interval: 0 or below would refresh the banner, and report its show, every frame.
    if (_bannerRefreshInterval < kLeastBannerRefreshInterval) {
        blocking(false, "没有banner刷新间隔配置");
        _bannerRefreshInterval = kLeastBannerRefreshInterval;
    }
    read("adAnyBlockGap", _anyAdShowGap, nullptr);
    read("request_time_out", _requestTimeOut, nullptr);
    const auto type = global.find("preload_type");
    // Without a preload type the current one stays, and an unknown word below keeps it too but
    // raises a message.
    if (type == global.end()) return;
    const std::string& word = type->second.asString();
    if (word == "parallel_and_auction_by_admob") {
        _preloaderType = kPreloadParallelAndAuctionByAdmob;
    } else if (word == "parallel") {
        _preloaderType = kPreloadParallel;
    } else if (word == "serial") {
        _preloaderType = kPreloadSerial;
    } else {
        blocking(false, "不存在的preload_type");
    }
}

void AdUtils::onPause() {
    // This mark is how onEnterForeground later tells a return from a real pause from a call
    // without one.
    AdConditionGameResume::shared()->setOnPauseState(true);
    StrategyConfigUtils::getInstance()->onPause();
    event::AdWorthEventDataUtils::getInstance()->onPause();
    // Each does nothing while its front end has not started.
    if (_banner) _banner->onPause();
    if (_interstitial) _interstitial->onPause();
    if (_video) _video->onPause();
}

void AdUtils::onResume() {
    // Runs first because it reads and clears the pause mark and asks isResumeCanShow before the
    // condition gets its own onResume.
    onEnterForeground();
    AdConditionGameResume::shared()->onResume();
}

void AdUtils::onEnterForeground() {
    // The showing flags are set on the object that callers currently get, which is the proxy while
    // the system is disabled.
    AdUtils* current = shared();
    current->setAdShowing(false);
    current->setAdShowingVideo(false);
    StrategyConfigUtils::getInstance()->onResume();
    auto* condition = AdConditionGameResume::shared();
    // Lets the rest run once per pause: if onEnterForeground and onResume both arrive for the same
    // return, the second finds the mark cleared and stops here.
    if (!condition->getOnPauseState()) return;
    condition->setOnPauseState(false);
    if (_banner) _banner->onResume();
    if (_interstitial) _interstitial->onResume();
    if (_video) _video->onResume();
    event::AdWorthEventDataUtils::getInstance()->onResume();
    if (!_initialised || !condition->isResumeCanShow()) return;
    // The moment of the return is captured by value, so the delayed callback can measure how late
    // it really runs.
    const long resumedAt = static_cast<long>(base::WallClock::nowSeconds());
    engine::Scheduler::getInstance()->scheduleOnce(
        this, kResumeShowKey, [this, resumedAt](float) { _showOnResume(resumedAt); }, kResumeShowDelay);
}

void AdUtils::_showOnResume(long resumedAt) {
    // The scheduler's delay alone does not bound the real time that passes. A callback that runs
    // too long after the return is dropped, so that no ad appears in the middle of later play.
    if (static_cast<long>(base::WallClock::nowSeconds()) - resumedAt > kResumeShowLimitSeconds) return;
    if (_customOnResume) {
        // The callback gets a copy, so it may change _onResumePage without altering the text it
        // was handed. It replaces the interstitial entirely.
        std::string page = _onResumePage;
        _customOnResume(page);
        return;
    }
    if (_interstitial) _interstitial->show(_onResumePage, AdUtilsInterstitial::ResultCallback{});
}

}  // namespace ad
