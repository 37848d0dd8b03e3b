// The start sequence: from an empty layer to the first shot.

#include "audio/Sound.h"
#include "bubble/GameCounters/UserSkillLevelRating.h"
#include "bubble/HomeUI/guides/GuideAimlineOpt.h"
#include "bubble/HomeUI/guides/GuideBubbleNew.h"
#include "bubble/HomeUI/guides/MGuideSwitchOpt.h"
#include "bubble/SkillsModule/SkillsBarUI.h"
#include "bubble/SkillsModule/SkillsBtnBomb.h"
#include "bubble/SkillsModule/SkillsBtnRocket.h"
#include "bubble/SkillsModule/SkillsModule.h"
#include "bubble/SkillsModule/SuperPropsGameStart.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/BubbleLoaderOsmian.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/SuperPropsStatistics.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble/level/BsBoardLayerController.h"
#include "bubble/level/BsGameChecker.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/LevelPlayData.h"
#include "bubble/level/combo/MComboLayer.h"
#include "bubble/level/combo/RolePanda.h"
#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/level/rounds/ClearStates.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble/level/widgets/MGameTopBar.h"
#include "bubble/level/widgets/PropEnergyColorTips.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble/shooter/ShootColorGenerator.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/BsBlankButton.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tarvenn_sdk/TarVennClass/Statistics/TarvennLevelStatistics.h"

using namespace engine;

namespace {

// Bubbles built in one go by `_startProcess0` before it pauses, which spreads a large board over
// several frames.
constexpr int kBatchSize = 150;
constexpr int kTopBarHeight = 80;
constexpr float kQueueOffset = 50;
constexpr float kSwapButtonSize = 120;
// These level numbers are compared directly with `getLevel()`, so 0 is the first level; the
// statistics in `_beginPlay` get the number plus one.
constexpr int kAimGuideLevel = 0;
constexpr int kSwapGuideLevel = 2;
constexpr int kYellowLuckLevel = 35;
constexpr int kGreenLuckLevel = 9;
constexpr float kLevelTestSeconds = 1;
// Items whose stock `_startProcess2` writes to the screen record at the start of the level.
constexpr ItemProp kRecordedItems[] = {ItemProp_Bomb,   ItemProp_Rainbow, ItemProp_Flash,
                                       ItemProp_Rocket, ItemProp{1017},   ItemProp_Dye};

/// Whether a shadow could show: some cell beside the column under this one is free.
bool hasGapBelow(const BsBoard& board, int grid) {
    // Looks at four cells beside each of three points, twelve at most. One step down-left plus one
    // down-right cancel sideways, so depth 1 is the cell straight below by two rows and depth 2
    // the one four rows below. The first empty cell settles the answer.
    for (float depth = 0; depth < 3; ++depth) {
        for (const Vec2& side : {Grid_Left, Grid_Right, Grid_LeftBottom, Grid_RightBottom}) {
            const Vec2 offset = depth * (Grid_LeftBottom + Grid_RightBottom) + side;
            if (board.findBubblesCount(BsGrid::step(grid, offset)) <= 0) return true;
        }
    }
    return false;
}

void addToRunningScene(Node* node) {
    Director::getInstance()->getRunningScene()->addChild(node);
}

}  // namespace

// A second call does nothing. The order inside matters: `_processNext` runs the first step before
// it returns, and that step creates the `_screenRecord` used right after it.
void BsGameLayer::start() {
    if (std::exchange(_started, true)) return;
    _processNext();
    _screenRecord->levelStart();
    SuperPropsStatistics::getInstance()->onGameStart(getLevel());
}

