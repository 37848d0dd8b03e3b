#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

/// All the bytes of a regular file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

/// What a save must outlast. The second waits for the disk.
enum class Survive { Crash, PowerCut };

/// Writes a temporary file beside the path and renames it into place, so that a reader, or a restart after a crash,
/// finds the old bytes or the new ones and never a mixture. The folder must exist. A failure is logged and leaves the
/// old file. Safe on any thread.
bool saveFile(const std::filesystem::path& path, std::string_view bytes, Survive survive = Survive::Crash);

/// Whether a name from outside (an archive, a server) stays inside the folder that it is joined to: it is not empty,
/// not absolute, and has no ".." component.
bool isContainedPath(std::string_view name);

}  // namespace base
