#pragma once

#include <string>

/// The game's debug log, which the in-game console shows.
namespace CoreFunc {

/// The settings-store switch. It is read at the first line logged, so a change shows from the next launch.
inline constexpr char kLogSwitchKey[] = "talvirne_log_key";
/// Carries each line as a `std::vector<std::string>` of text, tag and level.
inline constexpr char kLogEvent[] = "debugwindowlog";

/// Level 0 is information and 2 an error. Main thread only.
void bubLog(const std::string& text, const std::string& tag = {}, int level = 0);

}  // namespace CoreFunc
