/*
 * Gives projectiles their board access, a default aim that stops before the blocking bubble, and
 * the conversion from a cell to a position.
 */
#include "bubble/shooter/ShootBubble.h"

#include "bubble/board/BsBoardLayout.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/shooter/BsShooterCalculator.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"

using namespace engine;

// `boardLayer` must not be null, as its board is read here.
ShootBubble::ShootBubble(BsBoardLayer* boardLayer, BsShooterCalculator* calculator)
    : _boardLayer(boardLayer), _board(boardLayer->getBoard()), _calculator(calculator) {}

int ShootBubble::getDestMode() const {
    return BsShooterCalculator::kBeforeBubble;
}

// Holds for the current parent only, so convert again after moving to another.
Vec2 ShootBubble::_gridToParent(const Vec2& grid) const {
    const Vec3 cell(_boardLayer->getLayout()->gridToBoard(grid), 0);
    return BsUtils::convertToNodeSpace(getParent(),
                                       BsUtils::convertToWorldSpace(_boardLayer->getTransformLayer(), cell));
}
