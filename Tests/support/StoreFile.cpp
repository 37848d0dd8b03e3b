#include "support/StoreFile.h"

#include <lmdb.h>
#include <unistd.h>

#include <random>
#include <stdexcept>
#include <vector>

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

/// A record as a leaf page of the file holds it. Pages begin with their number (8 bytes), 2 spare bytes, their flags
/// (2) and the two ends of their free space (2 + 2); the offsets of their records follow. A record begins with the low
/// and high halves of its value's size (2 + 2), its flags (2) and its key's size (2); its key and value follow. A page
/// may keep old bytes in its free space, and a page that no tree uses may still be in the file.
struct Node {
    size_t page;
    size_t valueAt;
    std::string key;
};

constexpr uint16_t kLeafPage = 0x02;
constexpr size_t kPageHeaderSize = 16;
constexpr size_t kNodeHeaderSize = 8;

uint16_t wordAt(std::string_view bytes, size_t at) {
    return at + 2 <= bytes.size() ? uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8) : 0;
}

std::vector<Node> nodesIn(const std::string& bytes) {
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::vector<Node> nodes;
    for (size_t page = 2; (page + 1) * pageSize <= bytes.size(); ++page) {
        const std::string_view content = std::string_view(bytes).substr(page * pageSize, pageSize);
        if (!(wordAt(content, 10) & kLeafPage)) continue;
        for (size_t slot = kPageHeaderSize; slot < std::min<size_t>(wordAt(content, 12), pageSize); slot += 2) {
            const size_t at = wordAt(content, slot), keySize = wordAt(content, at + 6);
            if (at + kNodeHeaderSize + keySize > pageSize) break;
            nodes.push_back({page, page * pageSize + at + kNodeHeaderSize + keySize,
                             std::string(content.substr(at + kNodeHeaderSize, keySize))});
        }
    }
    return nodes;
}

bool holds(const Node& node, const std::string& bytes, const StoredRecords::value_type& record) {
    return node.key == record.first && bytes.compare(node.valueAt, record.second.size(), record.second) == 0;
}

/// The one place where the record lies whole in a leaf page.
const Node* nodeOf(const std::vector<Node>& nodes, const std::string& bytes, const StoredRecords::value_type& record) {
    const Node* found = nullptr;
    for (const Node& node : nodes) {
        if (!holds(node, bytes, record)) continue;
        if (found) return nullptr;
        found = &node;
    }
    return found;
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
    bool damaged = false;
    for (const Node& node : nodesIn(bytes)) {
        if (record.second.empty() || !holds(node, bytes, record)) continue;
        bytes[node.valueAt + record.second.size() - 1] ^= 0x20;
        damaged = true;
    }
    writeFile(file, bytes);
    return damaged;
}

std::set<std::string> damagePageOf(const std::filesystem::path& file, const StoredRecords::value_type& record) {
    std::string bytes = bytesOf(file);
    const auto nodes = nodesIn(bytes);
    const Node* node = nodeOf(nodes, bytes, record);
    if (!node) return {};
    std::set<std::string> onPage;
    for (const Node& other : nodes) {
        if (other.page == node->page) onPage.insert(other.key);
    }
    damagePage(file, node->page);
    return onPage;
}

void damagePage(const std::filesystem::path& file, size_t page) {
    std::string bytes = bytesOf(file);
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::mt19937 random(static_cast<uint32_t>(page));
    for (size_t n = page * pageSize; n < std::min(bytes.size(), (page + 1) * pageSize); ++n)
        bytes[n] = static_cast<char>(random());
    writeFile(file, bytes);
}

std::vector<size_t> pagesWithoutRecords(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::vector<size_t> pages;
    for (size_t page = 0; (page + 1) * pageSize <= bytes.size(); ++page) {
        if (!(wordAt(std::string_view(bytes).substr(page * pageSize, pageSize), 10) & kLeafPage)) pages.push_back(page);
    }
    return pages;
}

}  // namespace support
