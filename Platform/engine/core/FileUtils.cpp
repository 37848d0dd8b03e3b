/*
 * Turns asset names into full paths, and reads, lists and changes files. A lookup asks the table
 * of known names, then probes the search paths in order, passing each candidate through the asset
 * mapper, and remembers the hit. Full paths keep their "assets/" form until nativePath swaps in
 * the content folder. One mutex guards the folders, the search paths and the table; helpers ending
 * in Locked expect the caller to hold it, whereas nativePath takes it itself and must be called
 * without it.
 */
#include "engine/core/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/Files.h"
#include "engine/core/EngineConfig.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

/// The game may delete its writable folder whole, so that is never the folder which the user named.
constexpr std::string_view kWritableFolder = "files/";

bool isAbsolute(std::string_view path) {
    return path.starts_with('/');
}

bool isPackaged(std::string_view path) {
    return path.starts_with(FileUtils::kAssetPrefix);
}

std::string withSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    return withSlash(fs::absolute(folder, error).lexically_normal().string());
}

/// A folder as a search path spells it.
std::string fullFolder(const std::string& path) {
    if (path.empty()) return std::string(FileUtils::kAssetPrefix);
    // The slash goes on before the prefix test, so "assets" becomes "assets/" and not
    // "assets/assets/"; "ui" becomes "assets/ui/" and "/mods" becomes "/mods/".
    const std::string folder = withSlash(path);
    return isAbsolute(folder) || isPackaged(folder) ? folder : std::string(FileUtils::kAssetPrefix) + folder;
}

bool isRegularFile(const std::string& nativePath) {
    std::error_code error;
    return fs::is_regular_file(nativePath, error);
}

std::string withExtension(const std::string& name, const char* extension) {
    return std::string(base::withoutExtension(name)) + extension;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static auto* instance = new FileUtils;
    return instance;
}

void FileUtils::setContentFolder(const std::string& folder) {
    const std::lock_guard lock(_mutex);
    _contentFolder = absoluteFolder(folder);
    // Remembered content-pack paths are returned without another look at the disk, so hits from
    // the previous folder have to go.
    _purgeLocked();
}

bool FileUtils::setDataFolder(const std::string& folder) {
    const std::string absolute = absoluteFolder(folder);
    const std::string writable = absolute + std::string(kWritableFolder);
    // createDirectory also succeeds for a folder that was already there, whatever its permissions,
    // hence the access test. On failure the earlier data folder stays in force.
    if (!createDirectory(writable) || access(writable.c_str(), R_OK | W_OK | X_OK) != 0) return false;
    const std::lock_guard lock(_mutex);
    _dataFolder = absolute;
    return true;
}

std::string FileUtils::getDataFolder() const {
    const std::lock_guard lock(_mutex);
    return _dataFolder;
}

void FileUtils::setAssetMapper(AssetMapper* mapper) {
    // The mapper is swapped before the purge: a lookup that still used the old one then sees a
    // changed generation and does not store its answer.
    _mapper = mapper;
    purgeCachedEntries();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    const std::lock_guard lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    const auto addOnce = [&](const std::string& path) {
        const std::string folder = fullFolder(path);
        if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(folder);
    };
    std::ranges::for_each(paths, addOnce);
    // An empty path stands for the content pack itself, which comes last unless listed earlier:
    // {"ui", "/mods", "ui/"} gives "assets/ui/", "/mods/", "assets/".
    addOnce("");

    const std::lock_guard lock(_mutex);
    _searchPaths = std::move(folders);
    _purgeLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string folder = fullFolder(path);
    const std::lock_guard lock(_mutex);
    if (front) {
        std::erase(_searchPaths, folder);
        _searchPaths.insert(_searchPaths.begin(), folder);
    } else if (std::ranges::find(_searchPaths, folder) == _searchPaths.end()) {
        _searchPaths.push_back(folder);
    }
    // Known names hold indexes into the list, and an insertion at the front shifts the folders
    // behind them.
    _purgeLocked();
}

void FileUtils::purgeCachedEntries() {
    const std::lock_guard lock(_mutex);
    _purgeLocked();
}

void FileUtils::_purgeLocked() {
    _resolved.clear();
    _mappedPaths.clear();
    ++_generation;
}

std::string FileUtils::_knownPathLocked(const std::string& name, Found found) const {
    if (found == kFoundAsNamed) return name;
    if (found == kFoundMapped) return _mappedPaths.at(name);
    return _searchPaths[found] + name;
}

void FileUtils::_rememberLocked(const std::string& name, const std::string& path,
                                std::optional<size_t> searchPath) const {
    // The sizes must add up as well, since folder and name could overlap: "/a/b" starts with "/a/"
    // and ends with "a/b", yet is not "/a/a/b".
    const auto liesIn = [&](const std::string& folder) {
        return path.size() == folder.size() + name.size() && path.starts_with(folder) && path.ends_with(name);
    };
    Found found = kFoundMapped;
    if (path == name) {
        found = kFoundAsNamed;
    } else if (searchPath && liesIn(_searchPaths[*searchPath])) {
        found = static_cast<Found>(*searchPath);
    } else {
        _mappedPaths[name] = path;
    }
    _resolved.assign(name, found);
}

