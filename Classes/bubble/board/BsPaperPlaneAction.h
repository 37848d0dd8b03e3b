#pragma once

#include "bubble/board/BsValue.h"
#include "bubble_sdk/Utils/CircularArcConfig.h"

namespace engine {
class ActionInterval;
}

/// The flight of a paper plane: it leaves heading up, turns on a circle until it faces its goal, and flies straight on.
class BsPaperPlaneAction {
public:
    /// From "startX", "startY", "endX", "endY" and "radius"; throws std::out_of_range when one is missing. Part of
    /// `bubble_board_view`.
    static engine::ActionInterval* createAction(const BsValueMap& params);
    static float getDuration(float radius, const engine::Vec2& start, const engine::Vec2& end);

private:
    struct Path {
        CircularArcConfig turn;
        float turnSeconds;
        float straightSeconds;
    };

    static Path getPath(float radius, const engine::Vec2& start, const engine::Vec2& end);
};
