#include "support/StoreFile.h"

#include <lmdb.h>
#include <unistd.h>

#include <random>
#include <stdexcept>

#include "base/Files.h"
#include "support/Sandbox.h"

namespace support {
namespace {

std::string_view viewOf(const MDB_val& value) {
    return {static_cast<const char*>(value.mv_data), value.mv_size};
}

void check(int status, const char* what) {
    if (status != 0) throw std::runtime_error(std::string(what) + ": " + mdb_strerror(status));
}

std::string bytesOf(const std::filesystem::path& file) {
    auto bytes = base::readFile(file);
    if (!bytes) throw std::runtime_error("cannot read " + file.string());
    return std::move(*bytes);
}

/// Where the record's key and value lie side by side, as a leaf page holds them.
size_t offsetOf(const std::string& bytes, const StoredRecords::value_type& record) {
    return bytes.find(record.first + record.second);
}

}  // namespace

StoredRecords recordsIn(const std::filesystem::path& file) {
    MDB_env* environment = nullptr;
    check(mdb_env_create(&environment), "mdb_env_create");
    mdb_env_set_mapsize(environment, std::filesystem::file_size(file) * 2 + (1 << 20));
    StoredRecords records;
    MDB_txn* transaction = nullptr;
    MDB_cursor* cursor = nullptr;
    try {
        check(mdb_env_open(environment, file.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0600), file.c_str());
        check(mdb_txn_begin(environment, nullptr, MDB_RDONLY, &transaction), "mdb_txn_begin");
        MDB_dbi table;
        check(mdb_dbi_open(transaction, nullptr, 0, &table), "mdb_dbi_open");
        check(mdb_cursor_open(transaction, table, &cursor), "mdb_cursor_open");
        MDB_val key, value;
        for (auto step = MDB_FIRST; mdb_cursor_get(cursor, &key, &value, step) == 0; step = MDB_NEXT)
            records.emplace(viewOf(key), viewOf(value));
    } catch (...) {
        mdb_env_close(environment);
        throw;
    }
    mdb_cursor_close(cursor);
    mdb_txn_abort(transaction);
    mdb_env_close(environment);
    return records;
}

bool damageRecord(const std::filesystem::path& file, const StoredRecords::value_type& record) {
    std::string bytes = bytesOf(file);
    const size_t at = offsetOf(bytes, record);
    if (at == std::string::npos || bytes.find(record.first + record.second, at + 1) != std::string::npos) return false;
    bytes[at + record.first.size() + record.second.size() - 1] ^= 0x20;
    writeFile(file, bytes);
    return true;
}

std::set<std::string> damagePageOf(const std::filesystem::path& file, const StoredRecords::value_type& record) {
    std::string bytes = bytesOf(file);
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    const size_t at = offsetOf(bytes, record);
    if (at == std::string::npos || at / pageSize != (at + record.first.size() + record.second.size()) / pageSize)
        return {};
    const size_t start = at / pageSize * pageSize;
    const std::string_view page = std::string_view(bytes).substr(start, pageSize);
    std::set<std::string> onPage;
    // A record too long for a page keeps only its key there.
    for (const auto& stored : recordsIn(file)) {
        const size_t whole = offsetOf(bytes, stored);
        if (whole == std::string::npos ? page.find(stored.first) != page.npos : whole / pageSize == start / pageSize)
            onPage.insert(stored.first);
    }
    std::mt19937 random(static_cast<uint32_t>(start));
    for (size_t n = start; n < start + page.size(); ++n) bytes[n] = static_cast<char>(random());
    writeFile(file, bytes);
    return onPage;
}

}  // namespace support