void FileUtils::_forgetLocked(const std::string& name) const {
    _resolved.erase(name);
    _mappedPaths.erase(name);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : "";

    std::unique_lock lock(_mutex);
    if (const Found* found = _resolved.find(name)) {
        std::string known = _knownPathLocked(name, *found);
        // The content pack stays as it is, but a plain file may have been deleted since.
        if (isPackaged(known) || isRegularFile(known)) return known;
        // A vanished file falls through to the full search, which may find the name in another
        // search path.
        _forgetLocked(name);
    }
    const bool packaged = isPackaged(name);
    // A name with the "assets/" prefix already holds its folder, so one empty search path makes it
    // tried as it stands.
    const auto searchPaths = packaged ? std::vector<std::string>{""} : _searchPaths;
    const uint64_t generation = _generation;
    // getPathForFilename reaches nativePath, which locks the same non-recursive mutex, so holding
    // it here would deadlock. The loop works on a copy of the list, which other threads cannot
    // change.
    lock.unlock();

    for (size_t index = 0; index < searchPaths.size(); ++index) {
        std::string path = getPathForFilename(name, "", searchPaths[index]);
        if (path.empty()) continue;
        lock.lock();
        // The same generation means the same search paths, so the index still names the folder that was tried.
        if (generation == _generation) _rememberLocked(name, path, packaged ? std::nullopt : std::optional(index));
        return path;
    }
    // Misses are not remembered, so a file that appears later is found without a purge, at the
    // cost of probing the search paths again.
    return {};
}

std::string FileUtils::getPathForFilename(const std::string& name, const std::string& resolutionFolder,
                                          const std::string& searchPath) const {
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is the file.
    // "ui/a.png" with "hd" and "assets/" gives folder "assets/ui/hd/" and file "a.png".
    const size_t fileStart = name.rfind('/') + 1;
    std::string folder = withSlash(searchPath + name.substr(0, fileStart) + resolutionFolder);
    std::string file = name.substr(fileStart);
    if (AssetMapper* mapper = _mapper) mapper->mapCandidate(folder, file);
    const std::string path = folder + file;
    return isRegularFile(nativePath(path)) ? path : "";
}

std::string FileUtils::nativePath(const std::string& fullPath) const {
    if (!isPackaged(fullPath)) return fullPath;
    const std::lock_guard lock(_mutex);
    // With the content folder "/opt/game/", "assets/ui/a.png" becomes "/opt/game/ui/a.png". Until
    // a content folder is set the answer is empty, which the file checks treat as missing.
    return _contentFolder.empty() ? "" : _contentFolder + fullPath.substr(kAssetPrefix.size());
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    if (name.empty()) return false;
    const auto searchPaths = isAbsolute(name) || isPackaged(name) ? std::vector<std::string>{""} : getSearchPaths();
    return std::ranges::any_of(searchPaths, [&](const std::string& searchPath) {
        std::error_code error;
        return fs::is_directory(nativePath(searchPath + name), error);
    });
}

int64_t FileUtils::getFileSize(const std::string& name) const {
    std::error_code error;
    // The empty path of a failed lookup makes file_size report an error. The size is that of the
    // stored bytes, before the mapper decodes them.
    const auto size = fs::file_size(nativePath(fullPathForFilename(name)), error);
    return error ? -1 : static_cast<int64_t>(size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder, bool* opened) const {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entry(nativePath(fullFolder(folder)), error);
    if (opened) *opened = !error;
    for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
        if (isRegularFile(entry->path())) names.push_back(entry->path().filename());
    }
    std::ranges::sort(names);
    return names;
}

std::optional<std::string> FileUtils::getContents(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    // Loaded once, so that both calls below go to the same mapper even if another thread swaps it.
    // Cached bytes skip decode, so they must already be the finished content.
    AssetMapper* mapper = _mapper;
    if (auto cached = mapper ? mapper->cachedBytes(path) : std::nullopt) return cached;
    auto bytes = base::readFile(nativePath(path));
    if (bytes && mapper) mapper->decode(path, *bytes);
    return bytes;
}

std::string FileUtils::getWritablePath() const {
    WritableFolders* folders = _writableFolders;
    return folders ? folders->writablePath() : getOriginWritablePath();
}

std::string FileUtils::getInsyncPath() const {
    WritableFolders* folders = _writableFolders;
    return folders ? folders->insyncPath() : getOriginWritablePath();
}

std::string FileUtils::getOriginWritablePath() const {
    const std::string folder = getDataFolder();
    return folder.empty() ? "" : folder + std::string(kWritableFolder);
}

bool FileUtils::writeStringToFile(std::string_view bytes, const std::string& path) {
    return isAbsolute(path) && base::saveFile(path, bytes);
}

bool FileUtils::createDirectory(const std::string& path) {
    if (!isAbsolute(path)) return false;
    std::error_code error;
    fs::create_directories(path, error);
    // The result is judged by what is there now, since create_directories returns false for a
    // folder that already existed.
    return fs::is_directory(path, error);
}

bool FileUtils::removeDirectory(const std::string& path) {
    // Refuses the root, also when spelt "/a/..", which normalises to "/" and has no relative part.
    if (!isAbsolute(path) || !fs::path(path).lexically_normal().has_relative_path()) return false;
    std::error_code error;
    fs::remove_all(path, error);
    return !error;
}

bool FileUtils::removeFile(const std::string& path) {
    return isAbsolute(path) && unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return isAbsolute(from) && isAbsolute(to) && std::rename(from.c_str(), to.c_str()) == 0;
}

std::string getReplacePath(const std::string& name) {
    const FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    // The name itself wins over its replacements, and ".astc" over ".webp"; the result stays empty
    // when none is found.
    if (path.empty() && EngineConfig::isPictureReplaceAstc())
        path = files->fullPathForFilename(withExtension(name, ".astc"));
    if (path.empty() && EngineConfig::isPictureReplaceWebp())
        path = files->fullPathForFilename(withExtension(name, ".webp"));
    return path;
}

std::string getFileNameToOgg(const std::string& name) {
    const std::string ogg = withExtension(name, ".ogg");
    return EngineConfig::isAndroidMp3ReplaceOgg() && FileUtils::getInstance()->isFileExist(ogg) ? ogg : name;
}

}  // namespace engine
