#pragma once

// The helpers that know the board. The others are in BsUtils_Nodes.h, CoreFunc_Curves.h and CoreFunc_Random.h.

#include <string>
#include <string_view>
#include <vector>

#include "bubble/board/BsValue.h"
#include "engine/core/Math.h"

class BsBoard;
class BsBoardLayout;
namespace base {
class Json;
}

namespace BsUtils {

/// The step named "l", "r", "lt", "rt", "lb" or "rb"; (0, 0) for any other text.
engine::Vec2 stringToDirection(std::string_view name);
/// Empty for anything but the six steps.
std::string directionToString(const engine::Vec2& direction);

/// The colours of all bubbles in the visible rows.
int getBoardVisibleRowsColor(const BsBoard* board);
/// Appends, nearest first, the bubbles that a bubble of these colours would join at `grid`.
void getChainBubbleList(const BsBoard* board, const engine::Vec2& grid, int colorMask, std::vector<int>& ids);
/// Appends the cells that a line between two board positions passes, each once and in order.
void findIntersectGrids(const engine::Vec2& from, const engine::Vec2& to, std::vector<engine::Vec2>& grids,
                        const BsBoardLayout* layout);

/// Every number becomes a double.
BsValue jsonToBsValue(const base::Json& json);

}  // namespace BsUtils
