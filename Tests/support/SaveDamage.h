#pragma once

#include <filesystem>

/// Damage of the kinds that a save file meets on a device: overwritten with noise, or cut short.
namespace support {

enum class Damage { Garble, Halve };

/// The names, for test traces.
const char* nameOf(Damage damage);

/// Overwrites a file with random bytes of its own length (16 for an empty file), or cuts it to half its length.
void damageFile(const std::filesystem::path& path, Damage damage);

}  // namespace support
