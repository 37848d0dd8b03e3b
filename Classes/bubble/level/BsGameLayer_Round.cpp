// The level's side of the round: from the shot until the board has settled.

#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnRainbow.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsRecords.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/level/BsBoardLayerController.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/physics/PhysicsWorld.h"
#include "bubble/level/rounds/ClearStates.h"
#include "bubble/level/widgets/MGameTopBar.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootBubble.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"

using namespace engine;

namespace {

// Leads a round from the shot to the next chance to shoot. A shot closes the input and sends
// kShotFired. When the board's event queue drains, the board scrolls into place and suspended
// bubbles are told to end their wait; a pass that finds none sends kBoardSettled. The after-round
// stage then starts _processAfterRound, and the return to kShoot reopens the input and clears the
// round's tallies. The round stage takes its steps from a comma-separated setting, in row 2 for
// Osmian levels and row 1 otherwise.
std::vector<std::string> roundSteps() {
    const int row = AbTestMgr::getInstance()->isOsmianLevel() ? 2 : 1;
    std::vector<std::string> steps;
    BsStrUtils::parseTo(BsConfigCache::getInstance()->getConfig("rt_settings.csv")->getStr(row, "val_str"), steps, ',');
    return steps;
}

}  // namespace

void BsGameLayer::_createStateMachine() {
    _stateMachine =
        std::make_unique<BsCommonStateMachine>(this, [](const std::string& text) { CoreFunc::bubLog(text, "sm"); });
    _stateMachine->registeStateCreator(ClearState::kShoot, [] { return std::make_unique<ClearState_StageShoot>(); });
    // roundSteps() is called inside the creator, so the setting is read when the stage is made and
    // not when the level is set up.
    _stateMachine->registeStateCreator(
        ClearState::kRound, [this] { return std::make_unique<ClearState_StageRound>(_board.get(), roundSteps()); });
    _stateMachine->registeStateCreator(ClearState::kAfterRound, [this] {
        return std::make_unique<ClearState_StageAfterRound>(_board.get(), [this](float scrollDuration) {
            // Stored before the sequence starts, because _awaitScroll picks it up from there. The
            // check below keeps a running sequence from being started twice and a finished level
            // from being judged again.
            _pendingScrollDuration = scrollDuration;
            if (_afterRoundStep == kIdle && _status == kPlaying) _processAfterRound();
        });
    });
    _stateMachine->registeStateCreator(ClearState::kLevelEnd,
                                       [] { return std::make_unique<ClearState_StageLevelEnd>(); });
}

void BsGameLayer::_update(float dt) {
    _board->update(dt);
    _physicsWorld->stepSimulation(dt);
    _moveFruits();
    _moveFallingViews(dt);
}

void BsGameLayer::_setInputOpen(bool open) {
    // A scene of the level that holds a barrier to touches, such as a popup's saved under its name, takes every shot.
    const bool first = open && !std::exchange(_builtSceneChecked, true);
    // An empty name still means that a barrier was found; nullopt alone lets the level go on.
    if (const auto scene = first ? QCoreLayer::findTouchBarrier(*this) : std::nullopt) {
        const std::string what = scene->empty() ? "a node of it" : fmt::format("the scene {}.sandove", *scene);
        throw std::runtime_error(fmt::format(
            "The level cannot be played: {} holds a barrier to touches, which would take every shot.", what));
    }
    _inputOpen = open;
    _shooterUI->setTouchSwitchBubble(open);
    _shooterLayer->setTouchEnable(open);
    if (_skillsBar) _skillsBar->setAllowUseSkills(open);
}

