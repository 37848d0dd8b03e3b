#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct MDB_env;

namespace kvstore {

/// One LMDB file of checksummed records. Its user does the locking, and keeps keys within kMaxKeySize.
class Database {
public:
    static constexpr size_t kMaxKeySize = 500;

    /// Creates the file when it is missing. Null, with a log line, on failure. Rebuild an existing file first: LMDB
    /// trusts what it maps.
    static std::unique_ptr<Database> open(const std::filesystem::path& file);

    enum class Copy { Done, Damaged, Failed };

    /// Writes the verified records of one file into a newly built one, which may replace it. A garbled page makes LMDB
    /// crash or loop, so a child process does the reading. Unless it is done, `to` stays as it was.
    static Copy copyVerified(const std::filesystem::path& from, const std::filesystem::path& to);

    Database(const Database&) = delete;
    ~Database();

    std::optional<std::string> get(std::string_view key) const;
    /// No value removes the key.
    bool put(std::string_view key, std::optional<std::string_view> value);

    /// A new descriptor of the file, for the caller to close.
    int duplicateDescriptor() const;

private:
    explicit Database(MDB_env* environment) : _environment(environment) {}

    int _commit(std::string_view key, std::optional<std::string_view> record);

    MDB_env* _environment;
};

}  // namespace kvstore
