#include "engine_ext/storage/DataSaveSpace.h"

#include <fstream>
#include <stdexcept>

#include "base/Base64.h"
#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "engine_ext/storage/StorageFolders.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::TaskPool;

namespace {

fs::path kindRoot(bool isSync) {
    return isSync ? Utils::getSyncDir() : Utils::getLocalDir();
}

template <typename T>
T valueOr(std::optional<T> value, const T& fallback, bool* found) {
    if (found) *found = value.has_value();
    return std::move(value).value_or(fallback);
}

}  // namespace

DataSaveSpace::DataSaveSpace(const std::string& name, const std::string& cryptKey, bool isSync)
    : _id(generateFinalSpaceName(name, isSync)),
      _cryptKey(cryptKey),
      _storeFolder(generateMMKVFilePath(isSync, name)),
      _documentFolder(generateDocumentFilePath(isSync, name)) {
    reopen();
    _initFileFolder();
}

std::string DataSaveSpace::generateFinalSpaceName(const std::string& name, bool isSync) {
    return (isSync ? "_sync_" : "_local_") + name;
}

fs::path DataSaveSpace::generateMMKVFilePath(bool isSync, const std::string& name) {
    return kindRoot(isSync) / "mmkv" / name;
}

fs::path DataSaveSpace::generateDocumentFilePath(bool isSync, const std::string& name) {
    return kindRoot(isSync) / "document" / name;
}

void DataSaveSpace::reopen() {
    _store = kvstore::Store::open(_id, _storeFolder, _cryptKey);
}

void DataSaveSpace::_initFileFolder() {
    FileUtils::getInstance()->createDirectory(_documentFolder);
    base::removeStraySaves(_documentFolder);
    const auto names = FileUtils::getInstance()->listFiles(_documentFolder);
    _documentNames.insert(names.begin(), names.end());
}

bool DataSaveSpace::getBoolForKey(std::string_view key, bool fallback, bool* found) const {
    return valueOr(_store->getBool(key), fallback, found);
}

int DataSaveSpace::getIntegerForKey(std::string_view key, int fallback, bool* found) const {
    return valueOr(_store->getInt32(key), fallback, found);
}

int64_t DataSaveSpace::getInt64ForKey(std::string_view key, int64_t fallback, bool* found) const {
    return valueOr(_store->getInt64(key), fallback, found);
}

float DataSaveSpace::getFloatForKey(std::string_view key, float fallback, bool* found) const {
    return valueOr(_store->getFloat(key), fallback, found);
}

double DataSaveSpace::getDoubleForKey(std::string_view key, double fallback, bool* found) const {
    return valueOr(_store->getDouble(key), fallback, found);
}

std::string DataSaveSpace::getStringForKey(std::string_view key, const std::string& fallback, bool* found) const {
    return valueOr(_store->getString(key), fallback, found);
}

std::vector<std::string> DataSaveSpace::getVectorForKey(std::string_view key, const std::vector<std::string>& fallback,
                                                        bool* found) const {
    return valueOr(_store->getStringList(key), fallback, found);
}

std::string DataSaveSpace::getDataForKey(std::string_view key, const std::string& fallbackText, bool* found) const {
    std::string error;
    auto bytes = base::base64Decode(getStringForKey(key, fallbackText, found), &error);
    if (!bytes) throw std::runtime_error(error);
    return std::move(*bytes);
}

bool DataSaveSpace::setDataForKey(std::string_view key, std::string_view bytes) {
    return setStringForKey(key, base::base64Encode(bytes));
}

void DataSaveSpace::addSearchPath(bool front) {
    FileUtils::getInstance()->addSearchPath(getFilesFolder(), front);
}

bool DataSaveSpace::persistFile(const std::string& name, std::string_view content) {
    if (!base::saveFile(_documentFolder / name, content)) return false;
    _documentNames.insert(name);
    return true;
}

bool DataSaveSpace::persistFile(const std::string& name, std::string content, std::function<void(bool)> done) {
    auto persistFileWorker = [path = _documentFolder / name, content = std::move(content), done = std::move(done)] {
        const bool saved = base::saveFile(path, content);
        if (done) done(saved);
    };
    TaskPool::getInstance()->enqueue(TaskPool::Queue::Io, std::move(persistFileWorker));
    _documentNames.insert(name);
    return true;
}

bool DataSaveSpace::readFile(const std::string& name, std::string& out) const {
    auto bytes = base::readFile(_documentFolder / name);
    if (bytes) out = std::move(*bytes);
    return bytes.has_value();
}

bool DataSaveSpace::readFile(const std::string& name, std::function<void(std::string)> done) const {
    auto readFileWorker = [path = _documentFolder / name, done = std::move(done)] {
        if (done) done(base::readFile(path).value_or(""));
    };
    TaskPool::getInstance()->enqueue(TaskPool::Queue::Io, std::move(readFileWorker));
    return true;
}

bool DataSaveSpace::readPartialFile(const std::string& name, std::string& out, size_t offset, size_t length) const {
    std::ifstream file(_documentFolder / name, std::ios::binary);
    if (!file) return false;
    out.resize(length);
    return file.seekg(static_cast<std::streamoff>(offset))
        .read(out.data(), static_cast<std::streamsize>(length))
        .good();
}

bool DataSaveSpace::removeFile(const std::string& name) {
    _documentNames.erase(name);
    return FileUtils::getInstance()->removeFile(_documentFolder / name);
}
