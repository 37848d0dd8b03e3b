#pragma once

#include <string>

enum class AssertLevel {
    Silent = 0,
    /// The app cannot be used like this: the player is told, and the dialog's button ends the process.
    Blocking = 1,
};

/// Documents an expectation. It has no effect, whatever the condition.
inline void TRASSERT(bool /*condition*/, const std::string& /*message*/) {}

/// Shows the assertion dialog for a failed blocking check. It returns at once, so the caller must cope.
void TRASSERT(bool condition, const std::string& message, AssertLevel level);
