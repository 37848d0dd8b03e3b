#pragma once

#include <string>
#include <utility>

#include "bubble/board/BsGrid.h"

/// The word for a step in the names of timelines; that of up-left for anything but the six steps.
inline std::string directionWord(const engine::Vec2& step) {
    constexpr std::pair<engine::Vec2, const char*> kWords[] = {{Grid_RightTop, "右上"},
                                                               {Grid_Left, "左"},
                                                               {Grid_Right, "右"},
                                                               {Grid_LeftBottom, "左下"},
                                                               {Grid_RightBottom, "右下"}};
    for (const auto& [direction, word] : kWords) {
        if (direction == step) return word;
    }
    return "左上";
}
