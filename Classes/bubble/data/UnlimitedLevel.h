#pragma once

#include <memory>
#include <unordered_map>

#include "bubble/data/MLevelData.h"

namespace ProtoCommon {
class UnlimitedLevelMsg;
}

/// The levels as the player numbers them. A number past the last authored level is mapped, once and for good, to a
/// random authored one; the getters are those of `MLevelData` after that mapping.
class UnlimitedLevel {
public:
    static UnlimitedLevel* getInstance();

    bool init();
    /// The authored level that is played for a level number.
    int transLevel(int level);
    void saveData(int level, int authored);

    /// The number of authored levels.
    int getLevelCount(int group) const { return _catalogue->getLevelCount(group); }

    bool isLevelExist(int group, int level) { return _catalogue->isLevelExist(group, transLevel(level)); }
    int getLevelStepNum(int group, int level) { return _catalogue->getLevelStepNum(group, transLevel(level)); }
    int getLevelDifficulty(int group, int level) { return _catalogue->getLevelDifficulty(group, transLevel(level)); }
    int getLevelMode(int group, int level) { return _catalogue->getLevelMode(group, transLevel(level)); }
    int getStaggerIndex(int group, int level) { return _catalogue->getLevelStaggerIndex(group, transLevel(level)); }
    int getLevelWidth(int group, int level) { return _catalogue->getLevelWidth(group, transLevel(level)); }
    int getLevelHeight(int group, int level) { return _catalogue->getLevelHeight(group, transLevel(level)); }
    std::vector<int> getTargetScore(int group, int level) {
        return _catalogue->getTargetScore(group, transLevel(level));
    }
    /// The name of the file that holds the level's board.
    std::string getLevelFile(int group, int level) {
        return _catalogue->getLevelName(_catalogue->getLevelNamedId(group, transLevel(level))) + ".lvdat2";
    }
    std::vector<MLevelBubInfo> getBubbleList(int group, int level) {
        return _catalogue->getBubbleList(group, transLevel(level));
    }
    std::vector<int> getShootBubbleList(int group, int level) {
        return _catalogue->getShootBubbleList(group, transLevel(level));
    }
    std::vector<int> getRandomColorsList(int group, int level) {
        return _catalogue->getRandomColorList(group, transLevel(level));
    }
    engine::Value getProperty(int group, int level, const std::string& key) {
        return _catalogue->getProperty(group, transLevel(level), key);
    }
    bool isPropertyExist(int group, int level, const std::string& key) {
        return _catalogue->isPropertyExist(group, transLevel(level), key);
    }

private:
    UnlimitedLevel();

    MLevelData* _catalogue = MLevelData::getInstance();
    std::unordered_map<int, int> _mapping;
    std::unique_ptr<ProtoCommon::UnlimitedLevelMsg> _saved;
};
