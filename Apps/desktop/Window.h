#pragma once

#include "shell/Runtime.h"

namespace desktop {

/// Runs an application in a window until that is closed, or the process is asked to end. The left mouse button is the
/// finger, the wheel drags the scroll view under the pointer, Escape is the back key, F11 and Alt+Enter switch full
/// screen on and off, and a minimised window is in the background. Throws when it cannot start.
void runInWindow(const shell::Options& options, const shell::ApplicationFactory& makeApplication);

}  // namespace desktop
