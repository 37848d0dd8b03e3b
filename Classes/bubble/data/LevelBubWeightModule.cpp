/*
 * Loads the whole weight table into memory when the instance is first asked for, then answers
 * lookups by level name and grid index.
 */
#include "bubble/data/LevelBubWeightModule.h"

#include <span>

#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Text.h"
#include "engine/core/FileUtils.h"

LevelBubWeightModule* LevelBubWeightModule::getInstance() {
    static auto* instance = new LevelBubWeightModule;
    return instance;
}

LevelBubWeightModule::LevelBubWeightModule() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("level_bub_weight.txt");
    for (const std::string& line : CoreFunc::split(text, "\n")) {
        if (line.empty()) continue;
        const std::vector<std::string> fields = CoreFunc::split(line, ",");
        auto& weights = _weights[fields.front()];
        // When a name has two lines, the later one replaces the earlier whole instead of merging
        // with it.
        weights.clear();
        for (const std::string& field : std::span(fields).subspan(1)) {
            int gridIndex = 0;
            int weight = 0;
            BsStrUtils::parseTo(field, gridIndex, weight, '-');
            weights[gridIndex] = weight;
        }
    }
}

bool LevelBubWeightModule::getLevelWights(const std::string& levelName, std::map<int, int>& weights) const {
    const auto level = _weights.find(levelName);
    if (level == _weights.end()) return false;
    // This is a copy, so the zero entries that getBubbleList adds by indexing it never reach the
    // table.
    weights = level->second;
    return true;
}

int LevelBubWeightModule::getWeightAdded(const std::string& levelName, int gridIndex) const {
    const auto level = _weights.find(levelName);
    // An unlisted level also gives 0, the same answer as a cell listed with weight 0.
    if (level == _weights.end()) return 0;
    const auto cell = level->second.find(gridIndex);
    return cell == level->second.end() ? 0 : cell->second;
}
