/*
 * Keeps checksummed records in the main table of one LMDB file, where each commit also stores a
 * mark with its number and the record count. A write puts a checksum before the value, commits
 * record and mark in one transaction, then seals the header. A read returns a value only if its
 * checksum holds, so a damaged record reads as a missing one.
 */
#include "kvstore/Database.h"

#include <fcntl.h>
#include <lmdb.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Log.h"
#include "kvstore/DatabaseDetail.h"

namespace kvstore::detail {

size_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const size_t size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

uint32_t checksum(std::string_view key, std::string_view value) {
    uLong sum = crc32_z(0, reinterpret_cast<const Bytef*>(key.data()), key.size());
    // An empty view may hold a null pointer, for which zlib returns its start value, and the key's
    // part of the sum would be lost.
    if (!value.empty()) sum = crc32_z(sum, reinterpret_cast<const Bytef*>(value.data()), value.size());
    return static_cast<uint32_t>(sum);
}

/// The value of a record, when its checksum holds.
std::optional<std::string_view> verified(std::string_view key, std::string_view record) {
    // A record of exactly 4 bytes is a valid empty value.
    if (record.size() < kChecksumSize) return std::nullopt;
    const std::string_view value = record.substr(kChecksumSize);
    const uint32_t sum = checksum(key, value);
    return std::memcmp(&sum, record.data(), kChecksumSize) == 0 ? std::optional(value) : std::nullopt;
}

std::string markRecord(const Mark& mark) {
    std::string value(reinterpret_cast<const char*>(&mark.commit), sizeof mark.commit);
    value.append(reinterpret_cast<const char*>(&mark.records), sizeof mark.records);
    const uint32_t sum = checksum(kMarkKey, value);
    return std::string(reinterpret_cast<const char*>(&sum), kChecksumSize) + value;
}

std::optional<Mark> markOf(std::string_view value) {
    Mark mark;
    if (value.size() != sizeof mark.commit + sizeof mark.records) return std::nullopt;
    std::memcpy(&mark.commit, value.data(), sizeof mark.commit);
    std::memcpy(&mark.records, value.data() + sizeof mark.commit, sizeof mark.records);
    return mark;
}

int writeMark(MDB_txn* transaction) {
    MDB_val key = toValue(kMarkKey), data;
    const bool marked = mdb_get(transaction, kRecords, &key, &data) == 0;
    MDB_stat statistics;
    if (const int status = mdb_stat(transaction, kRecords, &statistics); status != 0) return status;
    // The count is taken before the put below. With a mark already present, 6 entries are 5
    // records, and the put replaces that mark; a first mark in an empty tree counts 0.
    const std::string record = markRecord({mdb_txn_id(transaction), statistics.ms_entries - (marked ? 1 : 0)});
    data = toValue(record);
    return mdb_put(transaction, kRecords, &key, &data, 0);
}

/// LMDB cannot compare the keys of a table that was never opened.
int openRecords(MDB_env* environment) {
    MDB_txn* transaction = nullptr;
    int status = mdb_txn_begin(environment, nullptr, MDB_RDONLY, &transaction);
    if (status != 0) return status;
    MDB_dbi table;
    // A null name opens the main table, whose handle is 1, the value of kRecords, and stays valid
    // after the abort.
    status = mdb_dbi_open(transaction, nullptr, 0, &table);
    mdb_txn_abort(transaction);
    return status;
}

/// Commits go to the page cache with write(), not through the map: they survive a kill, and a full disk is an error
/// code instead of a signal.
int openEnvironment(const std::filesystem::path& file, MDB_env*& environment, size_t room, unsigned flags) {
    int status = mdb_env_create(&environment);
    if (status != 0) return status;
    // The map is twice the file's size rounded up to a power of two, and at least 64 MiB: a file
    // of 100 MiB rounds to 128 and gets 256.
    mdb_env_set_mapsize(environment, std::max(kInitialMapSize, std::bit_ceil(room) * 2));
    status = mdb_env_open(environment, file.c_str(), MDB_NOSUBDIR | MDB_NOSYNC | MDB_NOLOCK | flags, 0600);
    if (status == 0) status = openRecords(environment);
    // LMDB wants the environment closed after a failed open too; the caller must not close it
    // again.
    if (status != 0) mdb_env_close(environment);
    return status;
}

bool sendAll(int out, const void* bytes, size_t size) noexcept {
    for (auto* at = static_cast<const char*>(bytes); size > 0;) {
        const ssize_t sent = TEMP_FAILURE_RETRY(write(out, at, size));
        if (sent <= 0) return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

}  // namespace kvstore::detail

namespace kvstore {

using namespace detail;

std::unique_ptr<Database> Database::open(const std::filesystem::path& file) {
    MDB_env* environment = nullptr;
    // Asked before LMDB creates the file, which would then no longer look new.
    const bool created = sizeOf(file) == 0;
    int status = openEnvironment(file, environment, sizeOf(file));
    // A new file is marked at once, under both headers, as a rebuilt one is: a damaged file whose newest mark is lost
    // still shows by the older one that its counts count a mark.
    for (int commit = 0; created && status == 0 && commit < 2; ++commit) {
        MDB_txn* transaction = nullptr;
        status = mdb_txn_begin(environment, nullptr, 0, &transaction);
        if (status == 0 && (status = writeMark(transaction)) != 0) mdb_txn_abort(transaction);
        // Read before the commit, which frees the transaction whether or not it succeeds.
        const uint64_t number = status == 0 ? mdb_txn_id(transaction) : 0;
        if (status == 0 && (status = mdb_txn_commit(transaction)) == 0) sealHeader(environment, number);
        // A failure in openEnvironment has already closed the environment and skips this loop, so
        // each path closes it once.
        if (status != 0) mdb_env_close(environment);
    }
    if (status != 0) {
        base::logError("cannot open the store {}: {}", file.string(), mdb_strerror(status));
        return nullptr;
    }
    return std::unique_ptr<Database>(new Database(environment));
}

Database::~Database() {
    mdb_env_close(_environment);
}

std::optional<std::string> Database::get(std::string_view key) const {
    if (key == kMarkKey) return std::nullopt;
    MDB_txn* transaction = nullptr;
    if (mdb_txn_begin(_environment, nullptr, MDB_RDONLY, &transaction) != 0) return std::nullopt;
    MDB_val name = toValue(key), record;
    std::optional<std::string> value;
    // The record's bytes lie in the map and are valid until the transaction ends, so the value is
    // copied out before the abort.
    if (mdb_get(transaction, kRecords, &name, &record) == 0) value = verified(key, toView(record));
    mdb_txn_abort(transaction);
    return value;
}

bool Database::put(std::string_view key, std::optional<std::string_view> value) {
    if (key == kMarkKey) {
        base::logError("the key of a store's own mark cannot be written");
        return false;
    }
    std::optional<std::string> record;
    if (value) {
        const uint32_t sum = checksum(key, *value);
        record.emplace(reinterpret_cast<const char*>(&sum), kChecksumSize).append(*value);
    }
    int status;
    // A failed attempt leaves no transaction open, as resizing the map requires, and the whole
    // write then starts again. A break keeps MDB_MAP_FULL in the status for the log line.
    while ((status = _commit(key, record)) == MDB_MAP_FULL) {
        MDB_envinfo info;
        mdb_env_info(_environment, &info);
        if (mdb_env_set_mapsize(_environment, info.me_mapsize * 2) != 0) break;
    }
    if (status == 0) return true;
    const char* path = "";
    mdb_env_get_path(_environment, &path);
    base::logError("cannot write to the store {}: {}", path, mdb_strerror(status));
    return false;
}

int Database::_commit(std::string_view key, std::optional<std::string_view> record) {
    MDB_txn* transaction = nullptr;
    int status = mdb_txn_begin(_environment, nullptr, 0, &transaction);
    if (status != 0) return status;

    MDB_val name = toValue(key), data;
    const bool present = mdb_get(transaction, kRecords, &name, &data) == 0;
    // Removing an absent key or writing an identical record succeeds without a commit. The stored
    // checksum is compared too, so putting a value again replaces a damaged copy.
    const bool unchanged = record ? present && toView(data) == *record : !present;
    if (!unchanged) {
        data = toValue(record.value_or(""));
        status =
            record ? mdb_put(transaction, kRecords, &name, &data, 0) : mdb_del(transaction, kRecords, &name, nullptr);
        // Counted after the change and in its transaction: a sixth record and a mark that says 6
        // land together or not at all.
        if (status == 0) status = writeMark(transaction);
        if (status == 0) {
            const uint64_t number = mdb_txn_id(transaction);
            if ((status = mdb_txn_commit(transaction)) == 0) sealHeader(_environment, number);
            // The commit has freed the transaction even if it failed, so the abort below must not
            // be reached.
            return status;
        }
    }
    mdb_txn_abort(transaction);
    return status;
}

int Database::duplicateDescriptor() const {
    int descriptor = -1;
    mdb_env_get_fd(_environment, &descriptor);
    // The copy stays open after the store closes its own descriptor; -1 on failure.
    return fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

}  // namespace kvstore