// Runs the next step of the start. A step gets `next` and calls it when done, at once or after a
// delay or animation, which brings control back here; a step that does not call it holds the
// sequence where it is.
void BsGameLayer::_processNext() {
    // The order is a chain of needs: the board is filled before shadows and lucky colour read it,
    // the queue and state machine exist before the opening plays, and the queue is filled before a
    // guide can ask for a swap. A new step goes at the end if the logged numbers are to stay as
    // they are.
    static constexpr Step kSteps[] = {
        &BsGameLayer::_startProcess0,       &BsGameLayer::_startProcess1,   &BsGameLayer::_startProcess2,
        &BsGameLayer::_startProcess3,       &BsGameLayer::_playOpening,     &BsGameLayer::_fillQueue,
        &BsGameLayer::_showEnergyColorTips, &BsGameLayer::_applySuperProps, &BsGameLayer::_endTestOrTeachSwap,
        &BsGameLayer::_introduceElement,
    };
    // The steps after the last of the table and before the closing one are free for steps to come: each is logged
    // with its number and passes at once, so that the closing step and the end keep their numbers in the log.
    static constexpr int kClosingStep = 21;
    // The ten entries run as 0 to 9, numbers 10 to 20 pass straight through, 21 is `_beginPlay`,
    // and 22 reaches the last two lines, which finish the start.
    CoreFunc::bubLog(fmt::format("process next:{}", ++_startStep));
    // Set by a step that shows a guide and cleared here, so that it holds just while that step is
    // waiting.
    _startWaitsForPlayer = false;
    // Steps hand this to delays, guides and animations that may finish after the layer has gone;
    // the weak reference then makes the call do nothing.
    const Next next = [self = WeakRef(this)] {
        if (self) self->_processNext();
    };
    if (_startStep < std::ssize(kSteps)) {
        const Step step = kSteps[_startStep];
        return (this->*step)(next);
    }
    if (_startStep < kClosingStep) return _processNext();
    if (_startStep == kClosingStep) return _beginPlay(next);
    // Skills stay locked through the whole start and are released here, for a level that has a
    // skills bar.
    if (_skillsBar) _skillsBar->setAllowUseSkills(true);
    _startFinished = true;
}

// True once the player can act: the game waits for a shot, and the start has either finished or
// stopped at a guide that needs the player. Both flags are set after `_startProcess2` has made the
// top bar and the queue, so the pointers below are set by the time they are used.
bool BsGameLayer::hasOpeningPlayed() const {
    if (!isWaitingForShot() || (!_startFinished && !_startWaitsForPlayer)) return false;
    return !_topBar->isSliding() && !_shooterUI->isQueueMoving();
}

// Builds the board and what reads it directly, then creates the bubbles in batches. The layout
// comes first because the board is handed a pointer to it, and the board comes before its layer,
// the record and the loader for the same reason.
void BsGameLayer::_startProcess0(const Next& next) {
    _boardLayout = std::make_unique<BsBoardLayout>(
        BsBoardLayout::InitParams{_bubbleRadius, _levelWidth, BsBoardLayout::kMaxVisibleRows, _staggerIndex});
    _board = std::make_unique<BsBoard>(BsBoard::InitParams{this, this, _boardLayout.get()});
    // The tick is set up before the shooter, the top bar and the controllers exist, and the
    // batches below take several frames, so `_update` can run while those members are still null.
    schedule("bs_map_tick", [this](float dt) { _update(dt); });

    // Middle of the board's lower edge, in the board layer's coordinates; the queue and the
    // launcher body are both placed from it.
    _shootOrigin = {_boardWidth / 2, 0};
    const auto emptyHeight = static_cast<float>(
        GameConfig::getInstance()->getInt(GameConstant::kEmptyHeight, GameConstant::kEmptyHeightRange));
    _boardLayer = BsBoardLayer::create(_board.get(), {.topBarHeight = kTopBarHeight, .emptyHeight = emptyHeight});
    _physicsNode->addChild(_boardLayer, 1);
    _effectNode = Node::create();
    _boardLayer->getBubbleForegroundLayer()->addChild(_effectNode);
    _screenRecord = std::make_unique<ScreenRecord>(_board.get(), isPlayRecord());
    // The world origin seen from the physics node; `_moveFallingViews` measures against its height
    // to tell when a body has dropped out of sight.
    _floorPosition = convetWorldPosToPhysicsNode({0, 0});

    _bubbleLoader = std::make_unique<BubbleLoaderOsmian>(_board.get(), getLevel(), _userGroup);
    const int total = _bubbleLoader->getTotalBubbleForCreate();
    ActionList build;
    // Both ends of a batch are inclusive. With 320 bubbles the batches are 0 to 149, 150 to 299
    // and 300 to 319; with none, the loop adds nothing and the sequence goes straight to the
    // closing calls.
    for (int first = 0; first < total; first += kBatchSize) {
        const int last = std::min(first + kBatchSize, total) - 1;
        // The bounds are captured by value because the call runs long after the loop variables
        // have changed.
        build.push_back(CallFunc::create([=, this] { _bubbleLoader->createBubble(first, last); }));
        build.push_back(DelayTime::create(kFramePause));
    }
    // Follows the last batch, since it reads the finished board, and precedes `next`, since later
    // steps use the colours it gathers.
    build.push_back(CallFunc::create([this] { _afterBoardBuilt(); }));
    build.push_back(CallFunc::create(next));
    _runSequence(std::move(build));
}

