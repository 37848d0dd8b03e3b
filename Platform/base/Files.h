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

/// A record that the player must not lose is saved as saveFile does, and then once more into a copy beside it whose
/// first line is the digest of its bytes, so that the copy can vouch for itself. A failure to write the copy removes
/// it.
bool saveRecord(const std::filesystem::path& path, std::string_view bytes, Survive survive = Survive::Crash);

/// The bytes of a record saved by saveRecord, or nothing when neither the file nor its copy is there. A file that the
/// sound copy does not match, because it was damaged after it was written or because a kill came between the two
/// writes, gives way to the copy, which is logged and written back over it; the player then loses at most the last
/// change. A file without a sound copy (written before copies were kept, or whose copy is damaged) is read as it is,
/// and a damaged copy is made anew from it.
std::optional<std::string> readRecord(const std::filesystem::path& path);

/// Where saveRecord keeps the copy of a record.
std::filesystem::path keptCopyOf(const std::filesystem::path& path);

/// Removes from a folder the temporary files of saves that a kill cut short in processes that have ended. Those of
/// other running processes are left alone, as they may be being written, and so are those that saves of this process
/// are writing now; others under this process's number were left by an earlier process that had the same number.
void removeStraySaves(const std::filesystem::path& folder);

/// Whether a name from outside (an archive, a server) stays inside the folder that it is joined to: it is not empty,
/// not absolute, and has no ".." component.
bool isContainedPath(std::string_view name);

/// The path without its file's extension: cut before the last "." of the last component, whole when that component has
/// none. A dot in a folder's name ("d.v2/pic") is no extension, nor is one that begins the file's name (".hidden").
std::string_view withoutExtension(std::string_view path);

}  // namespace base
