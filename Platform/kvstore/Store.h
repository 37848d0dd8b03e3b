#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvstore {

class Database;

/// A named, memory-mapped key-value store. A write that has returned true survives the process being killed; flush()
/// also makes it survive a power cut. Safe on any thread.
///
/// A getter gives nothing when the key is absent. Bools and numbers can be read as each other; a text or a list only as
/// what it is.
class Store {
public:
    /// The folder of the stores that are opened without one of their own.
    static void initialize(const std::filesystem::path& root);

    /// The live store of this id, opened first if need be; never null. The folder is created, and holds all the store's
    /// files. With a `cryptKey`, keys and values are encrypted. A damaged file is set aside, and the store keeps every
    /// record of its newest state that verifies, with those that only the state one write older can give, or starts
    /// empty when none can be read; one that cannot be opened at all, or set aside, acts like a closed store.
    static std::shared_ptr<Store> open(const std::string& id, const std::filesystem::path& folder = {},
                                       const std::string& cryptKey = {});

    ~Store();

    std::optional<bool> getBool(std::string_view key) const;
    std::optional<int32_t> getInt32(std::string_view key) const;
    std::optional<uint32_t> getUInt32(std::string_view key) const;
    std::optional<int64_t> getInt64(std::string_view key) const;
    std::optional<float> getFloat(std::string_view key) const;
    std::optional<double> getDouble(std::string_view key) const;
    std::optional<std::string> getString(std::string_view key) const;
    std::optional<std::vector<std::string>> getStringList(std::string_view key) const;

    bool setBool(std::string_view key, bool value) { return setInt64(key, value); }
    bool setInt32(std::string_view key, int32_t value) { return setInt64(key, value); }
    bool setUInt32(std::string_view key, uint32_t value) { return setInt64(key, value); }
    bool setInt64(std::string_view key, int64_t value);
    bool setFloat(std::string_view key, float value) { return setDouble(key, value); }
    bool setDouble(std::string_view key, double value);
    bool setString(std::string_view key, std::string_view value);
    bool setStringList(std::string_view key, const std::vector<std::string>& values);

    bool contains(std::string_view key) const;
    /// True also when the key was absent.
    bool remove(std::string_view key);

    bool flush();
    /// From now on reads find nothing and writes fail, and open() reads the files afresh.
    void close();

    bool backupTo(const std::filesystem::path& folder) const;
    /// Replaces the content by that of a backup. A missing or damaged backup changes nothing.
    bool restoreFrom(const std::filesystem::path& folder);

private:
    Store(std::string id, std::filesystem::path folder, std::string cryptKey);

    std::optional<std::string> _read(std::string_view key) const;
    bool _write(std::string_view key, std::string_view record);

    const std::string _id;
    const std::filesystem::path _folder;
    const std::string _cryptKey;
    mutable std::mutex _mutex;
    std::unique_ptr<Database> _database;
};

}  // namespace kvstore