void BsGameLayer::_onBubbleFired(ShootBubble* projectile, const Vec2& landing) {
    // Kept for _countCombo, which places the combo effect at the landing cell after the round.
    _lastShotGrid = landing;
    // Other kinds of projectile are not tracked, so they do not hold back
    // onBoardEventQueueCleared.
    if (projectile->getTid() == ShootBubble::kNormal) _flyingShot = projectile;
    // Closed before the event, and open again on the return to kShoot, so a second shot cannot
    // start within the round.
    _setInputOpen(false);
    _stateMachine->sendEvent(ClearState::kShotFired, {});

    const bool superRainbow = projectile->getTid() == ShootBubble::kSuperRainbow;
    SkillsBtnRainbow* rainbow = _skillsBar ? _skillsBar->getRainbowBtn() : nullptr;
    if (rainbow && SuperPropsModule::getInstance()->isRainbowUnlock(getLevel())) rainbow->setIsActive(!superRainbow);
    // The charged rainbow is paid for when it is fired, not when it enters the queue.
    if (superRainbow) ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_ChargedRainbow, -1);
}

void BsGameLayer::onBoardEventQueueCleared() {
    // Elements may queue events while they are being built.
    if (!_stateMachine) return;
    // Comes before the check for a flying shot, so the target count is refreshed even while a
    // bubble is in the air.
    _topBar->setSumOfTarget(getSumOfTarget());
    // What drained was older than the shot, such as the mirrors' answer to a swap. The landing fills the queue again.
    if (_flyingShot && _flyingShot->getParent()) return;

    // Until the start has finished the board is not moved, and the stages get a duration of 0.
    const float scrollDuration = _startFinished ? _boardController->moveToRightPlace() : 0;
    const BsValueMap data{{ClearState::kScrollDuration, scrollDuration}};
    // Two suspended bubbles give two events and no kBoardSettled. Once those have drained this
    // method runs again, and the pass without suspended bubbles reports the settled board.
    bool settled = true;
    for (const BsBubbleObj* bubble : _board->getBubbles()) {
        if (bubble->getAttribute(BsAttr::kSuspended).asInt() <= 0) continue;
        _board->pushEvent({bubble->getID(), _board->getTime(), BSE_Custom_Data{"suspend_end", data}});
        settled = false;
    }
    if (settled) _stateMachine->sendEvent(ClearState::kBoardSettled, data);
}

void BsGameLayer::onAfterStateChanged(const std::string&, const std::string& to) {
    if (to != ClearState::kShoot) return;
    _setInputOpen(true);
    // The after-round steps still read these tallies, so they are cleared here and not when the
    // board settles.
    _roundClearWeight = 0;
    _roundDestroyedCount = 0;
    _roundDroppedBubbles.clear();
    _roundColorWeights.clear();
}

void BsGameLayer::_onShootBubbleChanged(float delay) {
    const ShootBubble* next = _shooterUI->commonBubbleTop();
    // Decided now and applied after the delay. An empty queue counts as no super rainbow and hides
    // the aura.
    const bool superRainbow = next && next->getTid() == ShootBubble::kSuperRainbow;
    if (superRainbow) {
        CoreFunc::delayNodeFunction([this] { _showAura(); }, this, delay);
    } else {
        CoreFunc::delayNodeFunction([this] { _hideAura(); }, this, delay);
    }
}

void BsGameLayer::_showAura() {
    if (!_superRainbowAura) {
        // Looked up when the layer is built; an aura that is already there keeps its variant and
        // replays its entry.
        const bool full = SuperPropsModule::getInstance()->isFull();
        _superRainbowAura = QCoreLayer::Layer(full ? "道具_充能彩虹_氛围2" : "道具_充能彩虹_氛围1");
        // Without its scene the aura is left out.
        if (!_superRainbowAura) return;
        addToTop(_superRainbowAura);
    }
    _superRainbowAura->playAnim("进入");
}

void BsGameLayer::_hideAura() {
    // The member is emptied at once, so a second call does nothing and the next _showAura builds a
    // new layer.
    if (auto* aura = std::exchange(_superRainbowAura, nullptr)) aura->playAnim("退出", {}, true);
}
