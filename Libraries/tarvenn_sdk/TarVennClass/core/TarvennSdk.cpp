/*
 * Drives the SDK's life: start-up, the app's pauses and returns, and the reports around levels and
 * shots. Start-up has two halves, `_initBaseComponents` and `_initGDPRAndRemaining`; the second
 * follows at once, or waits for the player's consent when the server configuration lists the
 * "applovin" bidder. Named time marks link the later calls: one call sets a mark and another
 * measures from it, so `levelStart` must precede `levelEnd`, and `levelShootStart` must precede
 * `levelShootEnd`. Most work is handed to singletons, and this class mainly fixes the order in
 * which they are called.
 */
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"

#include <spdlog/logger.h>

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceUtils.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdFlowLogHandle.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdTimeCountUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/Conversion/UnityEventManager.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"
#include "tarvenn_sdk/TarVennClass/Statistics/GameTimeDataMonitor.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelActionStatistics.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/UserBehavior/UserBehaviorData.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdGroupManager.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthLogSender.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthUtils.h"
#include "tarvenn_sdk/TarVennClass/core/CountryUtils.h"
#include "tarvenn_sdk/TarVennClass/core/ShotRecord.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennLanguage.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"
#include "tarvenn_sdk/TarVennClass/core/VuzGoogleRemoteConfig.h"
#include "tarvenn_sdk/TarVennClass/core/VuzMusic.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/net/ServerSendController.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/LogManager.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr const char* kABValueKey = "TarvennSdk_abValue";

// Names of the time marks. The game mark is set at the end of start-up, on each return to the
// foreground and after each level. The shot mark is set and read in milliseconds, the other two in
// seconds.
constexpr const char* kGameMark = "GameTotalTime";
constexpr const char* kLevelMark = "LevelTotalTime";
constexpr const char* kShotMark = "CurShootTime";
// The most that one booking can add, 36,000 seconds. If the clock jumps ahead and a stretch
// measures 50,000 seconds, 36,000 are booked.
constexpr int kMaxPlaySeconds = 10 * 60 * 60;

/// The debug log's tag for the start-up, whose lines say which component has come up, in the order they do.
constexpr const char* kStartLog = "TarvennSdk";

// Called once the component's own call has returned, so if start-up stops midway, the last line
// names the last logged step that finished.
void logStarted(const char* component) {
    tarvenn::LogManager::getInstance()->getLogger(kStartLog)->debug("started {}", component);
}

/// The marks follow the device clock, which the player can set back.
int secondsSince(const char* mark) {
    // A clock set back by a minute would give -60 and take time off the totals; it counts as 0
    // instead.
    return std::max(0, TarvennTool::getIntervalTimeForStart(mark));
}

// Adds the time since the game mark to both play-time totals. It does not move the mark, so the
// mark must be set anew before the next booking or the same seconds count twice. With the mark at
// 100, a level end at 400 books 300 and moves the mark to 400; a pause at 450 then books 50.
void bookPlayTime() {
    const int seconds = std::min(secondsSince(kGameMark), kMaxPlaySeconds);
    TarvennFile::getInstance()->addGameTotalTimeSec(seconds);
    TarvennUserData::getInstance()->addCurPlayGameTimeSec(seconds);
}

}  // namespace

// The object is never deleted, so callbacks that hold `this`, such as the one for consent, stay
// valid until the process ends.
TarvennSdk* TarvennSdk::getInstance() {
    static auto* instance = new TarvennSdk;
    return instance;
}

// Asking for the test groups creates `TarvennAppConfig`, so the settings file is read here, before
// any component comes up.
void TarvennSdk::init(TarvennDelegate* delegate, int levelType, int userGroup) {
    const int abValue =
        TarvennTool::getABTestRandomValue(kABValueKey, TarvennAppConfig::getInstance()->getAdTestGroup());
    _init(delegate, levelType, userGroup, abValue);
}

