#pragma once

#include "shell/Runtime.h"

namespace desktop {

/// Runs an application in a window until that is closed, or the process is asked to end. The left mouse button is the
/// finger, Escape is the back key, and a minimised window is in the background. Throws when it cannot start.
void runInWindow(const shell::Options& options, const shell::ApplicationFactory& makeApplication);

}  // namespace desktop
