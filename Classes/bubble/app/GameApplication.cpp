/*
 * Brings the game up in one fixed sequence and forwards the system's lifecycle calls. Engine
 * switches and search paths come first, then the player's group, which the SDK and the level data
 * both take, then player data, ads and the banner, and last the screen, the behaviour trees and
 * the scene. Later steps read what earlier ones set up, so the order matters. The background and
 * foreground calls mirror each other: frames, sound, SDK, and at the end an event for the rest of
 * the game.
 */
#include "bubble/app/GameApplication.h"

#include <cstdlib>

#include "audio/Sound.h"
#include "audio/VuzWise.h"
#include "base/Clock.h"
#include "base/Strings.h"
#include "btree/Workspace.h"
#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble/app/HotAssetsModule.h"
#include "bubble/app/PatchFileChecks.h"
#include "bubble/app/ads/AdsModule.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/data/MLevelData.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine_ext/assets/BigFile.h"
#include "engine_ext/localization/LabelLocalizer.h"
#include "engine_ext/storage/DataSave.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/VuzBehaviorLoader.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdUtilsBanner.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"
#include "texmerge/EngineMergeHooks.h"

using namespace engine;

namespace {

void configureEngine() {
    DataSave::install();
    LabelLocalizer::install();
    mtp::EngineMergeHooks::install();
    FileUtils::getInstance()->addSearchPath("bin", true);
    FileUtils::getInstance()->addSearchPath("bin/res_sound", true);

    EngineConfig::setSceneParticleUseEmitrate(true);
    EngineConfig::setIgnoreScenePath(true);
    EngineConfig::setParticleVisibleReset(true);
    EngineConfig::setDefaultEmptyPic("_NoImage.png");
    EngineConfig::setAndroidMp3ReplaceOgg(true);
    EngineConfig::setPictureReplaceWebp(true);
    EngineConfig::setParticleUpdateOptimize(true);
}

void seedFromClock() {
    // Whole seconds, shared by both generators: two launches within one second get the same seed.
    const auto seed = static_cast<unsigned>(base::WallClock::nowSeconds());
    std::srand(seed);
    Random::seed(seed);
}

/// A new install draws its group. Groups below the default are retired, so later launches raise them to it.
int fixUserGroup() {
    // A missing key reads as 0 and comes out as the default at least, while a stored group above
    // the default is kept.
    const int group =
        TarvennFile::getInstance()->isFirstLaunchGame()
            ? AbTestMgr::getInstance()->generateNewGroupID()
            : std::max(TarvennPlatform::getIntForKey(GameApplication::kUserGroupKey, 0), AbTestMgr::kDefaultGroup);
    // Written on each launch, so a raised group stays raised.
    TarvennPlatform::setIntForKey(GameApplication::kUserGroupKey, group);
    CoreFunc::setUserGroup(group);
    return group;
}

bool setUpScreen() {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0f / 60);
    // Without a view, the launch ends in failure and the scene is not made.
    if (!director->ensureGLView("Bubble")) return false;
    director->setDesignResolutionSize(CoreFunc::kDesignSize.width, CoreFunc::kDesignSize.height);
    return true;
}

void reportMemory() {
    const int megabytes = TarvennPlatform::getTotalMemory();
    CoreFunc::bubLog(base::format("设备内存：%d", megabytes));
    constexpr int kMemoryClassPosition = 10;
    gtuser2::GTUser::getInstance()->customInt(kMemoryClassPosition, GTUserCustomIntDicMgr::memoryClassOf(megabytes));
}

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    configureEngine();
    sandove::tesmorBtLoader::addMetaToVuzLader();
    // Goes before fixUserGroup(), where a new install draws its group.
    seedFromClock();
    BigFile::getInstance();
    TarvennSdk::getInstance()->setLogMode(false);
    TarvennTool::SetLogMode(false);

    const int group = fixUserGroup();
    FileUtils::getInstance()->addSearchPath(HotAssetsModule::getInstance()->getHotAssetDir());
    // Goes before the SDK's init(), as the hot update's patches are in force after it and these
    // checks must be known by then.
    addPatchFileChecks();
    TarvennSdk::getInstance()->init(this, group, group);
    // The levels are read once, after the hot update has put the folders of its patches in force.
    MLevelData::getInstance()->requireLevels(group);
    // Must precede the banner check and the scene, which both read the last level.
    MPlayerData::getInstance()->init();
    AdsModule::getInstance()->init();
    ad::AdUtils::shared()->setOnResumePage(AdsModule::getAdInterstitialName(AdInterstitial::OnResume));
    ad::AdUtils::shared()->setCustomOnResume(
        [](std::string&) { AdsModule::getInstance()->showInterstitial(AdInterstitial::OnResume, {}); });
    TarvennPlatform::setMultipleTouchEnabled(false);

    FileUtils::getInstance()->addSearchPath("res_sound");
    VuzWise::getInstance();
    if (ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerAdUtils()) {
        constexpr int kBannerFromLevel = 25;
        // A last level of 25 hides the banner and 26 shows it. The visibility tests below skip the
        // call when the banner is already in the wanted state.
        const bool wanted = MPlayerData::getInstance()->getLastLevel() > kBannerFromLevel;
        if (wanted && !banner->isBannerVisible()) banner->visibleShow();
        if (!wanted && banner->isBannerVisible()) banner->visibleHide();
    }

    if (!setUpScreen()) return false;
    reportMemory();
    btree::Workspace::getInstance()->SetFilePath("");
    BTManger::getInstance();
    btree::Workspace::getInstance()->SetFileFormat(btree::Workspace::kXml);
    BTManger::getInstance()->startGame();
    Sound::shared()->playEffect("Init", 0);
    // Comes last, as run() goes straight into the loading steps: the scene reads the window size
    // on entering and ticks the player data during start-up.
    BsGameMgr::getInstance()->run();
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // Scene timers stand still from here until startAnimation().
    Director::getInstance()->stopAnimation();
    VuzWise::getInstance()->applicationDidEnterBackground();
    TarvennSdk::getInstance()->applicationDidEnterBackground();
    // The system may end an app in the background without another call, so the counters are saved
    // now.
    GTUserCustomIntDicMgr::getInstance()->saveData();
    EventDispatcher::getInstance()->dispatch("CustomEvent_AppEnterBackground");
}

void GameApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    VuzWise::getInstance()->applicationWillEnterForeground();
    TarvennSdk::getInstance()->applicationWillEnterForeground();
    NativeUtils::buglyLog("applicationWillEnterForeground");
    // The per-second tick stood still in the background while real time went on, so the time of
    // unlimited lives is set up anew.
    MPlayerData::getInstance()->initInfinityLifeTime();
    // Sent last, so that listeners run after sound and SDK have been told to resume.
    EventDispatcher::getInstance()->dispatch("CustomEvent_AppEnterForeground");
}

void GameApplication::applicationWillTerminate() {
    VuzWise::getInstance()->applicationWillTerminate();
}
