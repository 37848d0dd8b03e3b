#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kvstore/Store.h"

/// One storage space: a key-value store and a folder of documents. A synced space holds the player's data, which can be
/// carried to another device; a local one stays here. Values are safe on any thread, documents on the main one.
class DataSaveSpace {
public:
    DataSaveSpace(const std::string& name, bool isSync) : DataSaveSpace(name, "", isSync) {}
    DataSaveSpace(const std::string& name, const std::string& cryptKey, bool isSync);

    static std::string generateFinalSpaceName(const std::string& name, bool isSync);
    static std::filesystem::path generateMMKVFilePath(bool isSync, const std::string& name);
    static std::filesystem::path generateDocumentFilePath(bool isSync, const std::string& name);

    /// Each getter tells `found`, when given, whether the key was there.
    bool getBoolForKey(std::string_view key, bool fallback = false, bool* found = nullptr) const;
    int getIntegerForKey(std::string_view key, int fallback = 0, bool* found = nullptr) const;
    int64_t getInt64ForKey(std::string_view key, int64_t fallback = 0, bool* found = nullptr) const;
    float getFloatForKey(std::string_view key, float fallback = 0, bool* found = nullptr) const;
    double getDoubleForKey(std::string_view key, double fallback = 0, bool* found = nullptr) const;
    std::string getStringForKey(std::string_view key, const std::string& fallback = {}, bool* found = nullptr) const;
    std::vector<std::string> getVectorForKey(std::string_view key, const std::vector<std::string>& fallback = {},
                                             bool* found = nullptr) const;
    /// The fallback is in Base64, like what is stored. Throws std::runtime_error for a text that is not.
    std::string getDataForKey(std::string_view key, const std::string& fallbackText = {}, bool* found = nullptr) const;

    bool setBoolForKey(std::string_view key, bool value) { return _store->setBool(key, value); }
    bool setIntegerForKey(std::string_view key, int value) { return _store->setInt32(key, value); }
    bool setInt64ForKey(std::string_view key, int64_t value) { return _store->setInt64(key, value); }
    bool setFloatForKey(std::string_view key, float value) { return _store->setFloat(key, value); }
    bool setDoubleForKey(std::string_view key, double value) { return _store->setDouble(key, value); }
    bool setStringForKey(std::string_view key, std::string_view value) { return _store->setString(key, value); }
    bool setVectorForKey(std::string_view key, const std::vector<std::string>& values) {
        return _store->setStringList(key, values);
    }
    bool setDataForKey(std::string_view key, std::string_view bytes);
    void removeKey(std::string_view key) { _store->remove(key); }

    const std::shared_ptr<kvstore::Store>& getMMKV() const { return _store; }
    bool backupMMKV() const { return _store->backupTo(_storeFolder / "backup"); }
    bool restoreMMKV() { return _store->restoreFrom(_storeFolder / "backup"); }
    /// Opens the store again after it was closed.
    void reopen();

    /// The document folder, ending in "/".
    std::string getFilesFolder() const { return _documentFolder / ""; }
    std::string getWritablePath() const { return getFilesFolder(); }
    void addSearchPath(bool front);

    bool persistFile(const std::string& name, std::string_view content);
    bool readFile(const std::string& name, std::string& out) const;
    /// These two work in the background, in the order asked, and call `done` on the worker thread.
    bool persistFile(const std::string& name, std::string content, std::function<void(bool)> done);
    bool readFile(const std::string& name, std::function<void(std::string)> done) const;
    /// True only when all the bytes were there.
    bool readPartialFile(const std::string& name, std::string& out, size_t offset, size_t length) const;
    bool removeFile(const std::string& name);
    std::set<std::string> listAllFiles() const { return _documentNames; }

private:
    void _initFileFolder();

    const std::string _id;
    const std::string _cryptKey;
    const std::filesystem::path _storeFolder;
    const std::filesystem::path _documentFolder;
    std::shared_ptr<kvstore::Store> _store;
    std::set<std::string> _documentNames;
};
