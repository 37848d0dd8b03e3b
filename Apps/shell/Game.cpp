/*
 * Installs the desktop's Java part before constructing the application, which may then call it.
 */
#include "shell/Game.h"

#include "bubble/app/GameApplication.h"
#include "host/DesktopJava.h"

namespace shell {

std::unique_ptr<engine::Application> makeGame(const Options& /*options*/) {
    host::installDesktopJava();
    return std::make_unique<GameApplication>();
}

}  // namespace shell
