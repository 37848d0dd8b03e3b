/*
 * Turns touches into an aim on the board, shows it with a line, a hint and highlights, and fires
 * the front projectile on release. A touch move only stores a point, which `update` applies once a
 * frame. `_aim` does the tracing and leaves its result in shared members: the lines, the crossed
 * cells, the landing cell and the hint state. `_fire` reads these, so it may only follow a valid
 * aim, with nothing tracing in between that would overwrite them. Gestures are also passed to the
 * screen record, if there is one.
 */
#include "bubble/shooter/ShooterLayer.h"

#include <algorithm>

#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsUtils.h"
#include "bubble/board/view/BsAimFollower.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/physics/TableTilt.h"
#include "bubble/level/record/ScreenRecord.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble/level/widgets/MGameTopBar.h"
#include "bubble/shooter/AimLine.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "bubble/shooter/MShooterUI.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

using namespace engine;

namespace {

constexpr float kBottomWall = -100;
/// A finger that has moved no further keeps its aim.
constexpr float kStillDistance = 0.1f;
constexpr uint8_t kScannedOpacity = 128;
/// By `AimHintState`.
constexpr const char* kHintTimelines[] = {nullptr, "可发射提示_常态", "警告_循环", "不可发射提示_循环"};

}  // namespace

ShooterLayer* ShooterLayer::create(const CreateParams& params) {
    auto* layer = autoreleased(new ShooterLayer(params));
    // A layer that fails to initialise is already in the autorelease pool, so it needs no delete
    // here.
    return layer->init() ? layer : nullptr;
}

ShooterLayer::ShooterLayer(const CreateParams& params)
    : _params(params), _board(params.boardLayer->getBoard()), _processor(_board, params.canFireHighlight) {}

bool ShooterLayer::init() {
    _aimLine = AimLine::create();
    _hint = QCoreLayer::requireLayer("关卡内_瞄准提示_禁止");
    if (!Layer::init() || !_aimLine || !_hint) return false;
    setContentSize(Director::getInstance()->getWinSize() * 2);
    addChild(_aimLine);
    addChild(_hint);
    _hint->setVisible(false);
    faceCamera(_hint);
    // Touches go on to the nodes below this layer as well.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void ShooterLayer::setTouchEnable(bool enabled) {
    _touchEnabled = enabled;
    // Also ends the display of an aim in progress. The finger may still be down, but its moves
    // then change nothing.
    if (!enabled) _aimCancel();
}

Vec2 ShooterLayer::getLauncherPosition() const {
    return {_params.boardWidth / 2, _params.boardLayer->getShootPosY()};
}

std::optional<Vec2> ShooterLayer::getAimedGrid() const {
    // Both conditions are needed: `_aimCancel` hides the hint but leaves `_lastAimValid` as it
    // was.
    return _lastAimValid && _hint->isVisible() ? std::optional(_reachGrid) : std::nullopt;
}

// Leaves the aim members alone, but runs the same calculator, so its lines and crossed cells must
// be fetched before this call, as `_aim` does.
std::optional<Vec2> ShooterLayer::predictLanding(const ShootBubble& projectile, const Vec2& point) {
    Vec2 landing;
    bool reachable = false;
    const bool lands = _isWithinAimAngle(point) && _trace(projectile, point, landing, reachable) && reachable;
    return lands ? std::optional(landing) : std::nullopt;
}

void ShooterLayer::findIntersectGrid(const Vec2& a, const Vec2& b, std::vector<Vec2>& grids) const {
    _params.calculator->findIntersectGrid(a, b, grids);
}

void ShooterLayer::invokeTouchMove(const Vec2& screenPos) {
    _lastAimValid = _aim(_touchPosToLocalPos(screenPos));
}

void ShooterLayer::invokeTouchEnd(const Vec2& screenPos) {
    unscheduleUpdate();
    _aimEnd(_touchPosToLocalPos(screenPos));
}

void ShooterLayer::beginAimAt(const Vec2& point) {
    // Set to the same point, so that `update` does nothing until the finger moves.
    _currentAimPos = _pendingAimPos = point;
    _record(&ScreenRecord::recordTouchBegan, point);
    scheduleUpdate();
    _aimStart(point);
}

