#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

/// What the catalogue tells of a level without opening its file.
struct LevelBrief {
    int mode = 0;
    int difficulty = 0;
    int stepCount = 0;
    std::vector<int> starScores;
    std::vector<int> presetShots;   // tile ids minus one
    std::vector<int> randomColors;  // tile ids minus one
    /// Every entry of the brief, those above included.
    std::map<std::string, engine::Value> properties;
};

/// One occupied cell of a level.
struct MLevelBubInfo {
    int gridIndex = 0;
    int weight = 0;
    std::vector<int> tileIds;
};
