/*
 * Lists the cells of the landing row and queues a burst for each bubble found in them, later the
 * further it lies from the hit.
 */
#include "bubble/shooter/ShootBubble_Flash.h"

#include "bubble/board/BsBoard.h"
#include "bubble/board/BsBoardLayout.h"
#include "bubble/shooter/BsShooterCalculator.h"

using engine::Vec2;

namespace {

constexpr int kColumns = 11;
/// When the strike arrives, by columns from the hit.
constexpr float kDelayFrames[] = {0, 4, 7, 8, 9, 9, 9, 10, 10, 10, 10, 11};
constexpr float kFramesPerSecond = 30;

}  // namespace

int ShootBubble_Flash::getDestMode() const {
    return BsShooterCalculator::kOnBubble;
}

// Empty cells are listed too; _makeBigBomb skips them.
std::vector<Vec2> ShootBubble_Flash::_range(const Vec2& landing) const {
    std::vector<Vec2> cells;
    for (int column = 0; column < kColumns; ++column)
        cells.push_back(_board->getLayout()->offsetToAxial({column, landing.y}));
    return cells;
}

void ShootBubble_Flash::_makeBigBomb(const Vec2& landing, float delay) const {
    for (const Vec2& cell : _range(landing)) {
        // Within a row, axial x differs by the number of columns. Three columns away gives 8
        // frames, or about 0.27 s after the delay. The cap keeps the index inside the table.
        const size_t distance =
            std::min(static_cast<size_t>(std::abs(cell.x - landing.x)), std::size(kDelayFrames) - 1);
        if (const BsBubbleObj* bubble = _board->findBubble(cell))
            _explode(bubble->getID(), delay + kDelayFrames[distance] / kFramesPerSecond);
    }
}
