#pragma once

#include <array>
#include <span>
#include <vector>

#include "bubble/board/BsGrid.h"
#include "bubble/board/BsValue.h"

/// The large kinds that cover three or seven cells, as their parameter "区域" says.
namespace elements {

inline constexpr char kAreaParam[] = "区域";
inline constexpr char kLargeArea[] = "7块";

/// The cell and the two below it.
inline constexpr std::array<engine::Vec2, 3> kTriangleDown = {engine::Vec2{0, 0}, Grid_LeftBottom, Grid_RightBottom};
/// The cell, the one above right and the one to the right.
inline constexpr std::array<engine::Vec2, 3> kWedgeRight = {engine::Vec2{0, 0}, Grid_RightTop, Grid_Right};
/// The cell and its six neighbours.
inline constexpr std::array<engine::Vec2, 7> kFlower = {
    engine::Vec2{0, 0}, Grid_RightBottom, Grid_LeftBottom, Grid_Left, Grid_LeftTop, Grid_RightTop, Grid_Right};

/// Any value but "7块", a missing one too, means the small shape: an element over no cell would fall at once.
bool isLargeArea(const BsValueMap& params);
/// The axial offsets from the element's cell that it covers, in order.
std::vector<engine::Vec2> areaOffsets(const BsValueMap& params, std::span<const engine::Vec2> small);

}  // namespace elements