// The arguments are stored first because later steps read them: `_initGDPRAndRemaining` needs
// `_levelType` and may run long after this call has returned.
void TarvennSdk::_init(TarvennDelegate* delegate, int levelType, int userGroup, int abValue) {
    _delegate = delegate;
    _userGroup = userGroup;
    _abValue = abValue;
    _levelType = levelType;
    _isFromBackground = false;
    // Set before either branch below starts the ads. Without a delegate no delay is passed on.
    if (delegate) ad::AdUtils::shared()->setStartDelay(delegate->isAdInitDelayed(), delegate->getAdInitDelaySeconds());

    // Must come before the check below, which reads the server configuration that this call sets
    // up.
    _initBaseComponents(userGroup, abValue);
    if (!_needsAppLovinMAXPreInit()) {
        _initGDPRAndRemaining();
        return;
    }
    // This mediator runs the consent flow itself, so the ad system must be up before the prompt.
    _prepareAds();
    ad::AdUtils::shared()->initWithGDPRSkip(true);
    // The rest of the start-up runs inside the callback. The delegate must call it exactly once:
    // without the call the start-up stays half done, and a second call would repeat all of it.
    if (delegate) delegate->showGDPRAcceptTip([this] { _initGDPRAndRemaining(); });
}

// Brings up what the ads and the consent prompt depend on. The bare `getInstance` calls are made
// for the construction they cause.
void TarvennSdk::_initBaseComponents(int userGroup, int abValue) {
    // Before anything reads an ad file, so that the group's own files are found first.
    ad::AdGroupManager::getInstance()->addAdSearchPathByUserGroup(userGroup);
    logStarted("AdGroupManager");
    _addOnAskUpgradeTrigger();
    logStarted("HotUpdateController");
    TarvennTime::getInstance()->calibrateTime();
    logStarted("TarvennTime");
    vuzgoogle::VuzGoogleRemoteConfig::getInstance();
    logStarted("VuzGoogleRemoteConfig");
    ad::AdConfig::initAdConfig();
    logStarted("AdConfig");
    ad::AdTimeCountUtils::getInstance();
    logStarted("AdTimeCountUtils");
    TarvennAppConfig::getInstance();
    logStarted("TarvennAppConfig");
    // The A/B value has to be known by now, which is why `init` draws it before anything else.
    TarvennServerConfig::getInstance()->init(abValue);
    logStarted("TarvennServerConfig");
    TarvennPlatform::setGameLaunchFinished();
    logStarted("TarvennPlatform");
    // The constructor picks the consent texts, so they are in the device's language before the
    // delegate is asked to show the prompt.
    TarvennLanguage::getInstance();
    logStarted("TarvennLanguage");

    // On the first launch, reading these three stores them.
    auto* file = TarvennFile::getInstance();
    file->getFirstLaunchMin();
    file->getFirstLaunchSec();
    file->getFirstVersionCode();
    // Runs once per start-up; a return from the background does not pass through here.
    file->addLoginGameNum();
    logStarted("TarvennFile");
    TarvennUserData::getInstance()->setCurLoginGameTimeSec(TarvennTool::getCurTimeSec());
    logStarted("TarvennUserData");

    GameTimeDataMonitor::getInstance();
    logStarted("GameTimeDataMonitor");
    ad::AdWorthUtils::getInstance();
    logStarted("AdWorthUtils");
    ad::AdWorthDataUtils::getInstance();
    logStarted("AdWorthDataUtils");
    ad::event::AdWorthEventDataUtils::getInstance();
    logStarted("AdWorthEventDataUtils");
    ad::event::AdWorthEventUtils::getInstance();
    logStarted("AdWorthEventUtils");
    CountryUtils::getInstance()->init();
    logStarted("CountryUtils");
    TarvennRetained::getInstance()->init();
    logStarted("TarvennRetained");
    gtuser2::GTUser::getInstance()->setup(userGroup);
    logStarted("GTUser");
    adsource::AdSourceUtils::getInstance()->requestAllSource();
    logStarted("AdSourceUtils");
    TarvennRetained::getInstance()->setGroup1_10(userGroup);
}

