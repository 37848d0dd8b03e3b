/*
 * One cell list serves both the highlight and the bursts, so what is shown while aiming is what
 * gets hit.
 */
#include "bubble/shooter/ShootBubble_Bomb.h"

#include "bubble/board/BsBoard.h"

using engine::Vec2;

namespace {

constexpr int kRings = 2;

}  // namespace

std::vector<Vec2> ShootBubble_Bomb::_range(const Vec2& landing) const {
    std::vector<Vec2> cells;
    // Ring numbers start at 1, and each call adds to the same list.
    for (int ring = 1; ring <= kRings; ++ring) BsGrid::getAroundGrids(landing, ring, cells);
    return cells;
}

void ShootBubble_Bomb::_makeBigBomb(const Vec2& landing, float delay) const {
    std::vector<int> ids;
    for (const Vec2& cell : _range(landing)) _board->findBubbles(BsGrid::gridToIndex(cell), ids);
    // All share one delay.
    for (const int id : ids) _explode(id, delay, BSE_Explode_Data().serialize());
}
