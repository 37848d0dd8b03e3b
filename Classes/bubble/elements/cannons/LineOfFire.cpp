/*
 * Walks from a cell in equal steps until it leaves the board, and collects the bubbles it meets,
 * nearest first.
 */
#include "bubble/elements/cannons/LineOfFire.h"

#include "bubble/board/BsBoard.h"

using engine::Vec2;

std::vector<LineTarget> findLineOfFire(const BsBoard& board, const Vec2& from, const Vec2& step) {
    const BsBoardLayout& layout = *board.getLayout();
    // A step straight down keeps its column, so the lowest row has to end the line too.
    const float lowestRow = std::min(from.y, board.getLeftBottomGrid().y);
    const auto isOnBoard = [&](const Vec2& cell) {
        const int column = static_cast<int>(layout.axialToOffset(cell).x);
        return column >= 0 && column <= layout.getColumnCount() && cell.y >= lowestRow &&
               board.isWithinMaxVisibleRow(cell);
    };

    std::vector<LineTarget> targets;
    // A zero step would stay on one cell and the loop below might never end.
    if (step == Vec2(0)) return targets;
    int passed = 0;
    // Empty cells raise the count too: a bubble in the third cell gets 2, whether or not the first
    // two are filled.
    for (Vec2 cell = from + step; isOnBoard(cell); cell += step, ++passed) {
        if (const BsBubbleObj* target = board.findBubble(cell)) targets.push_back({target->getID(), passed});
    }
    return targets;
}