// True if at least one of the three ad kinds lists the bidder; an entry under "videos" alone is
// enough. Both `_init` and `_initGDPRAndRemaining` ask, and the same answer each time is what
// makes `_prepareAds` run once per start-up.
bool TarvennSdk::_needsAppLovinMAXPreInit() const {
    const base::Json& ad = TarvennServerConfig::getInstance()->getJsonServerConfig()["ad"];
    return std::ranges::any_of(std::array{"banners", "interstitials", "videos"},
                               [&](std::string_view section) { return ad[section]["bidders"].has("applovin"); });
}

// While this is true, the analytics get neither the pause nor the resume, so an ad that covers the
// game does not look like the player leaving.
bool TarvennSdk::_isAdShowing() {
    const auto* ads = ad::AdUtils::shared();
    return ads->getAdShowing() || ads->getAdShowingVideo();
}

// Sets the ad logs and the banner's refresh switch before ads start. If there is no banner object,
// the switch is skipped.
void TarvennSdk::_prepareAds() {
    ad::AdFlowLogHandle::setAdRequestLogMode(true);
    ad::AdFlowLogHandle::setFlowLogMode(true);
    if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerAdUtils()) {
        banner->setRefreshFacebook(TarvennAppConfig::getInstance()->isRefreshFacebookAd());
    }
}

// The second half of start-up, reached directly from `_init` or through the consent callback.
void TarvennSdk::_initGDPRAndRemaining() {
    const auto* config = TarvennAppConfig::getInstance();
    // With the "applovin" bidder, `_init` has already done this ahead of the prompt.
    if (!_needsAppLovinMAXPreInit()) _prepareAds();
    ad::AdUtils::shared();
    logStarted("AdUtils");
    if (config->isUseAdSdk()) ad::AdWorthUtils::getInstance()->readEcpmFromServer();
    if (TarvennFile::getInstance()->isFirstLaunchGame()) {
        TarvennLevelStatistics::getInstance()->levelStart_statistics(_levelType, 0);
    }
    TarvennPlatform::setReturnLevelType(_levelType);
    // Play time starts counting here, so the wait for consent is not booked as play.
    TarvennTool::setStartTime(kGameMark);
    TarvennTool::setStartTime("LaunchTime");
    UserBehaviorData::getInstance()->sendUserInfo();
    // Start-up passes true; going to the background and ending a level pass false.
    UserBehaviorData::getInstance()->sendGameOutInfo(true);
    logStarted("UserBehaviorData");
    vuzAnalytics::VuzGoogleAnalytics::getInstance();
    logStarted("VuzGoogleAnalytics");
    requestConfigDataFromServer();
    vuzlog::confirmLoggingState();
    logStarted("vuzlog");
    // The launch counts as a resume, which gives the first `applicationOnPause` its counterpart.
    TarvennRetained::getInstance()->applicationOnResume();
    UnityEventManager::GetUnityEventManager()->SendSessionEventByAuto();
    UnityEventManager::scanUnityEventRevenue();
    logStarted("UnityEventManager");
    ad::event::AdWorthEventUtils::getInstance()->sendTotalWorthForEventByGame();
    ad::AdConfig::initGDPR();
    ad::AdConfig::autoCheckPrivacyBanner(TarvennUserData::getCurLevel());
    logStarted("GDPR");
    // Off unless the "init_sdk" section switches it on, since `isInitSDK` falls back to false.
    if (config->isInitSDK("tiktok"))
        TarvennPlatform::initTiktokSDK(config->getTiktokAppId(), config->getTiktokTTAppId());
    tarvenn::VuzMusic::getInstance()->onGameLaunch();
    logStarted("VuzMusic");
}

