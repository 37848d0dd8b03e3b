#include "shell/Game.h"

namespace shell {

std::unique_ptr<engine::Application> makeGame(const Options& /*options*/) {
    // TODO(wire): GameApplication, after installing the desktop Java part (host); link both to app_game.
    return nullptr;
}

}  // namespace shell
