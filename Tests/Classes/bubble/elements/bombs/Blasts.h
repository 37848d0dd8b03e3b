#pragma once

#include <gmock/gmock.h>

#include <cmath>

#include "support/board/TestBoard.h"

/// When each cell's element was reached by an explosion: milliseconds after `start`, by cell.
using Blasts = std::map<support::Cell, int>;

/// Runs the board until it is idle.
inline Blasts runBlasts(support::TestBoard& board) {
    const float start = board->getTime();
    board.runUntilIdle();
    Blasts blasts;
    for (const auto& hit : board.answers(BsEventType::Explode)) {
        blasts.try_emplace(hit.cell, static_cast<int>(std::lround((hit.time - start) * 1000)));
    }
    return blasts;
}
