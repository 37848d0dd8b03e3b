#pragma once

#include "bubble/board/BsValue.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Math.h"

/// The flight of a paper plane: it leaves heading up, turns on a circle until it faces its goal, and flies straight on.
class BsPaperPlaneAction {
public:
    /// From "startX", "startY", "endX", "endY" and "radius"; throws std::out_of_range when one is missing.
    static engine::ActionInterval* createAction(const BsValueMap& params);
    static float getDuration(float radius, const engine::Vec2& start, const engine::Vec2& end);
};
