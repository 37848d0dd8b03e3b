/*
 * Sets up the scene of one level and holds the small services that need no round logic. The
 * constructor reads the level's shape and the tuning constants, and init hangs a root node before
 * the camera, with the tilted table below it and the physics node on the table. The board, shooter
 * and checker do not exist yet at that point, so most methods that use them test for null first.
 * Colour events reach the board's elements through _refreshMirror and _repaintElements.
 */
#include "bubble/level/BsGameLayer.h"

#include <algorithm>
#include <stdexcept>

#include "audio/Sound.h"
#include "base/Log.h"
#include "bubble/HomeUI/results/GameWinUI.h"
#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsRecords.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/data/BubbleLoaderOsmian.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/UnlimitedLevel.h"
#include "bubble/elements/BsInitializer.h"
#include "bubble/level/BsBoardLayerController.h"
#include "bubble/level/BsGameChecker.h"
#include "bubble/level/LevelPlayData.h"
#include "bubble/level/physics/BsElmPhysic_Anim_Base.h"
#include "bubble/level/physics/BubbleActionRegister.h"
#include "bubble/level/physics/GlobalObjectPool.h"
#include "bubble/level/physics/PhysicsWorld.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/shooter/ShootColorGenerator.h"
#include "bubble/shooter/ShooterLayer.h"
#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "tarvenn_sdk/TarVennClass/platform/NativeUtils.h"

using namespace engine;

namespace {

/// Where a field of view of 60 degrees spans the design height.
constexpr float kTableDistance = 983.8049f;
constexpr int kTopZOrder = 10000;
constexpr int kTapSpeed = 4;
constexpr int kSmallTableGroup = 20;
constexpr float kSmallTableScale = 0.85f;

// Reads a constant written as "x,y,z". Only the first three numbers are checked and used, and
// further ones are ignored.
Vec3 vectorConstant(int id) {
    const std::string text = GameConfig::getInstance()->getStr(id);
    std::vector<float> numbers;
    BsStrUtils::parseTo(text, numbers, ',');
    const auto fits = [](float axis) {
        return axis >= GameConstant::kGravityRange.least && axis <= GameConstant::kGravityRange.most;
    };
    if (numbers.size() < 3 || !std::all_of(numbers.begin(), numbers.begin() + 3, fits)) {
        GameConfig::refuse(id, fmt::format("'{}'", text),
                           fmt::format("a vector of three numbers from {} to {}", GameConstant::kGravityRange.least,
                                       GameConstant::kGravityRange.most));
    }
    return {numbers[0], numbers[1], numbers[2]};
}

constexpr char kBackdropTable[] = "关卡背景.csv";

/// One picture for each level of the cycle.
std::vector<std::string> backgroundCycle() {
    // "3x2,5x1" gives the picture of row 3 twice and that of row 5 once, so the cycle repeats
    // every three levels.
    const std::string cycle = GameConfig::getInstance()->getStr(GameConstant::kBackgrounds);
    std::vector<std::string> entries;
    BsStrUtils::parseTo(cycle, entries, ',');
    const ConfigData* table = BsConfigCache::getInstance()->getConfig(kBackdropTable);
    std::vector<std::string> pictures;
    for (const std::string& entry : entries) {
        int row = 1;
        int levels = 1;
        BsStrUtils::parseTo(entry, row, levels, 'x');
        // The cycle holds a picture a level: a count of billions would ask for more memory than there is.
        if (levels > GameConstant::kMostLevelsPerBackdrop) {
            GameConfig::refuse(GameConstant::kBackgrounds, fmt::format("'{}'", cycle),
                               fmt::format("at most {} levels of a backdrop", GameConstant::kMostLevelsPerBackdrop));
        }
        // A row that the table lacks leaves those levels without a backdrop, as a picture that is missing would.
        if (!table->existId(row)) {
            base::logWarning(
                "the constant {} of {} gives row {} of {}, which the table lacks; its levels have no "
                "backdrop",
                GameConstant::kBackgrounds, GameConfig::kFileName, row, kBackdropTable);
        }
        // A negative count adds no picture, so the cycle can end up empty; _addBackground checks
        // for that before it takes the remainder.
        pictures.insert(pictures.end(), std::max(levels, 0), table->getStr(row, "pic"));
    }
    return pictures;
}

}  // namespace

// A layer whose init fails is left to the autorelease pool, so its destructor still runs.
BsGameLayer* BsGameLayer::create(const GameCreateParams& params) {
    auto* layer = autoreleased(new BsGameLayer(params));
    return layer->init() ? layer : nullptr;
}

