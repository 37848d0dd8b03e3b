#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "base/Json.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Ref.h"

/// Reads the packed-asset index, which says under which names assets are stored and which are enciphered, and applies
/// it to the engine's file reads. Without an index it changes nothing. Once made, it is safe on any thread.
class BigFile : public engine::Ref, public engine::AssetMapper {
public:
    /// The first call, at launch, hooks the instance into the file utilities.
    static BigFile* getInstance();

    explicit BigFile(bool cacheEnabled);

    /// The key is the application's package name.
    void setupPackName();
    void setupConfFileRoot();

    /// Enciphers or deciphers in place, and returns the key's length. An empty key leaves the bytes alone.
    size_t rc4_crypt(std::span<char> bytes) const;
    bool needDecode(const std::string& path) const;
    void targetFileNameFromDirAndFile(std::string& dir, std::string& file) const;

    /// Deciphered files, by full path. These do nothing when the cache is disabled.
    void saveDataToCache(const std::string& path, const std::string& bytes);
    std::optional<std::string> getDataFromCache(const std::string& path) const;
    void clearDataCache();

    void mapCandidate(std::string& folder, std::string& file) override { targetFileNameFromDirAndFile(folder, file); }
    std::optional<std::string> cachedBytes(const std::string& fullPath) override { return getDataFromCache(fullPath); }
    void decode(const std::string& fullPath, std::string& bytes) override;

private:
    static std::string _getAndroidPackageName();
    /// This platform has no such identifier.
    static std::string _getIOSAppId() { return {}; }

    const std::string _indexPath;
    /// What stands before the index's own name in its full path.
    std::string _rootPrefix;
    std::string _key;
    base::Json _pathMap;
    base::Json _decodeMap;

    const bool _cacheEnabled;
    mutable std::mutex _cacheMutex;
    std::map<std::string, std::string> _cache;
};