void ShooterLayer::moveAimTo(const Vec2& point) {
    _currentAimPos = _pendingAimPos = point;
    _aimMoving(point);
    _record(&ScreenRecord::recordTouchMove, point);
}

void ShooterLayer::endAimAt(const Vec2& point) {
    _record(&ScreenRecord::recordTouchEnd, point);
    unscheduleUpdate();
    // Ends at the last point applied, not at `point`, which is only recorded. A jump of the finger
    // as it lifts therefore does not change the shot.
    _aimEnd(_currentAimPos);
}

bool ShooterLayer::onTouchBegan(Touch* touch, Event*) {
    beginAimAt(_touchPosToLocalPos(touch->getLocation()));
    return true;
}

void ShooterLayer::onTouchMoved(Touch* touch, Event*) {
    // Several moves within a frame cost a single trace, as the latest one replaces the others.
    _pendingAimPos = _touchPosToLocalPos(touch->getLocation());
}

void ShooterLayer::onTouchEnded(Touch* touch, Event*) {
    endAimAt(_touchPosToLocalPos(touch->getLocation()));
}

void ShooterLayer::onTouchCancelled(Touch*, Event*) {
    unscheduleUpdate();
    _aimCancel();
}

void ShooterLayer::update(float) {
    if (glm::distance(_currentAimPos, _pendingAimPos) > kStillDistance) moveAimTo(_pendingAimPos);
}

void ShooterLayer::_aimStart(const Vec2& position) {
    // `_undoSlip` must compare aims of this gesture only.
    _aimRecords.clear();
    _aimAndRemember(position);
    if (_params.topBar) _params.topBar->fadeOut();
    if (_params.onAimStart) _params.onAimStart();
}

void ShooterLayer::_aimMoving(const Vec2& position) {
    if (!_touchEnabled) return;
    _aimAndRemember(position);
    // The new aim has already given the cells crossed before their full opacity back, so only
    // those crossed now are dimmed.
    _handleScanningAirBubble(true);
    _handleCanonAnimation(BsGrid::getAroundBubblesSpecific(_board, _reachGrid, 1));
}

void ShooterLayer::_aimEnd(const Vec2& position) {
    // Called even while touch is disabled, as `onAimStart` is, so that the two stay paired.
    if (_params.onAimEnd) _params.onAimEnd();
    if (!_touchEnabled) return;
    // Plain `_aim`, not `_aimAndRemember`: the release must not join the records that `_undoSlip`
    // holds it against.
    _lastAimValid = _aim(position);
    _undoSlip();
    // Clears only what is shown. The lines and the landing cell stay for `_fire`.
    _aimCancel();
    if (_lastAimValid) _fire();
}

void ShooterLayer::_aimCancel() {
    if (_params.topBar) _params.topBar->fadeIn();
    _handleScanningAirBubble(false);
    _aimLine->setVisible(false);
    _hint->setVisible(false);
    for (auto* highlight : {_params.canFireHighlight, _params.cannotFireHighlight, _params.brightHighlight})
        highlight->highlightClean();
}

void ShooterLayer::_aimAndRemember(const Vec2& position) {
    _lastAimValid = _aim(position);
    // An aim under a warning is valid but not remembered, so a slip is never undone towards one.
    if (_lastAimValid && _hintState == AimHintCanFire) _aimRecords.push_back({_reachGrid, position});
}

