/*
 * Takes the game through a small step counter at launch, then through swaps of two layers. start()
 * does the start-up work, shows the loading layer and waits for its callback, after which the
 * player lands at home or in the first level. Ordinary level changes go through _behindCover(),
 * which runs the swap once the cover has faded in; playScreenRecord() skips it. The home layer is
 * owned and reused, while the level and the cover are held weakly and belong to the node tree.
 */
#include "bubble/app/BsGameScene.h"

#include <limits>

#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/HomeUI/home/MHomeLayer.h"
#include "bubble/HomeUI/loading/BsSceneTransitionEffect.h"
#include "bubble/HomeUI/loading/LoadingLayer.h"
#include "bubble/HomeUI/rating/EvaluateModule.h"
#include "bubble/HomeUI/shop/ShopModule.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/app/debug/DebugNode.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/physics/GlobalObjectPool.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

using namespace engine;

namespace {

constexpr int kTopZ = std::numeric_limits<int>::max();
constexpr int kLoadingZ = 20000;
/// The tilted table reaches far behind the screen.
constexpr float kExtraViewDepth = 4000;
/// Seconds of play after home or the first level shows, past which a launch has come through: what a patch of the hot
/// update breaks at the start shows by then, and a player who leaves at once ends in order and fails no patch.
constexpr float kComeThroughSeconds = 15;

}  // namespace

BsGameScene::BsGameScene() = default;

BsGameScene::~BsGameScene() {
    // The listener captures this scene, so it must not stay behind in the player data.
    MPlayerData::getInstance()->setUnlockListener({});
}

bool BsGameScene::init() {
    if (!Scene::init()) return false;
    _debugNode = DebugNode::create();
    addChild(_debugNode, kTopZ);
    MPlayerData::getInstance()->setUnlockListener([this](int level) {
        if (!_homeLayer) return;
        _homeLayer->unlockToLevel(level);
        _homeLayer->toLevelLocation(level, false, 0);
    });
    return true;
}

void BsGameScene::onEnter() {
    Scene::onEnter();
    setViewDepth(Director::getInstance()->getWinSize().height / 2 + kExtraViewDepth);
}

void BsGameScene::setViewDepth(float depth) {
    const Size window = Director::getInstance()->getWinSize();
    // The far plane is measured from the eye, which stands getZEye() in front of the screen's
    // plane; hence the sum.
    getDefaultCamera()->initPerspective(Camera::kDefaultFieldOfView, window.width / window.height,
                                        Camera::kDefaultNearPlane, Director::getInstance()->getZEye() + depth);
}

MHomeLayer* BsGameScene::getHomeLayer() const {
    return _homeLayer;
}

BsGameLayer* BsGameScene::getGameLayer() const {
    return _gameLayer.get();
}

bool BsGameScene::isInTransition() const {
    return static_cast<bool>(_cover);
}

void BsGameScene::start() {
    if (_step == kCreated) _processNext();
}

void BsGameScene::_processNext() {
    // The step moves on before its work runs. From -1 it becomes 0 and _startUp() runs, the nested
    // call makes it 1 and loads, and the loading callback makes it 2, where isLoading() turns
    // false. A second start() finds no -1 and does nothing.
    switch (_step++) {
        case kCreated: _startUp(); return _processNext();
        case kStarted: {
            auto* loading = LoadingLayer::create();
            addChild(loading, kLoadingZ);
            // Game time, as the launch's coming through: a loading that never ends fails the patches on trial.
            scheduleOnce(
                "loadingHung", [](float) { TRHotUpdate::HotUpdateController::getInstance()->onLoadingHung(); },
                TRHotUpdate::HotUpdateController::kHungLoadSeconds);
            return loading->start([this] { _processNext(); });
        }
        case kAwaitingLoad: return _onLoaded();
        default: return;
    }
}

void BsGameScene::_startUp() {
    if (CoreFunc::isFirstLaunchGame()) {
        TarvennLevelStatistics::getInstance()->levelStart_statistics(
            UserSkillLevelRating::getInstance()->getLevelType(), -1);
    }
    EvaluateModule::getInstance();
    // The timer first fires after a second, so this call brings time and player data up to date at
    // once.
    gameTickPerSecond(0);
    schedule(
        "gameTickPerSecond", [this](float dt) { gameTickPerSecond(dt); }, 1.0f);
    ShopModule::getInstance()->shopAdPreload();
}