// This form of `TRASSERT` has no effect, so a null delegate is returned as it is and callers must
// check for it.
TarvennDelegate* TarvennSdk::getTarvennDelegate() const {
    TRASSERT(_delegate != nullptr, "请设置代理");
    return _delegate;
}

// A stored id is kept; the platform is asked only while there is none.
void TarvennSdk::requestDeviceId() {
    if (TarvennFile::getInstance()->getDeviceId().empty()) TarvennPlatform::requestDeviceId();
}

// Closes the current stretch of play and sends the reports, as the process may not come back.
void TarvennSdk::applicationDidEnterBackground() {
    ServerSendController::getInstance()->resetAllOnPause();
    ad::AdUtils::shared()->onPause();
    gtuser2::GTUser::getInstance()->onPause();
    ad::AdWorthLogSender::getInstance()->onAppPause();
    ad::AdTimeCountUtils::getInstance()->onAppPause();
    // Booked ahead of the reports below, so that the stretch just played is already in the totals
    // when they are sent.
    bookPlayTime();
    GameTimeDataMonitor::getInstance()->onApplicationPause();
    LevelActionStatistics::getInstance()->onPause();
    auto* behavior = UserBehaviorData::getInstance();
    behavior->sendUserInfo();
    behavior->sendGameOutInfo(false);
    behavior->sendPlayLevelInfo();
    TarvennRetained::getInstance()->applicationOnPause();
    if (!_isAdShowing()) vuzAnalytics::VuzGoogleAnalytics::getInstance()->onAppPause();
    _isFromBackground = true;
    vuzlog::onPause();
    TRHotUpdate::HotUpdateController::getInstance()->onPause();
}

void TarvennSdk::applicationWillEnterForeground() {
    // The flag limits this to a real return: it is false after start-up and is cleared below, so a
    // second call without a pause in between does not resume the analytics again.
    if (_isFromBackground && !_isAdShowing()) vuzAnalytics::VuzGoogleAnalytics::getInstance()->onAppResume();
    _isFromBackground = false;
    ad::AdUtils::shared()->onResume();
    GameTimeDataMonitor::getInstance()->onApplicationResume();
    gtuser2::GTUser::getInstance()->onResume();
    ad::AdWorthLogSender::getInstance()->onAppResume();
    // The stretch before the pause is already booked. Starting anew keeps the time in the
    // background out of the play time.
    TarvennTool::setStartTime(kGameMark);
    ad::AdTimeCountUtils::getInstance()->onAppResume();
    TarvennRetained::getInstance()->applicationOnResume();
    UnityEventManager::GetUnityEventManager()->scanUnityEventLogSend();
    vuzlog::onResume();
    TRHotUpdate::HotUpdateController::getInstance()->onResume();
}

void TarvennSdk::applicationDidBecomeActive() {
    tarvenn::VuzMusic::getInstance()->onAppBecomeActive();
    TarvennDelegate* delegate = getTarvennDelegate();
    const int status = getATTAuthorizationStatus();
    if (delegate) delegate->attAuthorizationCallback(status);
}

// Sets the level mark and clears the state of the previous level before the first report, which
// would otherwise carry old values. The game state is 0 during play, until `levelEnd` stores the
// result.
void TarvennSdk::levelStart(int level) {
    TarvennTool::setStartTime(kLevelMark);
    TarvennFile::getInstance()->addPlayNumForLevel(level);
    GameTimeDataMonitor::getInstance()->onLeverStartOrEnd();
    auto* behavior = UserBehaviorData::getInstance();
    behavior->resetCurShootStepNum();
    behavior->setCurLevelStar(0);
    behavior->setCurGameState(0);
    behavior->resetCurAreaVer2();
    behavior->sendPlayLevelInfo();
}