bool ShooterLayer::_aim(const Vec2& position) {
    // Has to come before `_crossedGrids` is cleared, as that list tells which bubbles are still
    // dimmed.
    _handleScanningAirBubble(false);
    _aimLines.clear();
    _crossedGrids.clear();
    ShootBubble* projectile = _projectile();
    if (!_touchEnabled || !projectile) return false;

    BsShooterCalculator* calculator = _params.calculator;
    bool found = false;
    bool reachable = false;
    // Outside the angle nothing is traced: `_reachGrid` keeps its old value, and `found` tells
    // that it does not count.
    if (_isWithinAimAngle(position)) {
        found = _trace(*projectile, position, _reachGrid, reachable);
        // The calculator keeps the results of its last trace, so these are read straight after it.
        _reachGridIndex = calculator->getReachGridIndex();
        calculator->getLines(_aimLines);
        calculator->getCrossedGrids(_crossedGrids);
        _aimLine->setLinePosition(_aimLines, projectile->getAimLineStyle());
    }
    _aimLine->setVisible(found);
    if (found) _hint->setPosition(calculator->_board2local(_board->getLayout()->gridToBoard(_reachGrid)));
    // Cleaned before the projectile is asked, which may then set highlights of its own.
    _params.canFireHighlight->highlightClean();

    AimHintState hint = AimHintNone;
    // Called for a failed aim too, so that the projectile can take its highlights back.
    projectile->onDragAimLine(found, _aimLines, _reachGrid, _reachGridIndex, hint);
    // Overrules whatever the projectile said, also when the angle was too wide, as `reachable` is
    // then still false.
    if (!reachable) hint = AimHintCannotFire;
    _showHint(hint, projectile->getAimLineStyle(), found);
    if (found && hint == AimHintCanFire) _processor.displayRangeOfElement(_reachGrid);
    // A release under a warning fires, so a warned aim counts as valid too: were only a plain can-fire valid, no
    // warned shot could ever leave.
    return found && (hint == AimHintCanFire || hint == AimHintWarning);
}

bool ShooterLayer::_isWithinAimAngle(const Vec2& position) const {
    // The absolute value makes the limit the same on both sides.
    return std::abs(BsMathUtils::dir2rotation(position - getLauncherPosition())) <= kMaxAimAngle;
}

bool ShooterLayer::_trace(const ShootBubble& projectile, const Vec2& position, Vec2& landing, bool& reachable) {
    BsShooterCalculator* calculator = _params.calculator;
    // Worked out for each trace, as the upper edge comes from converting the board's origin into
    // this layer's coordinates.
    calculator->setRect({0, kBottomWall}, {_params.boardWidth, calculator->_board2local({0, 0}).y});
    return calculator->aim(projectile.getDestMode(), getLauncherPosition(), position, landing, reachable,
                           projectile.getMaxAimLineCount(), projectile.isStopAtTopline());
}

void ShooterLayer::_showHint(AimHintState state, int style, bool found) {
    // `_aim` runs again with every movement, so the timeline starts only when the state changes,
    // or it would never get past its beginning. `AimHintNone` has no timeline and must not get to
    // `playAnim`.
    if (std::exchange(_hintState, state) != state && state != AimHintNone) _hint->playAnim(kHintTimelines[state]);
    _hint->setVisible(found && state != AimHintNone);
    // The icon is looked up only when the style changes; style 3 takes "通用_图标_瞄准3.png".
    if (std::exchange(_lastAimLineStyle, style) == style) return;
    if (auto* icon = _hint->getOutletByName<Sprite>("sp_icon")) {
        icon->setSpriteFrame(
            SpriteFrameCache::getInstance()->findSpriteFrame("通用_图标_瞄准" + std::to_string(style) + ".png"));
    }
}

// Goes back to the steady aim when the release has slipped off it to a worse cell. The aim is
// steady if the last two records share a cell. With a chain of 4 there and of 1 at the release,
// the shot goes to the steady cell; with equal chains the release stands.
void ShooterLayer::_undoSlip() {
    if (_aimRecords.size() < 2) return;
    const AimRecord steady = _aimRecords.back();
    if (steady.grid != _aimRecords[_aimRecords.size() - 2].grid || steady.grid == _reachGrid) return;

    const auto chainSize = [this](const Vec2& grid) {
        std::vector<int> chain;
        BsUtils::getChainBubbleList(_board, grid, _params.shooterUI->getShootBubColor(), chain);
        return chain.size();
    };
    // Aims again instead of just swapping the cell, because `_fire` needs the lines and the index
    // that belong to it.
    if (chainSize(steady.grid) > chainSize(_reachGrid)) _lastAimValid = _aim(steady.position);
}

