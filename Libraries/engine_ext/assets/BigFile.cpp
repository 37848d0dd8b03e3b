#include "engine_ext/assets/BigFile.h"

#include <array>
#include <numeric>

#include "base/Files.h"
#include "base/Log.h"
#include "java/Class.h"

using engine::FileUtils;

namespace {

constexpr const char* kIndexName = "bin/Data/mainData";

}  // namespace

BigFile* BigFile::getInstance() {
    static BigFile* const s_sharedBigFile = [] {
        auto* instance = new BigFile(false);
        FileUtils::getInstance()->setAssetMapper(instance);
        return instance;
    }();
    return s_sharedBigFile;
}

BigFile::BigFile(bool cacheEnabled)
    : _indexPath(FileUtils::getInstance()->fullPathForFilename(kIndexName)), _cacheEnabled(cacheEnabled) {
    if (const size_t at = _indexPath.find(kIndexName); at != std::string::npos) _rootPrefix = _indexPath.substr(0, at);
    setupPackName();
    setupConfFileRoot();
}

std::string BigFile::_getAndroidPackageName() {
    return java::kEngineHelper.call<std::string>("getPackageName");
}

void BigFile::setupPackName() {
    _key = _getAndroidPackageName();
}

void BigFile::setupConfFileRoot() {
    if (_indexPath.empty()) return;
    std::string text = base::readFile(FileUtils::getInstance()->nativePath(_indexPath)).value_or("");
    rc4_crypt(text);
    const auto index = base::Json::parse(text);
    if (!index.isObject()) base::logError("the asset index {} is damaged, or made for another package", _indexPath);
    _pathMap = index["path"];
    _decodeMap = index["decode"];
}

size_t BigFile::rc4_crypt(std::span<char> bytes) const {
    if (_key.empty()) return 0;
    std::array<uint8_t, 256> state;
    std::iota(state.begin(), state.end(), 0);
    uint8_t j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        j += state[i] + static_cast<uint8_t>(_key[i % _key.size()]);
        std::swap(state[i], state[j]);
    }
    // Unlike the published cipher, i starts at 0 and j carries on. Packed assets depend on both.
    uint8_t i = 0;
    for (char& byte : bytes) {
        j += state[i];
        std::swap(state[i], state[j]);
        byte = static_cast<char>(byte ^ state[static_cast<uint8_t>(state[i] + state[j])]);
        ++i;
    }
    return _key.size();
}

bool BigFile::needDecode(const std::string& path) const {
    return path.find(_rootPrefix) != std::string::npos && !_decodeMap[path.substr(_rootPrefix.size())].isNull();
}

void BigFile::targetFileNameFromDirAndFile(std::string& dir, std::string& file) const {
    const std::string candidate = dir + file;
    // Only a name under the packaged assets is looked up, where cutting the prefix's length off any name would look
    // up a name in the writable area too: "/data/u/pic.png" would lose "/data/u" and, were "/pic.png" listed, read
    // another file from the packaged assets. For the packaged-asset search path both ways give the same name.
    if (!candidate.starts_with(FileUtils::kAssetPrefix)) return;
    const base::Json& entry = _pathMap[candidate.substr(FileUtils::kAssetPrefix.size())];
    if (entry.isNull()) return;

    const std::string stored = std::string(FileUtils::kAssetPrefix) + entry["fileName"].asString();
    dir = stored.substr(0, stored.rfind('/') + 1);
    file = stored.substr(dir.size());
}

void BigFile::decode(const std::string& fullPath, std::string& bytes) {
    if (!needDecode(fullPath)) return;
    rc4_crypt(bytes);
    saveDataToCache(fullPath, bytes);
}

void BigFile::saveDataToCache(const std::string& path, const std::string& bytes) {
    if (!_cacheEnabled) return;
    const std::lock_guard lock(_cacheMutex);
    _cache[path] = bytes;
}

std::optional<std::string> BigFile::getDataFromCache(const std::string& path) const {
    const std::lock_guard lock(_cacheMutex);
    const auto found = _cache.find(path);
    return found == _cache.end() ? std::nullopt : std::optional(found->second);
}

void BigFile::clearDataCache() {
    const std::lock_guard lock(_cacheMutex);
    _cache.clear();
}
