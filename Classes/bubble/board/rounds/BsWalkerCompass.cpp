/*
 * Converts headings between short names, enum values and grid offsets, with a name's place in one
 * table serving as its enum value, checked before use.
 */
#include "bubble/board/rounds/BsWalkerCompass.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "bubble/board/BsUtils.h"

namespace {

// The order must match the enumerators of Direction: "rt" is at 4, the value of RightTop.
constexpr std::array<std::string_view, 6> kNames = {"l", "lt", "lb", "r", "rt", "rb"};

size_t checked(size_t index) {
    if (index >= kNames.size()) throw std::out_of_range("map::at:  key not found");
    return index;
}

}  // namespace

BsWalkerCompass::Direction BsWalkerCompass::parseToDirection(const std::string& name) {
    // For an unknown name the difference is 6, which `checked` rejects.
    return static_cast<Direction>(checked(std::ranges::find(kNames, name) - kNames.begin()));
}

bool BsWalkerCompass::isDirection(std::string_view name) {
    return std::ranges::find(kNames, name) != kNames.end();
}

std::string BsWalkerCompass::dirToStr(Direction direction) {
    return std::string(kNames[checked(static_cast<size_t>(direction))]);
}

engine::Vec2 BsWalkerCompass::directionToOffset(Direction direction) {
    return BsUtils::stringToDirection(dirToStr(direction));
}
