#pragma once

#include <vector>

#include "engine/core/Math.h"

/// The geometry of a level's hexagonal board. A cell is axial (q, r) or offset (column, row); a board position has x
/// from the left edge and y from the top edge, growing upwards, so every cell centre has a negative y.
class BsBoardLayout {
public:
    /// The cells of a row that is not indented, whatever the column count.
    static constexpr int kCellsInFullRow = 11;
    /// The rows of a level's board that the game shows at once, from the lowest occupied one up.
    static constexpr int kMaxVisibleRows = 40;

    struct InitParams {
        float bubbleRadius = 0;
        int columnCount = 0;
        int maxVisibleRow = 0;
        int staggerIndex = 0;  ///< 0: even rows are indented by half a bubble; otherwise odd rows are
        bool allRowsFull = false;
    };

    explicit BsBoardLayout(const InitParams& params);

    engine::Vec2 gridToBoard(const engine::Vec2& grid) const;
    engine::Vec2 boardToGrid(const engine::Vec2& position) const;
    engine::Vec2 axialToOffset(const engine::Vec2& grid) const;
    engine::Vec2 offsetToAxial(const engine::Vec2& offset) const;

    /// 11, or 10 for an indented row, whatever the column count.
    int getGridCountByRow(int row) const;
    /// Between the walls and not above the top row. There is no lowest row.
    bool isGridValid(int index) const;
    bool isGridValid(const engine::Vec2& grid) const;
    /// Appends the cells between the walls, from the first row to the last, each from left to right. Rows above the
    /// top row are listed too.
    void getValidGrids(int firstRow, int lastRow, std::vector<int>& indices) const;
    void getValidGrids(int firstRow, int lastRow, std::vector<std::vector<int>>& rows) const;
    /// From the top of the first row to the bottom of the last.
    int getRowHeight(int rowCount) const;

    int getColumnCount() const { return _params.columnCount; }
    int getMaxVisibleRow() const { return _params.maxVisibleRow; }
    float getBubbleRadius() const { return _params.bubbleRadius; }
    float getSideLength() const { return _sideLength; }
    int getStaggerIndex() const { return _params.staggerIndex != 0 ? 1 : 0; }

private:
    /// The column of q = 0 in a row.
    int _columnShift(int row) const;
    /// The x of cell (0, 0).
    float _originX() const;

    InitParams _params;
    float _sideLength;
};

inline float myLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
