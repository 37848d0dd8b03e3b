#pragma once

#include <random>
#include <string>
#include <string_view>

/// The SDK's own chance. It is kept apart from the game's generators, so that a seeded play repeats whatever the
/// network and the ads do. Main thread only.
namespace tarvenn::draws {

/// The minimal-standard generator (multiplier 48271), seeded by the system.
std::minstd_rand& generator();

/// From `a` to `b`, both included; `a` when the range is empty.
int between(int a, int b);
std::string text(int length, std::string_view alphabet);

}  // namespace tarvenn::draws