// Gathers the colours for the shoot generator and counts those on the board. An element with two
// colours adds one to both counts, so the counts can sum to more than the number of elements.
void BsGameLayer::_afterBoardBuilt() {
    _bubbleLoader->getShootColorList(_shootColors);
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        for (const BsElementObj* element : bubble->getElements()) {
            for (BsBubColor color : BsColorUtils::getColors(element->getColor())) ++_initialColorCounts[color];
        }
    }
}

// Gives shadows just to elements beside whose column there is a gap, as those in a closed mass
// would be hidden. It needs the whole board in place, because a bubble added later could fill a
// gap.
void BsGameLayer::_startProcess1(const Next& next) {
    int shadows = 0;
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        for (const BsElementObj* element : bubble->getElements()) {
            // Elements whose view is of another kind give null here and go without a shadow.
            auto* view = dynamic_cast<BsElmPhysic_Anim_Base*>(element->getAnimation());
            if (!view || !hasGapBelow(*_board, element->getGridIndex())) continue;
            view->createShadow();
            ++shadows;
        }
    }
    printLog(fmt::format("初始阴影数量：{}", shadows), {}, 0);
    CoreFunc::delayNodeFunction(next, this, kFramePause);
}

// Creates the parts of play first and adds them to the scene afterwards. The highlights come
// before the queue, and the calculator, queue and top bar before the shooter layer, because each
// is passed as a pointer to what follows.
void BsGameLayer::_startProcess2(const Next& next) {
    _boardController = BsBoardLayerController::create(_boardLayer, _boardLayer->getTransformLayer());
    addChild(_boardController);
    _powerController = std::make_unique<GamePowerController>(this);
    // Uses the colours that `_afterBoardBuilt` collected, so it cannot move ahead of the batches.
    _colorGenerator = std::make_unique<ShootColorGenerator>(this, _shootColors);
    _checker = std::make_unique<BsGameChecker>(_board.get(), _levelMode);
    _checker->setQuickPlay(MPlayerData::getInstance()->isQuickPlay());
    _playData = std::make_unique<LevelPlayData>();
    for (ItemProp item : kRecordedItems) {
        _screenRecord->recordPropNum(item, ItemModule::getInstance()->getItemCount(item));
    }

    _selectTagNormal = GamePowerSelectHighlight::create(_boardLayer, GamePowerSelectHighlight::kCanFire);
    _selectTagInvalid = GamePowerSelectHighlight::create(_boardLayer, GamePowerSelectHighlight::kCannotFire);
    _selectTagHighlight = GamePowerSelectHighlight::create(_boardLayer, GamePowerSelectHighlight::kAimHint);
    _createQueue();
    _chooseLuckyColor();
    _topBar = MGameTopBar::create(this, getLevel());
    _topBar->setSumOfTarget(getSumOfTarget());
    _createShooterLayer();
    if (AbTestMgr::getInstance()->isComboEfxValid()) {
        _comboLayer = MComboLayer::create(this);
        addChild(_comboLayer);
    }

    // Until here the highlights have been passed around without a parent; from here on the layer
    // holds them as children.
    for (Node* markers : {_selectTagNormal, _selectTagInvalid, _selectTagHighlight}) addChild(markers);
    addChild(_topBar);
    _boardLayer->addChild(_shooterCalculator);
    _boardLayer->addChild(_shooterLayer);
    _boardLayer->addChild(_shooterUI);
    // Comes after the shooter layer and the queue, whose position and coordinate conversion it
    // uses.
    _addSwapButton();
    _createStateMachine();
    CoreFunc::delayNodeFunction(next, this, kFramePause);
}

