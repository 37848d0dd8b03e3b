#pragma once

#include <optional>

#include "engine/core/Math.h"

class BsGameLayer;

namespace drive {

class Driver;

/// Plays the running level by touches, choosing each shot with the game's own aim calculator.
class GameBot {
public:
    explicit GameBot(Driver& driver) : _driver(driver) {}

    /// Until the level is decided or out of moves, or for that many shots. Throws when it cannot go on.
    void play(std::optional<int> shots);

    /// The point of the screen to touch for a shot at that many degrees clockwise from straight up.
    static engine::Vec2 touchPointFor(const BsGameLayer& level, float degrees);

private:
    /// False when there is nothing left to play.
    bool _awaitTurn();
    /// False when the touch fired nothing, as while a tutorial covers the level.
    bool _shoot();

    Driver& _driver;
};

}  // namespace drive
