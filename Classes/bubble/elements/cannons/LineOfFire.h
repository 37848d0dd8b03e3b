#pragma once

#include <vector>

#include "engine/core/Math.h"

class BsBoard;

/// A bubble on a straight line.
struct LineTarget {
    int bubbleId;
    int cellsPassed;  ///< before its own, empty or not
};

/// What lies beyond `from` in steps of `step`, as far as a wall or the end of the visible rows. A zero step meets
/// nothing.
std::vector<LineTarget> findLineOfFire(const BsBoard& board, const engine::Vec2& from, const engine::Vec2& step);
