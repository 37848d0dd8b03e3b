#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// What the hot update does to files and folders. Failures are logged and returned, never thrown.
namespace TRHotUpdate {

/// Whether the name, from the server, can stand for one entry directly inside a folder.
bool isSingleName(const std::string& name);

/// The path of an asset below a folder. The relative path may start with "/"; nothing when it names no file in there.
std::optional<std::string> assetPathIn(const std::string& folder, const std::string& relativePath);

/// Makes sure of the folder that holds the file. A path without a separator is taken for the folder itself.
bool ensureDirectoryExists(const std::string& filePath);

/// The copy appears whole or not at all.
bool copyFile(const std::string& from, const std::string& to);

/// Stops at the first entry that would leave the folder or cannot be written. Archives are flat: no folder is created.
bool unzipFile(const std::string& zipPath, const std::string& destFolder);

/// Merges the first folder into the second, replacing files, and removes it. True also when it does not exist.
bool moveTempFilesToPatch(const std::filesystem::path& tempFolder, const std::filesystem::path& patchFolder);

}  // namespace TRHotUpdate
