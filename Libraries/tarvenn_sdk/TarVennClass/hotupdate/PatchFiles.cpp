/*
 * Moves, copies and unpacks patch files, and decides which names from outside may become paths.
 * The name tests touch no files. The file operations return false on the failures they handle and
 * log the reason, so that callers can simply stop.
 */
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchFiles.h"

#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ZipReader.h"

namespace fs = std::filesystem;

namespace TRHotUpdate {
namespace {

constexpr const char* kSeparators = "/\\";

bool fail(std::string_view why) {
    base::logError("{}", why);
    return false;
}

/// Every file is in one folder or the other at each moment, so the game can go on reading from both. One call per
/// folder level of the patch: the system's limit on a path's length (4096 bytes) keeps that under 2048.
void merge(const fs::path& from, const fs::path& into) {
    fs::create_directory(into);
    // The listing is finished before anything moves, since renaming entries during a directory
    // walk may make it skip some.
    for (const fs::directory_entry& entry : std::vector(fs::directory_iterator(from), {})) {
        const fs::path target = into / entry.path().filename();
        // A file cannot be renamed over a folder, nor a folder merged into a file, so a target of
        // the other type goes first. For a missing target this does nothing.
        if (entry.is_directory() != fs::is_directory(target)) fs::remove_all(target);
        entry.is_directory() ? merge(entry, target) : fs::rename(entry, target);
    }
}

}  // namespace

// Accepts "ui" but not "a/b", "..", or an empty name, so that joining it to a folder gives a
// direct child of that folder.
bool isSingleName(const std::string& name) {
    return base::isContainedPath(name) && name.find_first_of(kSeparators) == name.npos &&
           name.find_first_not_of('.') != name.npos;
}

std::optional<std::string> assetPathIn(const std::string& folder, const std::string& relativePath) {
    // Leading slashes are dropped, so "//ui/a.png" becomes "ui/a.png" under the folder. A path of
    // slashes alone becomes empty and is refused below, as is one like "ui/" that names no file.
    const std::string path = relativePath.substr(std::min(relativePath.find_first_not_of('/'), relativePath.size()));
    const fs::path name = fs::path(path).filename();
    if (!base::isContainedPath(path) || name.empty() || name == ".") return std::nullopt;
    return folder + "/" + path;
}

bool ensureDirectoryExists(const std::string& filePath) {
    const std::string folder = filePath.substr(0, filePath.find_last_of(kSeparators));
    return engine::FileUtils::getInstance()->createDirectory(folder);
}

bool copyFile(const std::string& from, const std::string& to) {
    const std::string temporary = to + ".copying";
    ensureDirectoryExists(to);
    std::error_code error;
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, error);
    // The copy is built beside the target and renamed into place, so a copy that breaks off never
    // leaves `to` half written.
    if (!error) fs::rename(temporary, to, error);
    if (!error) return true;
    fs::remove(temporary, error);
    return fail("Error opening files!");
}

bool unzipFile(const std::string& zipPath, const std::string& destFolder) {
    auto reader = engine::ZipReader::fromFile(zipPath);
    if (!reader.isOpen()) return fail("Cannot open ZIP file! " + reader.error());
    for (const auto& entry : reader.entries()) {
        std::error_code error;
        // Folders are not created here: "a.png" needs destFolder to exist, and "ui/a.png" needs
        // "ui" in it already. An entry that is itself a folder fails the archive. Entries unpacked
        // before a failure stay on disk.
        if (entry.isFolder() || !fs::is_directory((fs::path(destFolder) / entry.name).parent_path(), error)) {
            return fail("Could not open destination file " + entry.name);
        }
        if (!reader.extract(entry, destFolder)) return fail(reader.error());
    }
    return true;
}

bool moveTempFilesToPatch(const fs::path& tempFolder, const fs::path& patchFolder) {
    try {
        // A missing folder counts as moved, so a merge that finished but was not recorded can be
        // repeated.
        if (!fs::exists(tempFolder)) return true;
        merge(tempFolder, patchFolder);
        // After the merge only emptied folders are left in it.
        fs::remove_all(tempFolder);
        return true;
    } catch (const fs::filesystem_error& failure) {
        return fail(std::string("文件移动失败: ") + failure.what());
    }
}

}  // namespace TRHotUpdate
