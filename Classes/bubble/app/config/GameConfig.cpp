#include "bubble/app/config/GameConfig.h"

#include "base/Strings.h"
#include "bubble/app/config/AbTestMgr.h"

GameConfig* GameConfig::getInstance() {
    static auto* instance = new GameConfig;
    return instance;
}

GameConfig::GameConfig() {
    const ConfigData table("game_config.csv");
    const std::string variant = AbTestMgr::getInstance()->getGameConfig();
    table.foreachRows([&](int id) {
        const std::string cell = table.getStr(id, variant);
        _constants[id] = {cell, base::toInt(cell), base::toFloat(cell)};
    });
}
