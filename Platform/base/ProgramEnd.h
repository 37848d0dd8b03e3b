#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace base {

/// How the program ends: with a stop, whose line says why, or in order, as when the window closes or the input ends.
/// A program that is killed or ended by a signal tells nobody.
using EndListener = std::function<void(std::optional<std::string_view> stopLine)>;

/// Adds one that must know before the program ends, such as what keeps count of the launches that came through.
void addEndListener(EndListener listener);

/// Called once, by the program's top level, before it prints a stop's line.
void reportProgramEnd(std::optional<std::string_view> stopLine);

}  // namespace base