void TarvennSdk::levelEnd(int level, int result) {
    ad::AdConfig::autoCheckPrivacyBanner(level);
    // Clock time since `levelStart`, including any spent in the background, and without the cap
    // that play time has.
    const int levelSeconds = secondsSince(kLevelMark);
    TarvennFile::getInstance()->addLevelTotalTimeSec(levelSeconds);
    auto* behavior = UserBehaviorData::getInstance();
    behavior->setCurPlayLevelTimeSec(levelSeconds);
    behavior->setCurGameState(result);
    behavior->sendPlayLevelInfo();
    bookPlayTime();
    behavior->sendUserInfo();
    behavior->sendGameOutInfo(false);
    GameTimeDataMonitor::getInstance()->onLeverStartOrEnd();
    // Completes the booking above: the next stretch starts here, so this level's seconds are not
    // added again.
    TarvennTool::setStartTime(kGameMark);
}

// Raises the shot number and clears the per-shot counters, so that `levelShootEnd` finds only this
// shot's values. The touched area is left alone: it is cleared at the level's start and after each
// shot, so touches made before the shot belong to it.
void TarvennSdk::levelShootStart() {
    auto* behavior = UserBehaviorData::getInstance();
    behavior->addCurShootStepNum();
    TarvennTool::setStartTimeMsec(kShotMark);
    behavior->setCurPlayLevelTimeSec(secondsSince(kLevelMark));
    behavior->resetCurMoveTimeMsecString();
    behavior->resetCurClickSwapNum();
    behavior->resetCurShootCollisionNum();
    behavior->resetCurShootExplodeNum();
    behavior->resetCurShootDropNum();
    behavior->resetCurContinueShootNum();
    behavior->resetCurShootScoreNum();
    GameTimeDataMonitor::getInstance()->onLeverStartOrEnd();
}

void TarvennSdk::levelShootEnd() {
    auto* behavior = UserBehaviorData::getInstance();
    // Takes all values before the area is reset at the end of this method; resetting earlier would
    // lose the touched bounds.
    const ShotRecord shot{
        .number = behavior->getCurShootStepNum(),
        .milliseconds = TarvennTool::getIntervalTimeMsecForStart(kShotMark),
        .moveTimes = behavior->getCurMoveTimeMsecString(),
        .touchedMin = behavior->getCurAreaMinVec2(),
        .touchedMax = behavior->getCurAreaMaxVec2(),
        .swaps = behavior->getCurClickSwapNum(),
        .collisions = behavior->getCurShootCollisionNum(),
        .explosions = behavior->getCurShootExplodeNum(),
        .drops = behavior->getCurShootDropNum(),
        .continuedShots = behavior->getCurContinueShootNum(),
    };
    const int level = TarvennUserData::getCurLevel();
    // Filed under the level and its play number, which keeps repeated plays of one level apart.
    behavior->addLevelInfoForShootStep(level, TarvennUserData::getPlayNumForLevel(level), shot.toString());
    GameTimeDataMonitor::getInstance()->onLeverStartOrEnd();
    behavior->resetCurAreaVer2();
}

void TarvennSdk::setLogMode(bool on) {
    TarvennTool::SetLogMode(on);
    TarvennPlatform::setLogMode(on);
    // Switching off leaves the loggers at the error level. Switching on does not change their
    // levels.
    if (!on) tarvenn::LogManager::getInstance()->setAllLogMode(tarvenn::LogManager::kError);
}

bool TarvennSdk::isLogMode() const {
    return TarvennTool::IsLogMode();
}

void TarvennSdk::showGDPRPrivacySettings() {
    ad::AdConfig::manualShowGDPRBanner();
}

bool TarvennSdk::isPrivacySettingsButtonEnabled() const {
    return ad::AdConfig::shouldShowGDPR();
}

// Returns no answer; the delegate receives the status from `applicationDidBecomeActive`.
void TarvennSdk::requestATTPermission() {
    TarvennPlatform::requestATTPermission();
}

int TarvennSdk::getATTAuthorizationStatus() const {
    return TarvennPlatform::getATTAuthorizationStatus();
}

void TarvennSdk::jumpToAppSettings() {
    TarvennPlatform::jumpToAppSettings();
}