// Makes the calculator and the queue that uses it. The caller adds both to the board layer, so
// `_shooterUI` has a position here but no parent.
void BsGameLayer::_createQueue() {
    _shooterCalculator =
        BsShooterCalculator::create(_boardLayer, {0, 0}, Director::getInstance()->getWinSize().toVec2());
    _shooterUI = MShooterUI::create({
        .stepNum = UnlimitedLevel::getInstance()->getLevelStepNum(_userGroup, getLevel()),
        .boardLayer = _boardLayer,
        .calculator = _shooterCalculator,
        .colorGenerator = _colorGenerator.get(),
        .highlightCanFire = _selectTagNormal,
        .highlightCannotFire = _selectTagInvalid,
        .highlightAim = _selectTagHighlight,
        .screenRecord = _screenRecord.get(),
        .onShootBubbleChanged = [this](float delay) { _onShootBubbleChanged(delay); },
    });
    // The queue sits below the shoot origin: 50 points at a scale of 1, 60 at a scale of 1.2.
    _shooterUI->setPosition(_shootOrigin - Vec2(0, kQueueOffset * AbTestMgr::getInstance()->getShooerUIScale()));
}

// Leaves the lucky colour alone when the player's setting is off; a missing setting counts as on.
// Two fixed levels and the butterfly's unlock level get a set colour, and the rest take one from
// the board, which is why the board must be filled first.
void BsGameLayer::_chooseLuckyColor() {
    if (!UserDefault::getInstance()->getBoolForKey("super_props_mode", true)) return;
    auto* props = SuperPropsModule::getInstance();
    if (getLevel() == props->getButterflyUnlockLevel() || getLevel() == kYellowLuckLevel) {
        props->setLuckyColor(BsBubColor_Yellow);
    } else if (getLevel() == kGreenLuckLevel) {
        props->setLuckyColor(BsBubColor_Green);
    } else {
        props->setLuckyColorFormBoard(_board.get());
    }
}

void BsGameLayer::_createShooterLayer() {
    // Wraps a mascot method in a callback that looks at `_rolePanda` when it fires. The mascot is
    // made one step later, in `_startProcess3`, and may be left out, so the pointer must not be
    // read while the callback is being built.
    const auto tellMascot = [this](void (RolePanda::*wish)()) {
        return [this, wish] {
            if (_rolePanda) std::invoke(wish, _rolePanda);
        };
    };
    _shooterLayer = ShooterLayer::create({
        .boardLayer = _boardLayer,
        .calculator = _shooterCalculator,
        .shooterUI = _shooterUI,
        .canFireHighlight = _selectTagNormal,
        .cannotFireHighlight = _selectTagInvalid,
        .brightHighlight = _selectTagHighlight,
        .screenRecord = _screenRecord.get(),
        .topBar = _topBar,
        .onFired = std::bind_front(&BsGameLayer::_onBubbleFired, this),
        .onAimStart = tellMascot(&RolePanda::wish抬头),
        .onAimEnd = tellMascot(&RolePanda::wish抬头结束),
        .boardWidth = _boardWidth,
    });
}

void BsGameLayer::_addSwapButton() {
    auto* button = BsBlankButton::create({kSwapButtonSize, kSwapButtonSize});
    addChild(button);
    // The queue lives in the board layer and the button in this one, so the position goes through
    // world space and then to the screen.
    const Vec3 queue = BsUtils::convertToWorldSpace(_boardLayer, _shooterUI->getPosition3D());
    // Half the side, 60, is taken off both coordinates so that the square is centred on the queue.
    button->setPosition(_shooterLayer->worldPosToScreenPos(queue) - kSwapButtonSize / 2);
    button->touchEndedCallback = [this](Node*, bool inside) {
        // A finger that slides off before lifting does not swap.
        if (inside) _shooterUI->invokeClickSwitch();
    };
}

