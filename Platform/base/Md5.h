#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// The digest as 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);

/// The same for a file of any size; nothing when it cannot be read.
std::optional<std::string> md5HexOfFile(const std::filesystem::path& path);

}  // namespace base
