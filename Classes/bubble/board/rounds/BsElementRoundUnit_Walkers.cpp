/*
 * Plans the walkers' moves for a round and sends each walker its whole path in one event. Walkers
 * are collected from the bottom band, then advanced together in passes on local copies until a
 * pass moves none. Their order in the list, from the top row down, settles who gets a contested
 * cell.
 */
#include "bubble/board/BsBoard.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/rounds/BsElementRoundUnit.h"
#include "bubble/board/rounds/BsWalkerCompass.h"

using engine::Vec2;
using Direction = BsWalkerCompass::Direction;

namespace {

constexpr size_t kMovesPerRound = 2;

struct Walker {
    int bubbleId;
    Direction heading;
    int grid;
    BsValueArray path{};
};

/// The heading after bouncing off whatever lies one step ahead: a wall, the ceiling or both.
Direction bounce(const BsBoardLayout& layout, const Walker& walker) {
    const Vec2 ahead = BsGrid::indexToGrid(walker.grid) + BsWalkerCompass::directionToOffset(walker.heading);
    const int column = static_cast<int>(layout.axialToOffset(ahead).x);
    const bool pastLeft = column < 0;
    const bool pastRight = column >= layout.getGridCountByRow(static_cast<int>(ahead.y));
    // Row 0 is the top, so a step to row 1 leaves the board. A LeftTop walker there falls through
    // to the downward case and turns to LeftBottom, or to RightBottom if the left wall blocks it
    // too.
    const bool underCeiling = ahead.y < 1;

    using enum Direction;
    switch (walker.heading) {
        case Left: return pastLeft ? Right : Left;
        case Right: return pastRight ? Left : Right;
        case LeftTop:
            if (underCeiling) return pastLeft ? RightTop : LeftTop;
            [[fallthrough]];
        case LeftBottom: return pastLeft ? RightBottom : LeftBottom;
        case RightTop:
            if (underCeiling) return pastRight ? LeftTop : RightTop;
            [[fallthrough]];
        case RightBottom: return pastRight ? LeftBottom : RightBottom;
    }
    return walker.heading;
}

/// Moves, by one cell, each walker whose way was free when the pass began; of two that want one cell the earlier gets
/// it. False when none moved.
bool planPass(const BsBoardLayout& layout, std::vector<Walker>& walkers, int pass) {
    std::set<int> taken;
    // Cells left during the pass stay in the set, so a follower must wait. If A walks right with B
    // directly behind it, A moves in passes 0 and 1, B in passes 1 and 2.
    for (const Walker& walker : walkers) taken.insert(walker.grid);
    bool moved = false;
    for (Walker& walker : walkers) {
        if (walker.path.size() >= kMovesPerRound) continue;
        const Direction heading = bounce(layout, walker);
        const int target = BsGrid::step(walker.grid, BsWalkerCompass::directionToOffset(heading));
        if (!taken.insert(target).second) continue;
        walker.grid = target;
        // Stored just on a move, so a blocked walker keeps its old heading and works out the
        // bounce again in the next pass.
        walker.heading = heading;
        walker.path.emplace_back(
            BsValueMap{{"next_grid", target}, {"next_dir", static_cast<int>(heading)}, {"time", pass}});
        moved = true;
    }
    return moved;
}

}  // namespace

int BsElementRoundUnit::_processTunTunFlower(float duration) {
    std::vector<Walker> walkers;
    std::set<int> found;
    for (int grid : _getBottomBand()) {
        if (!_cellHolds(grid, BsKind::kWalker) || _cellHolds(grid, BsKind::kRock)) continue;
        const BsElementObj* flower = _board->findBubble(grid)->getElementByTid(BsKind::kWalker);
        // A walker found in several cells is taken once, at the first cell met.
        if (!found.insert(flower->getInstanceID()).second) continue;
        const std::string heading = flower->getAttribute(BsAttr::kDirection).asString();
        walkers.push_back({flower->getBubble(), BsWalkerCompass::parseToDirection(heading), grid});
    }

    // Each walker moves at most twice, so the passes must come to an end.
    for (int pass = 0; planPass(*_board->getLayout(), walkers, pass);) ++pass;

    for (const Walker& walker : walkers) {
        // A walker that could not move still gets its event, with an empty path.
        _pushRound(walker.bubbleId, {duration, {BsKind::kWalker}, {{"walk-path", walker.path}}});
    }
    return static_cast<int>(walkers.size());
}
