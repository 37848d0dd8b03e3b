/*
 * Starts the driver offscreen on the data folder that FileUtils already has, feeds it scripts a
 * line at a time, and reaches the current scene through the BsGameMgr singleton.
 */
#include "support/game/Game.h"

#include <iostream>

#include "base/Strings.h"
#include "bubble/app/BsGameMgr.h"
#include "engine/core/FileUtils.h"
#include "support/Sandbox.h"

namespace support {

Game::Game(const GameOptions& options)
    : GameDriver({.dataFolder = engine::FileUtils::getInstance()->getDataFolder(),
                  .contentFolder = contentFolder(),
                  .width = options.width,
                  .height = options.height,
                  .language = options.language,
                  .offscreen = true,
                  .draw = options.draw,
                  .seed = options.seed},
                 std::cout) {}

void Game::run(const std::string& script) {
    // Trimming lets a script indent its commands: "level 1\n bot" runs "level 1", then "bot".
    for (const std::string& line : base::split(script, "\n")) runLine(base::trim(line));
}

BsGameScene& Game::scene() {
    return *BsGameMgr::getInstance()->getGameScene();
}

BsGameLayer* Game::level() {
    return scene().getGameLayer();
}

}  // namespace support
