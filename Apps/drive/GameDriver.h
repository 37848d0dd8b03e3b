#pragma once

#include "drive/Driver.h"
#include "shell/Runtime.h"

namespace drive {

/// One launch of the real game, with the commands and the fields of `state` that know it.
class GameDriver : private shell::Runtime, public Driver {
public:
    GameDriver(const shell::Options& options, std::ostream& output);

    /// Lets the loading screen finish, and whatever it leads to open.
    void finishLoading();
    /// Opens a level, counted from 1, and waits until the player can act and its opening has played.
    void openLevel(int number);

private:
    bool _isSettled() const;
};

}  // namespace drive