void BsGameScene::_onLoaded() {
    if (CoreFunc::isFirstLaunchGame()) {
        TarvennLevelStatistics::getInstance()->levelFinish_statistics(
            UserSkillLevelRating::getInstance()->getLevelType(), -1, 0, 0, 0, 0, 0, "", {});
    }
    // Left scheduled, this would report a hung loading in a game that has long loaded.
    unschedule("loadingHung");
    GlobalObjectPool::getInstance()->init();
    // Only game time counts, which stands still in the background.
    scheduleOnce(
        "launchCameThrough", [](float) { TRHotUpdate::HotUpdateController::getInstance()->onLaunchCameThrough(); },
        kComeThroughSeconds);
    // With a last level of 0 or less, home is skipped and level 0 opens; from 1 on, home shows.
    if (MPlayerData::getInstance()->getLastLevel() <= 0) return _startNewLevel(0);
    _showHome();
    _homeLayer->onEnterFromLoading();
}

void BsGameScene::gameTickPerSecond(float dt) {
    TimeModule::getInstance()->timeTick(dt);
    MPlayerData::getInstance()->onTimerIntervalPerSeconds();
}

void BsGameScene::levelRetry() {
    if (_gameLayer) _startNewLevel(_gameLayer->getLevel());
}

void BsGameScene::_startNewLevel(int level) {
    // From here until the cover is in, getGameLayer() is null, so a levelRetry() in that time does
    // nothing.
    _removeLevel();
    _hideHome();
    _behindCover([this, level](BsSceneTransitionEffect* cover) {
        // Weak, since another request may remove this cover before the level reports ready.
        const auto uncover = [cover = WeakRef(cover)] {
            if (cover) cover->fadeOut(true);
        };
        _openLevel({.levelIndex = level, .onStartReady = uncover});
    });
}

void BsGameScene::levelClose() {
    _behindCover([this](BsSceneTransitionEffect* cover) {
        cover->fadeOut(true);
        _removeLevel();
        // _homeLayer may not exist until this call, so the line that uses it must come after.
        _showHome();
        TextureCache::getInstance()->screenChanged();
        _homeLayer->onEnterFromLevel();
    });
}

void BsGameScene::playScreenRecord(int level, const std::vector<int>& randomNumbers) {
    // Drops a swap still waiting on the cover, which would otherwise replace the replay with
    // another level or home.
    if (_cover) _cover->removeFromParent();
    _openLevel({.levelIndex = level, .playRecord = true, .recordRandoms = randomNumbers});
    _hideHome();
}

void BsGameScene::_behindCover(std::function<void(BsSceneTransitionEffect*)> swap) {
    // The wait is hosted on the cover, so the earlier swap goes with the earlier cover.
    if (_cover) _cover->removeFromParent();
    auto* cover = BsSceneTransitionEffect::create();
    _cover = cover;
    addChild(cover, kTopZ);
    // fadeIn() gives the delay, so the swap runs when the cover is in. The RefPtr keeps the cover
    // alive through the swap, even if the swap removes it.
    CoreFunc::delayNodeFunction([cover, swap = std::move(swap)] { swap(RefPtr(cover)); }, cover, cover->fadeIn());
}

void BsGameScene::_openLevel(const GameCreateParams& params) {
    // playScreenRecord() comes here with the old level still in place.
    _removeLevel();
    auto* layer = BsGameLayer::create(params);
    // Set before start(), so that code which start() reaches finds the level through
    // getGameLayer().
    _gameLayer = layer;
    addChild(layer);
    layer->start();
}

void BsGameScene::_removeLevel() {
    if (BsGameLayer* layer = std::exchange(_gameLayer, nullptr).get()) {
        // The request may come from inside the level, which must outlast that call.
        layer->retain();
        layer->autorelease();
        layer->removeFromParent();
    }
}

void BsGameScene::_showHome() {
    if (!_homeLayer) {
        _homeLayer = QCoreLayer::requireBuilt(MHomeLayer::create(this), MHomeLayer::kSceneName);
        const Size window = Director::getInstance()->getWinSize();
        _homeLayer->setPosition(window.width / 2, window.height);
    }
    if (!_homeLayer->getParent()) addChild(_homeLayer);
}

void BsGameScene::_hideHome() {
    if (!_homeLayer || !_homeLayer->getParent()) return;
    // Without cleanup, the layer's timers and actions survive for its return.
    _homeLayer->removeFromParentAndCleanup(false);
    TextureCache::getInstance()->screenChanged();
}
