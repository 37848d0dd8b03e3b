#pragma once

#include <string>

#include "engine/core/Math.h"

/// What the behaviour statistics keep of one shot.
struct ShotRecord {
    /// Counted from 1 in each play of a level.
    int number = 0;
    int milliseconds = 0;
    /// The times of the finger's moves, each followed by a separator.
    std::string moveTimes;
    engine::Vec2 touchedMin;
    engine::Vec2 touchedMax;
    int swaps = 0;
    int collisions = 0;
    int explosions = 0;
    int drops = 0;
    int continuedShots = 0;

    /// A level's records are appended to one another, so all but the first begin with a comma.
    std::string toString() const;
};
