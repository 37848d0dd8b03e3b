/*
 * Scrolls a node vertically to the height that the board's row count calls for. The constructor
 * parks the node at an offset from that height, openingshot brings it in, and moveToRightPlace
 * corrects it later. Each works out the rest height afresh, so the board must be up to date before
 * the call.
 */
#include "bubble/level/BsBoardLayerController.h"

#include "base/Numbers.h"
#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/BsBoard.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr float kPointsPerSecond = 600;
constexpr float kShortestMove = 0.4f;
/// Lets the burst be seen before the board comes down over it.
constexpr float kWaitBeforeDescent = 0.8f;
constexpr float kInPlace = 0.01f;
constexpr int kOpeningTag = 11;

}  // namespace

BsBoardLayerController* BsBoardLayerController::create(BsBoardLayer* boardLayer, Node* movedNode) {
    return autoreleased(new BsBoardLayerController(boardLayer, movedNode));
}

BsBoardLayerController::BsBoardLayerController(BsBoardLayer* boardLayer, Node* movedNode)
    : _boardLayer(boardLayer),
      _minBoardY(base::truncate(boardLayer->getShootPosY() + boardLayer->getEmptyHeight())),
      _movedNode(movedNode) {
    _movedNode->setPosition(
        0, getBoardPositionY() +
               GameConfig::getInstance()->getFloat(GameConstant::kOpeningOffset, GameConstant::kOpeningOffsetRange));
}

float BsBoardLayerController::getBoardPositionY() const {
    const BsBoardLayout* layout = _boardLayer->getLayout();
    // A row count of -1 or less counts as no rows, so the height never comes from a negative
    // number of rows.
    const int rows = std::max(0, 1 + _boardLayer->getBoard()->getRowCount());
    const float y = _boardLayer->getShootPosY() + _boardLayer->getEmptyHeight() + layout->getRowHeight(rows) +
                    layout->getBubbleRadius();
    return std::max(y, static_cast<float>(_minBoardY));
}

float BsBoardLayerController::moveToRightPlace() {
    const float restY = getBoardPositionY();
    const float excess = _movedNode->getPositionY() - restY;
    // Returns before stopAllActions, so a scroll that is already running goes on.
    if (std::abs(excess) < kInPlace) return 0;

    // Moves under 240 units take the shortest time: 120 units would need 0.2 s and get 0.4 s,
    // while 480 units take 0.8 s.
    const float duration = std::max(std::abs(excess) / kPointsPerSecond, kShortestMove);
    ActionList steps;
    if (excess > 0) steps.push_back(DelayTime::create(kWaitBeforeDescent));
    steps.push_back(EaseQuadraticInOut::create(MoveTo::create(duration, Vec2(0, restY))));
    _movedNode->stopAllActions();
    _movedNode->runAction(Sequence::create(steps));
    return duration;
}

float BsBoardLayerController::openingshot(const std::function<void()>& done, bool immediately) {
    const Vec2 rest(_movedNode->getPositionX(), getBoardPositionY());
    _movedNode->stopAllActions();
    if (immediately) {
        _movedNode->setPosition(rest);
        if (done) done();
        return 0;
    }
    const float duration = std::abs(rest.y - _movedNode->getPositionY()) / kPointsPerSecond;
    // Speed wraps the whole sequence so that setSpeed can hasten it through the tag. The returned
    // duration holds for speed 1 only, and a scroll stopped midway never calls `done`.
    auto* scroll = Speed::create(Sequence::create(MoveTo::create(duration, rest), CallFunc::create(done)), 1);
    scroll->setTag(kOpeningTag);
    _movedNode->runAction(scroll);
    return duration;
}

void BsBoardLayerController::setSpeed(int speed) {
    if (auto* scroll = dynamic_cast<Speed*>(_movedNode->getActionByTag(kOpeningTag))) scroll->setSpeed(speed);
}