void ShooterLayer::_fire() {
    MShooterUI* queue = _params.shooterUI;
    // The reference keeps the projectile alive while it has no parent and has left the queue. It
    // must be fetched before the pop, after which the next one is in front.
    const RefPtr<ShootBubble> projectile = _projectile();
    // Taken out here, so that its timelines go on.
    projectile->removeFromParentAndCleanup(false);
    queue->isPropActive() ? queue->propBubbleRemove() : queue->commonBubblePop();

    // Either way it has a parent again before `fire` is called. In this layer it starts from the
    // launcher; otherwise it keeps its position in the queue's node.
    if (projectile->isInShootLayer()) {
        addChild(projectile);
        projectile->setPosition(getLauncherPosition());
    } else {
        queue->addChild(projectile);
    }
    if (projectile->costStep()) ++_useStepCount;
    if (projectile->getTid() != ShootBubble::kNormal)
        GTCustomIntMgr::getInstance()->alter(GTCustomIntMgr::kSpecialShots, 1, true);
    projectile->fire(_aimLines, _reachGrid, _reachGridIndex);
    if (_params.onFired) _params.onFired(projectile, _reachGrid);
}

ShootBubble* ShooterLayer::_projectile() const {
    const MShooterUI* queue = _params.shooterUI;
    // An active prop goes before the common bubble, in aiming as in firing.
    return queue->isPropActive() ? queue->propBubbleGet() : queue->commonBubbleTop();
}

void ShooterLayer::_record(void (ScreenRecord::*step)(const Vec2&), const Vec2& point) const {
    // Stored relative to the launcher's height: with the launcher at 300, a point at 800 is
    // recorded as 500.
    if (_params.screenRecord) (_params.screenRecord->*step)(point - Vec2(0, getLauncherPosition().y));
}

Vec2 ShooterLayer::worldPosToScreenPos(const Vec3& point) const {
    return Camera::getDefaultCamera()->projectGL(point);
}

Vec2 ShooterLayer::worldPosToBoardPos(const Vec2& position) const {
    // Flips y, since touch positions count down from the top: in a window 1000 high, 200 becomes
    // 800.
    return _touchPosToLocalPos({position.x, Director::getInstance()->getWinSize().height - position.y});
}

Vec2 ShooterLayer::_touchPosToLocalPos(const Vec2& screenPos) const {
    const Ray sight = Camera::getDefaultCamera()->rayThrough(screenPos);
    const Mat4 toLocal = getWorldToNodeTransform();
    // The origin is transformed as a point and the direction as a direction, which must not pick
    // up the layer's translation.
    const Ray local{transformPoint(toLocal, sight.origin), transformDirection(toLocal, sight.direction)};
    // A line of sight that misses the plane gives the layer's origin.
    return local.intersect(Plane()).value_or(Vec3(0));
}

void ShooterLayer::_handleScanningAirBubble(bool scanning) const {
    for (const Vec2& grid : _crossedGrids) {
        const BsBubbleObj* bubble = _board->findBubble(grid);
        if (!bubble) continue;
        for (const BsElementObj* element : bubble->getElements()) {
            if (element->getTid() != BsKind::kAir) continue;
            // Restoring sets full opacity, whatever the view had before it was dimmed.
            if (auto* view = dynamic_cast<Node*>(element->getAnimation()))
                view->setOpacity(scanning ? kScannedOpacity : 255);
        }
    }
}

// Turns the followers around the landing cell towards it, or back to rest if the aim is not valid.
// Those that were around the previous cell but are not around this one go back to rest too.
void ShooterLayer::_handleCanonAnimation(std::vector<int> ids) {
    const auto turn = [this](int id, bool towardsAim) {
        const BsBubbleObj* bubble = _board->getBubble(id);
        // An id remembered from an earlier aim may no longer have a bubble.
        if (!bubble) return;
        for (const BsElementObj* element : bubble->getElements()) {
            if (auto* view = dynamic_cast<BsAimFollower*>(element->getAnimation()))
                towardsAim ? view->handleAim(_reachGrid) : view->resetDirection();
        }
    };
    for (const int id : ids) turn(id, _lastAimValid);
    for (const int id : _bubblesAroundAim) {
        if (std::ranges::find(ids, id) == ids.end()) turn(id, false);
    }
    // Last, as the loop above still compares the old list with the new one.
    _bubblesAroundAim = std::move(ids);
}
