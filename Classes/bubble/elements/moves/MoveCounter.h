#pragma once

#include "bubble/board/BsGameInterface.h"

namespace elements {

inline constexpr char kAddMovesMethod[] = "func_addStep";
inline constexpr char kMovesFlightTargetMethod[] = "func_getAddStepFlyWorldPos";

/// Asks the game to change the moves left by "delta_count"; it keeps them at 0 or above.
inline void addMoves(BsGameInterface& game, BsValueMap change) {
    game.invokeMethod(kAddMovesMethod, std::move(change));
}

}  // namespace elements
