/*
 * Formats one shot as comma-separated text, with "@" between the move times and the touched
 * bounds.
 */
#include "tarvenn_sdk/TarVennClass/core/ShotRecord.h"

#include <fmt/format.h>

#include "base/Numbers.h"

std::string ShotRecord::toString() const {
    using base::truncate;
    // With no moves, size() - 1 wraps to npos and substr yields an empty string.
    return fmt::format("{}{},{},{}@{},{},{},{},{},{},{},{},{}", number == 1 ? "" : ",", number, milliseconds,
                       moveTimes.substr(0, moveTimes.size() - 1), truncate(touchedMin.x), truncate(touchedMin.y),
                       truncate(touchedMax.x), truncate(touchedMax.y), swaps, collisions, explosions, drops,
                       continuedShots);
}
