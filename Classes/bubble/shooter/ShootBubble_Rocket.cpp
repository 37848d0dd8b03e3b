#include "bubble/shooter/ShootBubble_Rocket.h"

#include <algorithm>

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/level/widgets/GamePowerSelectHighlight.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr int kRotatorZ = 100;
constexpr float kTurnRate = 8;
/// The most of the way to its aim that the rocket turns in one frame: all of it. A frame longer than 1/8 s would
/// otherwise turn it past its aim, and each such frame further past, until it spun away from the aim for good.
constexpr float kWholeTurn = 1;
constexpr float kBandLength = 1000;
/// By how much each edge of the band lies within a bubble's radius.
constexpr float kBandInset = 4;
constexpr float kFlightLength = 1500;
constexpr float kFlightTime = 0.5f;
constexpr float kBurstDelay = 0.1f;
/// Lets the trail die away.
constexpr float kLingerTime = 5;

}  // namespace

ShootBubble_Rocket::ShootBubble_Rocket(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                       GamePowerSelectHighlight* highlight)
    : ShootBubble_Booster(boardLayer, calculator, highlight), _rotator(Node::create()) {
    _playArmSound();
    addChild(_rotator, kRotatorZ);
    _sceneLayer = _addScene(_rotator, "道具_火箭", kReadyTimeline);
    scheduleUpdate();
}

int ShootBubble_Rocket::getDestMode() const {
    return BsShooterCalculator::kOnBubble;
}

void ShootBubble_Rocket::update(float dt) {
    _rotator->setRotation(std::lerp(_rotator->getRotation(), _targetRotation, std::min(kTurnRate * dt, kWholeTurn)));
}

void ShootBubble_Rocket::onDragAimLine(bool found, const Path& path, const Vec2&, int, AimHintState& hint) {
    hint = AimHintCanFire;
    _highlight->highlightClean();
    _targetRotation = found ? BsMathUtils::dir2rotation(path.front().b - path.front().a) : 0;
    if (found) _highlight->highlightSet(_findGrids(path.front().a, path.front().b));
}

void ShootBubble_Rocket::fire(const Path& path, const Vec2&, int) {
    const auto [start, end] = path.front();
    Node* trail = Node::create();
    trail->setRotation(BsMathUtils::dir2rotation(end - start));
    addChild(trail);
    _addScene(trail, "道具_火箭_拖尾粒子");

    setPosition(start);
    stopAllActions();
    runAction(Sequence::create(MoveTo::create(kFlightTime, start + glm::normalize(end - start) * kFlightLength),
                               ScaleTo::create(kGrowTime, 1), DelayTime::create(kLingerTime), RemoveSelf::create()));
    for (const int grid : _findGrids(start, end))
        _explode(_board->findBubble(grid)->getID(), kBurstDelay, BSE_Explode_Data().serialize());
    _holdRound(kFlightTime);
}

std::vector<int> ShootBubble_Rocket::_findGrids(const Vec2& a, const Vec2& b) const {
    const Vec2 along = glm::normalize(b - a);
    const Vec2 left = Vec2(-along.y, along.x) * (_board->getLayout()->getBubbleRadius() - kBandInset);
    std::vector<Vec2> crossed;
    for (const Vec2& from : {a, a + left, a - left})
        _calculator->findIntersectGrid(from, from + along * kBandLength, crossed);

    std::vector<int> grids;
    for (const Vec2& cell : crossed) {
        const int grid = BsGrid::gridToIndex(cell);
        if (_board->findBubble(grid) && std::ranges::find(grids, grid) == grids.end()) grids.push_back(grid);
    }
    return grids;
}
