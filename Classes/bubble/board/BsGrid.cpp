/*
 * Walks the hexagonal rings round a cell and collects the coordinates, packed indices or bubbles
 * of the cells. One template does the walking and the public functions give it different visitors,
 * so their lists share one order.
 */
#include "bubble/board/BsGrid.h"

#include "bubble/board/BsBoard.h"

using engine::Vec2;

namespace {

template <class Visit>
void walkRing(const Vec2& center, int ring, Visit visit) {
    // Each step comes before its visit, so the starting corner is visited last: ring 1 round (0,
    // 0) starts at (0, 1), visits (1, 0) first and ends on (0, 1). Ring 0 visits nothing.
    Vec2 cell = center + static_cast<float>(ring) * Grid_RightTop;
    for (const Vec2& direction : BsGrid::kDirections) {
        for (int i = 0; i < ring; ++i) visit(cell += direction);
    }
}

}  // namespace

void BsGrid::getAroundGrids(const Vec2& center, int ring, std::vector<int>& indices) {
    walkRing(center, ring, [&](const Vec2& cell) { indices.push_back(gridToIndex(cell)); });
}

void BsGrid::getAroundGrids(const Vec2& center, int ring, std::vector<Vec2>& grids) {
    walkRing(center, ring, [&](const Vec2& cell) { grids.push_back(cell); });
}

void BsGrid::getAroundBubblesSpecific(const BsBoard* board, const Vec2& center, int ring, std::vector<int>& ids) {
    if (board) walkRing(center, ring, [&](const Vec2& cell) { board->findBubbles(gridToIndex(cell), ids); });
}

std::vector<int> BsGrid::getAroundBubblesSpecific(const BsBoard* board, const Vec2& center, int ring) {
    std::vector<int> ids;
    getAroundBubblesSpecific(board, center, ring, ids);
    return ids;
}

void BsGrid::getAroundBubbles(const BsBoard* board, const Vec2& center, int rings, std::vector<std::vector<int>>& ids) {
    // A ring without bubbles still adds an empty list, which keeps position and ring in step; a
    // null board adds none.
    for (int ring = 1; board && ring <= rings; ++ring) ids.push_back(getAroundBubblesSpecific(board, center, ring));
}
