#pragma once

#include <filesystem>
#include <set>
#include <string>

/// The folders of the storage spaces, all below the engine's original writable folder, and their zip archives.
namespace Utils {

std::filesystem::path getRootDir();
std::filesystem::path getSyncDir();
std::filesystem::path getLocalDir();
/// Where an import waits for its commit.
std::filesystem::path getSyncTempDir();
/// Where the data that a commit replaced waits for removal.
std::filesystem::path getDropedDir();

/// A zip archive of all that the folder holds, or of its sub-folders and the files with one of these base names. Throws
/// std::runtime_error when the archive cannot be begun or filled, and gives no bytes when it cannot be finished.
std::string compress_folder_to_string(const std::filesystem::path& folder, const std::set<std::string>& onlyNames = {});

/// True when every entry was written. An entry that would leave the destination fails it.
bool extract_zip_from_string(const std::string& zipBytes, const std::filesystem::path& destination);

}  // namespace Utils
