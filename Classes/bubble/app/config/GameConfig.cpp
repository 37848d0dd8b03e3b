#include "bubble/app/config/GameConfig.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/Log.h"
#include "base/Strings.h"
#include "bubble/app/config/AbTestMgr.h"

const GameConfig::Constant& GameConfig::_constant(int id) const {
    const auto found = _constants.find(id);
    if (found == _constants.end())
        throw std::out_of_range(fmt::format("The table {} has no constant {}", kFileName, id));
    return found->second;
}

GameConfig* GameConfig::getInstance() {
    static auto* instance = new GameConfig;
    return instance;
}

GameConfig::GameConfig() {
    const ConfigData table(kFileName);
    const std::string variant = AbTestMgr::getInstance()->getGameConfig();
    // Every constant then reads empty, and 0. A damaged group table names no column, or one that this file lacks.
    if (!table.existField(variant))
        base::logError(
            "{} has no variant '{}', which group_config.csv names for the player's group; its constants "
            "read empty",
            kFileName, variant);
    table.foreachRows([&](int id) {
        const std::string cell = table.getStr(id, variant);
        _constants[id] = {cell, base::toInt(cell), base::toFloat(cell)};
    });
}
