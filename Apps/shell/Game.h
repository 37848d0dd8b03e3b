#pragma once

#include <memory>

#include "engine/scene/Application.h"
#include "shell/Options.h"

namespace shell {

/// The game's application object, with the desktop's Java part behind it. The folders are set up by then.
std::unique_ptr<engine::Application> makeGame(const Options& options);

}  // namespace shell