// Builds the physical table and what a win will drop, either fruit or rows of gold, and then the
// bottom bar with its mascot.
void BsGameLayer::_startProcess3(const Next& next) {
    _buildTable();
    if (_showBucket) _buildBucket();
    AbTestMgr::getInstance()->isValidDropFruits() ? _buildFruits() : _buildGoldRows();

    _bottomBar = QCoreLayer::requireLayer("关卡内_底部栏");
    addChild(_bottomBar);
    if (_showPanda) {
        // Without its scene the mascot is left out.
        Node* place = _bottomBar->getOutletByName("panda");
        _rolePanda = place ? RolePanda::create() : nullptr;
        if (_rolePanda) {
            place->addChild(_rolePanda);
            _rolePanda->wishIdle();
        }
    }
    CoreFunc::delayNodeFunction(next, this, kFramePause);
}

void BsGameLayer::_playOpening(const Next& next) {
    // The callback is moved out before it is called, so it runs once and is no longer held by the
    // parameters.
    if (const auto ready = std::exchange(_params.onStartReady, {})) ready();
    Sound::shared()->playEffect("BGM_Random", 0);
    // The state machine enters the shooting state before the opening is shown, but touches stay
    // off until `_fillQueue`.
    _stateMachine->startup(ClearState::kShoot, {});
    // The second argument asks for the opening without its wait, for level tests and for one side
    // of the test setting; `next` goes on from there.
    _boardController->openingshot(next, _params.isLevelTest || AbTestMgr::getInstance()->openingshotImmediately());
}

void BsGameLayer::_fillQueue(const Next& next) {
    // The generator is asked twice, and the braces fix the order of the calls from left to right,
    // so the first colour drawn is the first in the queue.
    _shooterUI->commonBubbleFill({_colorGenerator->getShootingColor(), _colorGenerator->getShootingColor()});
    _queueFilled = true;
    // Touches open after the fill, so that no shot can be taken from an empty queue.
    _shooterLayer->setTouchEnable(true);
    _refreshMirror(_shooterUI->commonBubbleGetColor(0));
    next();
}

// Passes at once without a skills bar, before the bomb's unlock level, with the test setting off,
// or with fewer than two colours on the board. The last check is what makes `counts[1]` below
// valid.
void BsGameLayer::_showEnergyColorTips(const Next& next) {
    if (!_skillsBar || SkillsModule::getInstance()->getUnlockLevel(SkillType_Bomb) > _params.levelIndex ||
        !AbTestMgr::getInstance()->isEnergyFromSpecifcColor() || _initialColorCounts.size() < 2) {
        return next();
    }
    std::vector<std::pair<int, int>> counts(_initialColorCounts.begin(), _initialColorCounts.end());
    // Largest count first. The sort is stable, so equal counts keep the map's order: with 20, 12
    // and 12 the second place goes to whichever of the two the map lists first.
    std::ranges::stable_sort(counts, std::greater(), &std::pair<int, int>::second);
    for (const auto& [color, count] : counts) {
        CoreFunc::bubLog(fmt::format("颜色：{}，数量：{}", BsColorUtils::colorToName(color), count));
    }
    // Stored before the buttons are looked up, so the two energy colours are set even when no tip
    // is shown.
    _energyColors = {counts[0].first, counts[1].first};
    SkillsBtnBomb* bomb = _skillsBar->getBombBtn();
    SkillsBtnRocket* rocket = _skillsBar->getRocketBtn();
    if (!bomb || !rocket) return next();
    auto* tips = PropEnergyColorTips::create(this);
    addToRunningScene(tips);
    // Lies over everything in the scene at the highest z-order while the tip shows, and is taken
    // away by the callback below.
    Node* blocker = BsBlockTouch::create();
    Director::getInstance()->getRunningScene()->addChild(blocker, std::numeric_limits<int>::max());
    tips->show(_energyColors[0], _energyColors[1], bomb->getColorTagWorldPos(), rocket->getColorTagWorldPos(),
               [self = WeakRef(this), next, blocker = WeakRef(blocker), colours = _energyColors] {
                   if (blocker) blocker->removeFromParent();
                   if (!self || !self->_skillsBar) return;
                   if (SkillsBtnBomb* b = self->_skillsBar->getBombBtn()) b->setColorTag(colours[0]);
                   if (SkillsBtnRocket* r = self->_skillsBar->getRocketBtn()) r->setColorTag(colours[1]);
                   next();
               });
}

