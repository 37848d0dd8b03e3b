#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class BsBoard;

// Steps to the six neighbours in axial coordinates (q, r). The top row is r = 0, and r falls downwards.
inline constexpr engine::Vec2 Grid_Left{-1, 0};
inline constexpr engine::Vec2 Grid_Right{1, 0};
inline constexpr engine::Vec2 Grid_LeftTop{-1, 1};
inline constexpr engine::Vec2 Grid_RightTop{0, 1};
inline constexpr engine::Vec2 Grid_LeftBottom{0, -1};
inline constexpr engine::Vec2 Grid_RightBottom{1, -1};

/// Packed grid indices and the rings of cells around a cell. Output lists are appended to.
class BsGrid {
public:
    /// Clockwise; the order in which rings are walked and groups are searched.
    static constexpr std::array<engine::Vec2, 6> kDirections = {Grid_RightBottom, Grid_LeftBottom, Grid_Left,
                                                                Grid_LeftTop,     Grid_RightTop,   Grid_Right};

    /// q in the high 16 bits, r in the low 16.
    static constexpr int gridToIndex(const engine::Vec2& grid) {
        return (static_cast<int>(grid.x) << 16) | (static_cast<int>(grid.y) & 0xFFFF);
    }
    static constexpr engine::Vec2 indexToGrid(int index) { return {index >> 16, static_cast<int16_t>(index)}; }
    /// The index of the cell that lies `offset` away.
    static int step(int index, const engine::Vec2& offset) { return gridToIndex(indexToGrid(index) + offset); }

    /// The 6 x `ring` cells at that distance, clockwise; ring 1 starts at the right neighbour.
    static void getAroundGrids(const engine::Vec2& center, int ring, std::vector<int>& indices);
    static void getAroundGrids(const engine::Vec2& center, int ring, std::vector<engine::Vec2>& grids);
    /// The ids of the bubbles on one ring, once for each of its cells that they cover.
    static void getAroundBubblesSpecific(const BsBoard* board, const engine::Vec2& center, int ring,
                                         std::vector<int>& ids);
    static std::vector<int> getAroundBubblesSpecific(const BsBoard* board, const engine::Vec2& center, int ring);
    /// A list like the above for each ring from 1 to `rings`.
    static void getAroundBubbles(const BsBoard* board, const engine::Vec2& center, int rings,
                                 std::vector<std::vector<int>>& ids);
};
