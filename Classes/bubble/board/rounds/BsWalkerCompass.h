#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

/// The headings of a walking flower, shared by the planner of its path and by its kind, which derives from this.
/// An unknown name or value throws std::out_of_range.
struct BsWalkerCompass {
    enum class Direction { Left, LeftTop, LeftBottom, Right, RightTop, RightBottom };

    static Direction parseToDirection(const std::string& name);
    /// Whether `parseToDirection` knows the name.
    static bool isDirection(std::string_view name);
    static std::string dirToStr(Direction direction);
    static engine::Vec2 directionToOffset(Direction direction);
};
