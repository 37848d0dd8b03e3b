#pragma once

#include <functional>
#include <vector>

/// The parameters of one play of a level.
struct GameCreateParams {
    int levelIndex = 0;  ///< the player sees this plus 1
    bool playRecord = false;
    std::vector<int> recordRandoms{};  ///< what `getRandom` hands out first in a replay
    /// Gets the `BsGameLayer`, once a level test has built it and filled the queue.
    std::function<void(void*)> onLevelTestFinished{};
    bool isLevelTest = false;
    /// The board is built, and about to scroll in.
    std::function<void()> onStartReady{};
};
