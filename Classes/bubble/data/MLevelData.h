#pragma once

#include <optional>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bubble/data/LevelBrief.h"

namespace ProtoLevels {
class Level;
}

/// The authored levels: the catalogue, the order in which each A/B group plays them, and their boards, which are read
/// at first use. A group that "levels_group.csv" does not list plays group 0. Positions count from 0, and where there
/// is no level every getter gives 0 or nothing. The game asks through `UnlimitedLevel`.
class MLevelData {
public:
    static constexpr int kNoLevel = -1;

    static MLevelData* getInstance();

    void init();
    /// Forgets the boards that were read, and reads the catalogue again.
    void reloadData();
    /// The game cannot be played without the catalogue and the groups' table: when either is missing or gives no level
    /// to the player's group, this throws std::runtime_error with a message that names the file, which ends the game
    /// at its top level.
    void requireLevels(int group) const;

    /// The positions a group of "levels_group.csv" can fill: the pack's groups hold a hundred levels. A position past
    /// it is left out with a line naming the table.
    static constexpr int kMaxPositions = 100000;

    /// Holes included.
    int getLevelCount(int group) const { return static_cast<int>(_group(group).size()); }
    bool isLevelExist(int group, int position) const { return getLevelNamedId(group, position) != kNoLevel; }
    /// The level's index in the catalogue, or `kNoLevel`.
    int getLevelNamedId(int group, int position) const;
    int getLevelNamedId(const std::string& name) const;
    std::string getLevelName(int index) const;

    int getLevelMode(int group, int position) const { return _brief(group, position).mode; }
    int getLevelDifficulty(int group, int position) const { return _brief(group, position).difficulty; }
    int getLevelStepNum(int group, int position) const { return _brief(group, position).stepCount; }
    std::vector<int> getTargetScore(int group, int position) const { return _brief(group, position).starScores; }
    std::vector<int> getShootBubbleList(int group, int position) const { return _brief(group, position).presetShots; }
    std::vector<int> getRandomColorList(int group, int position) const { return _brief(group, position).randomColors; }
    engine::Value getProperty(int group, int position, const std::string& key) const;
    bool isPropertyExist(int group, int position, const std::string& key) const;

    int getLevelWidth(int group, int position);
    int getLevelHeight(int group, int position);
    int getLevelStaggerIndex(int group, int position);
    /// The cells of the level's board. Throws std::runtime_error, with a message that names the file, for a level
    /// whose file is missing, does not parse or cannot be played (see `whyUnplayable`): such a level would open with
    /// a board that no shot can win or lose, and leave the player only the pause panel.
    std::vector<MLevelBubInfo> getBubbleList(int group, int position);
    /// Why a board that parses cannot be played, or nothing: it has no size, or no bubble.
    static std::optional<std::string> whyUnplayable(const ProtoLevels::Level& level);

    // Null where there is none. The results last until the next reload.
    const LevelBrief* _getBriefInfo(int index) const;
    const LevelBrief* _getBriefInfo(int group, int position) const;
    const LevelBrief* _getBriefInfo(const std::string& name) const;
    const ProtoLevels::Level* _getLevel(int index);
    const ProtoLevels::Level* _getLevel(int group, int position);

private:
    struct Entry {
        std::string name;
        LevelBrief brief;
    };

    MLevelData();

    void _loadCatalogue();
    /// A group's row of "levels_group.csv": its levels, and for each position the column whose item placed it, so
    /// that a position without a level names the cell that left it so.
    struct Group {
        std::vector<int> levels;
        std::vector<const char*> placedBy;  // null where no item placed the position
        std::map<std::string, std::string, std::less<>> cells;
    };

    void _loadGroups();
    void _placeLevels(const char* column, Group& group) const;
    /// Why the position of the group has no level, naming the table, the row and the cell.
    std::string _whyNoLevel(int group, int position) const;
    /// The row that serves the group (row 0 for one that the table lacks), with its id; null when there is none.
    const std::pair<const int, Group>* _groupRow(int group) const;
    static void _parseRangeContent(const std::string& cell, std::string& head, std::vector<int>& numbers);

    const std::vector<int>& _group(int group) const;
    const LevelBrief& _brief(int group, int position) const;
    const ProtoLevels::Level& _board(int group, int position);

    std::vector<Entry> _entries;
    std::map<std::string, int> _indexByName;
    std::map<int, Group> _groups;
    std::map<int, std::unique_ptr<ProtoLevels::Level>> _levels;  // null for a file that could not be read
};
