#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/NameTable.h"

namespace engine {

/// Lets a higher layer store assets under other names, and enciphered. Called on loader threads too.
class AssetMapper {
public:
    /// May replace the folder (which ends in "/") and the file name of a candidate path.
    virtual void mapCandidate(std::string& folder, std::string& file) = 0;
    /// Bytes that spare the read.
    virtual std::optional<std::string> cachedBytes(const std::string& fullPath) = 0;
    /// Turns the stored bytes into the file's content, in place.
    virtual void decode(const std::string& fullPath, std::string& bytes) = 0;

protected:
    ~AssetMapper() = default;
};

/// Lets a higher layer move the two writable folders. Both answers end in "/".
class WritableFolders {
public:
    virtual std::string writablePath() = 0;
    virtual std::string insyncPath() = 0;

protected:
    ~WritableFolders() = default;
};

/// Finds and reads files. A name is looked for in each search path in turn. The resulting full path is either
/// "assets/...", a file of the content pack, or starts with "/" and is a plain file; both may be passed back in as
/// names. Safe on any thread.
class FileUtils {
public:
    static constexpr std::string_view kAssetPrefix = "assets/";

    static FileUtils* getInstance();

    /// Where the content pack lies on this machine.
    void setContentFolder(const std::string& folder);
    /// The folder that the user gave the game. The writable folder is made inside it; false when that fails.
    bool setDataFolder(const std::string& folder);
    /// Absolute, and ends in "/". For the platform's own files; the game keeps to the writable folder.
    std::string getDataFolder() const;

    /// Each hook must live to the end of the process, or be unset first.
    void setAssetMapper(AssetMapper* mapper);
    void setWritableFolders(WritableFolders* folders) { _writableFolders = folders; }

    /// Entries end in "/". A relative one is taken from "assets/", which is itself always among them.
    std::vector<std::string> getSearchPaths() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    /// A path that is there already moves to the front when asked to, and otherwise stays where it is.
    void addSearchPath(const std::string& path, bool front = false);
    /// Forgets where names were found. Needed when a new file shadows an old one; changing the search paths does it.
    void purgeCachedEntries();

    /// Empty when there is no such file.
    std::string fullPathForFilename(const std::string& name) const;
    /// The candidate for one search path, or empty.
    std::string getPathForFilename(const std::string& name, const std::string& resolutionFolder,
                                   const std::string& searchPath) const;
    /// What to hand to the operating system, or to a library that opens files itself, for a full path.
    std::string nativePath(const std::string& fullPath) const;

    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    /// -1 when there is no such file.
    int64_t getFileSize(const std::string& name) const;
    /// The names of the files directly inside a folder, sorted. A relative folder lies in the content pack. Where the
    /// folder cannot be opened the list is empty, and `opened`, if given, is set false.
    std::vector<std::string> listFiles(const std::string& folder, bool* opened = nullptr) const;

    /// The whole file, text or binary; nothing when it is missing.
    std::optional<std::string> getContents(const std::string& name) const;
    /// The same, but a missing file reads as empty.
    std::string getStringFromFile(const std::string& name) const { return getContents(name).value_or(""); }

    /// Absolute, and end in "/". Saves go in the writable path; the in-sync path is for what stays on this device.
    std::string getWritablePath() const;
    std::string getInsyncPath() const;
    /// What both of those are while nothing has moved them.
    std::string getOriginWritablePath() const;

    // These take absolute paths only, so that the content pack cannot be changed.

    /// Replaces the file whole or not at all.
    bool writeStringToFile(std::string_view bytes, const std::string& path);
    /// With its parents. True also when it was there.
    bool createDirectory(const std::string& path);
    /// With all that it holds. True also when it was not there.
    bool removeDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    /// Replaces a file at the new path.
    bool renameFile(const std::string& from, const std::string& to);

private:
    FileUtils() = default;

    /// Where a name was found: the index of the search path in front of it, or one of these.
    using Found = uint32_t;
    /// The full path is the name itself.
    static constexpr Found kFoundAsNamed = UINT32_MAX;
    /// The asset mapper renamed it; the full path is in `_mappedPaths`.
    static constexpr Found kFoundMapped = UINT32_MAX - 1;

    void _purgeLocked();
    std::string _knownPathLocked(const std::string& name, Found found) const;
    /// `searchPath` is the index of the one that was tried, none for a name in the content pack.
    void _rememberLocked(const std::string& name, const std::string& path, std::optional<size_t> searchPath) const;
    void _forgetLocked(const std::string& name) const;

    mutable std::mutex _mutex;
    std::string _contentFolder;
    std::string _dataFolder;
    std::vector<std::string> _searchPaths{std::string(kAssetPrefix)};
    /// Where names were found. A full path is rebuilt from its search path rather than stored, so that the table stays
    /// small enough for the processor's cache when it holds many thousands of names.
    mutable base::NameTable<Found> _resolved;
    mutable std::unordered_map<std::string, std::string> _mappedPaths;
    /// Counts purges, so that a lookup that overlapped one does not store its stale answer.
    uint64_t _generation = 0;
    std::atomic<AssetMapper*> _mapper = nullptr;
    std::atomic<WritableFolders*> _writableFolders = nullptr;
};

/// The full path of a picture, or of the ".astc" or ".webp" file that the engine switches allow in its place.
std::string getReplacePath(const std::string& name);

/// The name with ".ogg" for its extension, when the engine switch allows that and such a file exists; else the name.
std::string getFileNameToOgg(const std::string& name);

}  // namespace engine