// Members are initialised in the order of their declaration, and later ones read earlier ones:
// getLevel needs _params, the level lookups need _userGroup, and _boardWidth needs _levelWidth and
// _bubbleRadius. With a width of 11, the divisor 11.5 gives a board exactly 640 wide, and the
// divisor 11 one of about 669.
BsGameLayer::BsGameLayer(const GameCreateParams& params)
    : _params(params),
      _userGroup(CoreFunc::getUserGroup()),
      _staggerIndex(UnlimitedLevel::getInstance()->getStaggerIndex(_userGroup, getLevel())),
      _levelWidth(UnlimitedLevel::getInstance()->getLevelWidth(_userGroup, getLevel())),
      _levelMode(UnlimitedLevel::getInstance()->getLevelMode(_userGroup, getLevel())),
      _bubbleRadius(kDesignWidth / 2 / (AbTestMgr::getInstance()->isOsmianLevel() ? 11.5f : 11)),
      _boardWidth(2 * _bubbleRadius * (_levelWidth + 0.5f)),
      _tiltAngle(GameConfig::getInstance()->getFloat(GameConstant::kTilt, GameConstant::kTiltRange)),
      _tableZ(GameConfig::getInstance()->getFloat(GameConstant::kTableZ, GameConstant::kTableZRange)),
      _worldGravity(vectorConstant(GameConstant::kWorldGravity)),
      _fruitGravity(vectorConstant(GameConstant::kFruitGravity)),
      _showBucket(AbTestMgr::getInstance()->isShowBucket()),
      _showPanda(AbTestMgr::getInstance()->isShowPanda()),
      _jumpOut(AbTestMgr::getInstance()->isJumpOut()) {}

BsGameLayer::~BsGameLayer() {
    // Pairs with _overrideActions in init, but also runs when init gave up before reaching it.
    _restoreActions();
    GlobalObjectPool::getInstance()->getPool(GlobalObjectPool::kScenePool)->forceSetAllObjectToFree();
}

bool BsGameLayer::init() {
    if (!Layer::init()) return false;
    setAnchorPoint({0.5f, 0});
    setTouchEnabled(true);

    const std::string greeting = fmt::format("进入关卡：{}, 真实关卡：{}, 用户分组：{}", getLevel(),
                                             UnlimitedLevel::getInstance()->transLevel(getLevel()), _userGroup);
    CoreFunc::bubLog(greeting);
    NativeUtils::buglyLog(greeting);

    _physicsWorld = std::make_unique<PhysicsWorld>(_worldGravity);
    // The callback holds a bare pointer to this layer, which is sound because the layer owns the
    // world.
    _physicsWorld->setCollisionCallback(std::bind_front(&BsGameLayer::_onCollision, this));

    _rootNode3D = Node::create();
    addChild(_rootNode3D);
    const Vec3 eye = Camera::getDefaultCamera()->getPosition3D();
    // On a tall screen the table steps back, or its outer columns would be cut off.
    const float tallness = std::max(1.0f, Director::getInstance()->getZEye() / kTableDistance);
    // The point lies straight ahead of the eye along the world's z axis, converted into this
    // layer's space. An eye distance of 1.2 times kTableDistance gives a tallness of 1.2; shorter
    // screens stay at 1.
    _rootNode3D->setPosition3D(BsUtils::convertToNodeSpace(this, eye - Vec3(0, 0, kTableDistance * tallness)));
    if (!AbTestMgr::getInstance()->isForExtern()) _addBackground(tallness);

    _tableNode = Node::create();
    _rootNode3D->addChild(_tableNode);
    // Scaled like the distance, so the table keeps its apparent height on a tall screen.
    _tableNode->setPositionY(GameConfig::getInstance()->getFloat(GameConstant::kTableY, GameConstant::kTableYRange) *
                             tallness);
    _tableNode->setRotation3D({_tiltAngle, 0, 0});

    BsInitializer::getInstance();
    BubbleActionRegister::getInstance()->init();
    _overrideActions();

    // Undoes the board's own width, so that boards of any number of columns cover 640 units of the
    // table, or 544 for the small-table group.
    const float scale = (_userGroup == kSmallTableGroup ? kSmallTableScale : 1) / _tableScale();
    _physicsNode = Node::create();
    _tableNode->addChild(_physicsNode);
    _physicsNode->setScale(scale);
    // Puts x = 0 of the physics node at the board's left edge and the board's middle on the
    // table's centre line: -320 at full size, -272 at the small one.
    _physicsNode->setPositionX(-_boardWidth / 2 * scale);
    if (_showBucket) _addBucketHalf("front", 0);

    // Built now, so that the win does not stutter.
    GameWinUI::getInstance();
    addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [this](CustomEvent&) { _repaintElements(); });
    return true;
}