void BsGameLayer::_applySuperProps(const Next& next) {
    const int mode = SuperPropsModule::getInstance()->getPropOutMode();
    if (mode == 0) return next();
    using Props = SuperPropsGameStart;
    // Mode 1 gives butterflies, 2 the rainbow and 3 both. Any other value but 0 gives an empty
    // list, which still passes through `applyProps`.
    const std::vector<int> props = mode == 1   ? std::vector<int>{Props::kButterflies}
                                   : mode == 2 ? std::vector<int>{Props::kRainbow}
                                   : mode == 3 ? std::vector<int>{Props::kButterflies, Props::kRainbow}
                                               : std::vector<int>{};
    auto* start = SuperPropsGameStart::create(this);
    addChild(start);
    start->applyProps(props, [next, start = WeakRef(start)] {
        if (start) start->removeFromParent();
        next();
    });
}

// In a level test the sequence ends here: `next` is not called, so the skills stay locked and
// `_startFinished` stays false. Otherwise the swap guide may hold the start until the player has
// finished it.
void BsGameLayer::_endTestOrTeachSwap(const Next& next) {
    if (_params.isLevelTest) {
        const auto report = [this] {
            // Emptied before the call, so the result is reported once even if the callback comes
            // back into this layer.
            if (const auto finished = std::exchange(_params.onLevelTestFinished, {})) finished(this);
        };
        CoreFunc::delayNodeFunction(report, this, kLevelTestSeconds);
    } else if (getLevel() == kSwapGuideLevel && !isPlayRecord()) {
        auto* guide = MGuideSwitchOpt::create(this);
        if (!guide) return next();
        addToRunningScene(guide);
        // Lets `hasOpeningPlayed` answer true while the guide waits, although the start has not
        // finished.
        _startWaitsForPlayer = true;
        guide->setCallbackOnGuideFinished(next);
    } else {
        next();
    }
}

void BsGameLayer::_introduceElement(const Next& next) {
    // Filled in by `existGuideInfo` and handed on to the guide, so it means something only after
    // that check has succeeded.
    int row = 0;
    if (AbTestMgr::getInstance()->isOsmianLevel() || isPlayRecord() ||
        !GuideBubbleNew::existGuideInfo(GuideBubbleNew::Ambrel, getLevel(), row)) {
        return next();
    }
    auto* guide = GuideBubbleNew::create();
    if (!guide) return next();
    addToRunningScene(guide);
    _startWaitsForPlayer = true;
    guide->show(GuideBubbleNew::Ambrel, row, [next, guide] {
        next();
        guide->removeFromParent();
    });
}

// Unlike the swap guide, the aiming guide is not waited for: `next` runs at the end either way, so
// the start finishes while the guide is still on screen.
void BsGameLayer::_beginPlay(const Next& next) {
    if (getLevel() == kAimGuideLevel && !isPlayRecord()) {
        // A guide whose scenes are damaged is left out; the level plays without it.
        if (auto* guide = GuideAimlineOpt::create(this)) {
            addToRunningScene(guide);
            guide->show({});
        }
    }
    _topBar->gameStart();
    // Replays are left out of the statistics. Level 0 is reported as 1.
    if (!isPlayRecord()) {
        TarvennLevelStatistics::getInstance()->levelStart_statistics(
            UserSkillLevelRating::getInstance()->getLevelType(), getLevel() + 1);
    }
    next();
}
