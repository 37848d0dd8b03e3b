#pragma once

#include <string>

namespace support {

/// The A/B group that plays Content/levels/fixtures.
inline constexpr int kFixtureGroup = 99;

/// Moves the player to that group, and returns the level, counted from 0, that is the fixture of this name.
int useFixtureLevel(const std::string& name);

}  // namespace support
