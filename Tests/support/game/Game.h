#pragma once

#include <string>

#include "drive/GameDriver.h"

class BsGameLayer;
class BsGameScene;

namespace support {

struct GameOptions {
    bool draw = false;
    uint32_t seed = 1;
    int width = 640;
    int height = 1136;
    std::string language = "en";
};

/// The real game, launched in this process on the test's data folder and run by the driver's commands. Its singletons
/// last, so a test makes one; for a restart, make each inside runInChildProcess.
///
///     support::Game game;
///     game.run("level 1\n bot");
///     EXPECT_EQ(game.state()["status"].asString(), "won");
class Game : public drive::GameDriver {
public:
    explicit Game(const GameOptions& options = {});

    /// One command a line. Throws when one cannot be done.
    void run(const std::string& script);

    static BsGameScene& scene();
    /// Null when no level runs.
    static BsGameLayer* level();
};

}  // namespace support
