#pragma once

#include <map>
#include <string>

/// The optional weights of a level's cells. Each line of "level_bub_weight.txt" is `name,grid-weight,grid-weight...`.
class LevelBubWeightModule {
public:
    static LevelBubWeightModule* getInstance();

    /// Replaces `weights` by the level's, keyed by grid index. False, leaving it alone, when the level has no line.
    bool getLevelWights(const std::string& levelName, std::map<int, int>& weights) const;
    /// 0 for a cell that is not listed.
    int getWeightAdded(const std::string& levelName, int gridIndex) const;

private:
    LevelBubWeightModule();

    std::map<std::string, std::map<int, int>> _weights;
};