void BsGameLayer::_addBackground(float scale) {
    const auto pictures = backgroundCycle();
    if (pictures.empty()) return;
    auto* sprite = Sprite::create(pictures[getLevel() % pictures.size()]);
    if (!sprite) return;
    // The backdrop grows by the factor by which it steps back, so it fills the same part of the
    // view.
    sprite->setScale(scale);
    _rootNode3D->addChild(sprite);
}

void BsGameLayer::onEnter() {
    Layer::onEnter();
    // The event's data must point to an int that lives until the handler returns. onExit removes
    // this listener, so each entry registers it anew.
    _shootColorListener = addCustomListener("custom_event_setShootColor", [this](CustomEvent& event) {
        _refreshMirror(*static_cast<const int*>(event.userData));
    });
}

void BsGameLayer::onExit() {
    Layer::onExit();
    EventDispatcher::getInstance()->removeListeners("CustomEvent_ghostLine");
    // Clearing the id along with the removal keeps a stale one from being removed again.
    removeCustomListener(std::exchange(_shootColorListener, 0));
    Sound::shared()->postEvent("Roll_stop", true);
    Sound::shared()->postEvent("Ball_gold_stop", true);
}

void BsGameLayer::onTouchEnded(Touch*, Event*) {
    // No controller exists until the start sequence builds it. At speed 4, an opening with 2 s
    // left ends in 0.5 s.
    if (_boardController) _boardController->setSpeed(kTapSpeed);
}

// Each call gets its own host, so sequences run side by side without stopping one another. The
// final RemoveSelf takes the host away, and an empty list just removes it.
void BsGameLayer::_runSequence(ActionList actions) {
    actions.push_back(RemoveSelf::create());
    auto* host = Node::create();
    addChild(host);
    host->runAction(Sequence::create(actions));
}

void BsGameLayer::_refreshMirror(int color) {
    // Colours count from 1, so anything lower is not a colour to mirror.
    if (color < 1 || !_board) return;
    const BSE_Custom_Data mirror{"mirror", {{"color", color}}};
    for (const BsBubbleObj* bubble : _board->getAttachedBubbles()) {
        if (bubble->isExistsElementByTid(BsKind::kMirror)) {
            // One event goes to each bubble, however many mirrors it holds, stamped with the
            // board's present time.
            _board->pushEvent({bubble->getID(), _board->getTime(), mirror});
        }
    }
}

int BsGameLayer::getSumOfTarget() const {
    // Before the checker exists this gives 0, which then does not mean that the level is won.
    return _checker ? _checker->getSumOfTarget() : 0;
}

Vec2 BsGameLayer::getShootWorldPosForUI() const {
    // Needs the board layer and the shooter layer, so call it only after the start sequence has
    // built both.
    return _shooterLayer->worldPosToScreenPos(BsUtils::convertToWorldSpace(_boardLayer, Vec3(_shootOrigin, 0)));
}

Vec2 BsGameLayer::gridToScreen(const Vec2& grid) const {
    return _boardLayer->gridToScreen(grid);
}

Ray BsGameLayer::getTouchRay(const Camera* camera, const Vec2& point) {
    return camera->rayThrough(point);
}

Vec3 BsGameLayer::convetWorldPosToPhysicsNode(const Vec2& point) const {
    const Mat4 toWorld = _physicsNode->getNodeToWorldTransform();
    const Vec3 origin = transformPoint(toWorld, Vec3(0));
    // The plane takes its point and normal from the node's transform, so it follows the table's
    // tilt. A ray that misses it falls back to the node's origin, which converts to (0, 0, 0).
    const Plane table = Plane::through(origin, transformDirection(toWorld, {0, 0, 1}));
    const Vec3 hit = getTouchRay(Camera::getDefaultCamera(), point).intersect(table).value_or(origin);
    return BsUtils::convertToNodeSpace(_physicsNode, hit);
}

void BsGameLayer::addToTop(Node* node) {
    addChild(node, kTopZOrder);
}

void BsGameLayer::setQuickPlay(bool on) {
    // Stored in the player data as well, since there may be no checker yet to take it.
    MPlayerData::getInstance()->setIsQuickPlay(on);
    if (_checker) _checker->setQuickPlay(on);
}

void BsGameLayer::test(float tilt) {
    // Replaces the rotation set in init and leaves _tiltAngle as it was.
    _tableNode->setRotation3D({tilt, 0, 0});
}

void BsGameLayer::_repaintElements() {
    // The two guards are separate because the layer and the board are tested on their own: a
    // missing board must not keep thrown bubbles from being repainted.
    if (_boardLayer) _boardLayer->repaintThrownBubbles();
    if (!_board) return;
    for (const BsBubbleObj* bubble : _board->getBubbles()) {
        for (const BsElementObj* element : bubble->getElements()) {
            // An element may have no view, and then there is nothing to repaint.
            if (BsElementAnimationInterface* view = element->getAnimation()) view->onSkinsChanged();
        }
    }
}
