/*
 * Maps a landing cell to a list of cells, with or without showing it. The display method is the
 * query plus one call to the highlight, so both agree on the range.
 */
#pragma once

#include <vector>

#include "engine/core/Math.h"

class BsBoard;
class GamePowerSelectHighlight;

/// Previews what the special bubbles beside the landing cell would reach.
class ShooterProcessor {
public:
    using Cells = std::vector<engine::Vec2>;

    // Neither pointer is owned, so the board and the highlight must outlive this object.
    ShooterProcessor(const BsBoard* board, GamePowerSelectHighlight* highlight)
        : _board(board), _highlight(highlight) {}

    void displayRangeOfElement(const engine::Vec2& landingCell) const;
    /// A cell may be listed more than once.
    Cells getRangeOfElement(const engine::Vec2& landingCell) const;

private:
    // Static where the bubble's cell alone gives the range; the flash and the canon also need the
    // board's layout.
    static void _getBombDisplayRange(const engine::Vec2& cell, Cells& out);
    void _getFlashDisplayRange(const engine::Vec2& cell, Cells& out) const;
    static void _getPainterDisplayRange(const engine::Vec2& cell, Cells& out);
    static void _getSnowBombDisplayRange(const engine::Vec2& cell, Cells& out);
    void _getCanonDisplayRange(const engine::Vec2& cell, const engine::Vec2& landingCell, Cells& out) const;

    const BsBoard* _board;
    GamePowerSelectHighlight* _highlight;
};
