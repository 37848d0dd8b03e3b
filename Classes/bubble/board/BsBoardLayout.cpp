/*
 * Converts between axial cells, offset cells and board positions, and tells which cells lie
 * between the walls. `_columnShift` and `_originX` both depend on the stagger index and must
 * agree, or cells would be drawn in one place and validated in another.
 */
#include "bubble/board/BsBoardLayout.h"

#include <cmath>
#include <numbers>

#include "bubble/board/BsGrid.h"

using engine::Vec2;
using std::numbers::inv_sqrt3;
using std::numbers::sqrt3;

namespace {

constexpr double kRowPitch = 1.5;  // in hexagon sides

}  // namespace

// The radius reaches the middle of a hexagon's side, not its corner: a radius of 26 gives a side
// of about 30.02.
BsBoardLayout::BsBoardLayout(const InitParams& params)
    : _params(params), _sideLength(static_cast<float>(2 * params.bubbleRadius / sqrt3)) {}

Vec2 BsBoardLayout::gridToBoard(const Vec2& grid) const {
    return {_originX() + static_cast<float>(_sideLength * (sqrt3 * grid.x + sqrt3 / 2 * grid.y)),
            static_cast<float>(kRowPitch * grid.y * _sideLength) - getBubbleRadius()};
}

Vec2 BsBoardLayout::boardToGrid(const Vec2& position) const {
    const float y = getBubbleRadius() + position.y;
    const auto q = static_cast<float>(((position.x - _originX()) * inv_sqrt3 + y * (-1.0 / 3)) / _sideLength);
    const auto r = static_cast<float>(y * (2.0 / 3) / _sideLength);

    // Round in cube coordinates, then derive the one that moved most from the other two.
    const glm::vec3 exact(q, r, -q - r);
    const glm::vec3 cube = glm::round(exact);
    const glm::vec3 error = glm::abs(cube - exact);
    // Cube coordinates must add up to 0, which separate rounding can break: (0.4, 0.4, -0.8)
    // rounds to (0, 0, -1). Here y is derived again as 1, giving cell (0, 1).
    if (error.x > error.y && error.x > error.z) return {-cube.y - cube.z, cube.y};
    if (error.y > error.z) return {cube.x, -cube.x - cube.z};
    return {cube.x, cube.y};
}

Vec2 BsBoardLayout::axialToOffset(const Vec2& grid) const {
    const int row = static_cast<int>(grid.y);
    return {static_cast<int>(grid.x + static_cast<float>(_columnShift(row))), row};
}

Vec2 BsBoardLayout::offsetToAxial(const Vec2& offset) const {
    const int row = static_cast<int>(offset.y);
    return {static_cast<int>(offset.x - static_cast<float>(_columnShift(row))), row};
}

int BsBoardLayout::getGridCountByRow(int row) const {
    const bool indented = (row & 1) == getStaggerIndex();
    return indented && !_params.allRowsFull ? kCellsInFullRow - 1 : kCellsInFullRow;
}

bool BsBoardLayout::isGridValid(int index) const {
    return isGridValid(BsGrid::indexToGrid(index));
}

bool BsBoardLayout::isGridValid(const Vec2& grid) const {
    const int row = static_cast<int>(grid.y);
    const float column = grid.x + static_cast<float>(_columnShift(row));
    // For stagger index 0, row -2 has a shift of -1, so without `allRowsFull` its ten cells run
    // from q = 1 to q = 10.
    return grid.y <= 0 && column >= 0 && column <= static_cast<float>(getGridCountByRow(row) - 1);
}

void BsBoardLayout::getValidGrids(int firstRow, int lastRow, std::vector<int>& indices) const {
    const int step = lastRow < firstRow ? -1 : 1;
    // Stepping towards `lastRow` and stopping one step past it includes both ends in either
    // direction; equal rows give one row.
    for (int row = firstRow; row != lastRow + step; row += step) {
        for (int column = 0; column < getGridCountByRow(row); ++column) {
            indices.push_back(BsGrid::gridToIndex({column - _columnShift(row), row}));
        }
    }
}

void BsBoardLayout::getValidGrids(int firstRow, int lastRow, std::vector<std::vector<int>>& rows) const {
    const int step = lastRow < firstRow ? -1 : 1;
    for (int row = firstRow; row != lastRow + step; row += step) getValidGrids(row, row, rows.emplace_back());
}

int BsBoardLayout::getRowHeight(int rowCount) const {
    return static_cast<int>(static_cast<float>(2 * getBubbleRadius() + kRowPitch * _sideLength * (rowCount - 1)));
}

int BsBoardLayout::_columnShift(int row) const {
    const int parity = row & 1;
    // Adding or taking the parity makes the sum even, so the division is exact for negative rows
    // too: row -3 gives -1 for stagger index 0 and -2 otherwise.
    return (row + (getStaggerIndex() == 0 ? parity : -parity)) / 2;
}

float BsBoardLayout::_originX() const {
    return getStaggerIndex() == 0 ? 2 * getBubbleRadius() : getBubbleRadius();
}
