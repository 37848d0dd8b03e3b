#include "support/StoreFile.h"

#include <lmdb.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "base/Files.h"
#include "kvstore/DatabaseDetail.h"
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

/// A header lies in each of the first two pages: after the page's own 16 bytes, the magic number and version (4 + 4),
/// an address and the map's size (8 + 8), then a table's record for the free pages and one for the records (48 each,
/// whose last 8 bytes give the root's page), then the last page used (8) and the transaction that wrote the header (8).
constexpr size_t kEntriesAt = 16 + 24 + 48 + 32;
constexpr size_t kRootAt = 16 + 24 + 48 + 40;
constexpr size_t kTransactionAt = 16 + 24 + 96 + 8;
constexpr uint16_t kBranchPage = 0x01;
constexpr uint16_t kOverflowPage = 0x04;
/// A leaf node whose value is on overflow pages holds their first page's number.
constexpr uint16_t kBigValue = 0x01;

uint64_t numberAt(std::string_view bytes, size_t at) {
    uint64_t number = 0;
    for (size_t n = 0; n < 8 && at + n < bytes.size(); ++n) number |= uint64_t(uint8_t(bytes[at + n])) << (8 * n);
    return number;
}

size_t pageSize() {
    return size_t(sysconf(_SC_PAGESIZE));
}

/// Empty for a page that the file does not have.
std::string_view pageOf(const std::string& bytes, uint64_t page) {
    return page < bytes.size() / pageSize() ? std::string_view(bytes).substr(page * pageSize(), pageSize())
                                            : std::string_view();
}

/// The header of the newer tree, 0 or 1.
size_t newerHeader(const std::string& bytes) {
    return numberAt(pageOf(bytes, 1), kTransactionAt) > numberAt(pageOf(bytes, 0), kTransactionAt) ? 1 : 0;
}

/// The offsets of the nodes on a page.
std::vector<size_t> nodeOffsets(std::string_view content) {
    std::vector<size_t> offsets;
    for (size_t slot = kPageHeaderSize; slot < std::min<size_t>(wordAt(content, 12), content.size()); slot += 2)
        offsets.push_back(wordAt(content, slot));
    return offsets;
}

/// Adds the pages of the tree under `page`, and the keys of its records, keyed by the page.
void walkTree(const std::string& bytes, uint64_t page, std::map<size_t, TreePage>& pages) {
    const std::string_view content = pageOf(bytes, page);
    if (content.empty() || pages.contains(page)) return;
    const uint16_t flags = wordAt(content, 10);
    pages[page] = {page, (flags & kLeafPage) != 0, {}};
    if (flags & kOverflowPage) {
        const uint32_t count = uint32_t(wordAt(content, 12)) | uint32_t(wordAt(content, 14)) << 16;
        for (size_t next = 1; next < count; ++next) pages[page + next] = {page + next, false, {}};
        return;
    }
    for (const size_t at : nodeOffsets(content)) {
        const size_t keySize = wordAt(content, at + 6);
        if (at + kNodeHeaderSize + keySize > content.size()) continue;
        std::string key(content.substr(at + kNodeHeaderSize, keySize));
        if (flags & kBranchPage) {
            const uint64_t child = uint64_t(wordAt(content, at)) | uint64_t(wordAt(content, at + 2)) << 16 |
                                   uint64_t(wordAt(content, at + 4)) << 32;
            walkTree(bytes, child, pages);
            if (const auto under = pages.find(child); under != pages.end()) {
                pages[page].keys.insert(under->second.keys.begin(), under->second.keys.end());
                pages[page].leadsToTheMark = pages[page].leadsToTheMark || under->second.leadsToTheMark;
            }
        } else {
            if (wordAt(content, at + 4) & kBigValue)
                walkTree(bytes, numberAt(content, at + kNodeHeaderSize + keySize), pages);
            if (key == kvstore::detail::kMarkKey) {
                pages[page].leadsToTheMark = true;
            } else {
                pages[page].keys.insert(std::move(key));
            }
        }
    }
}

std::map<size_t, TreePage> treeOf(const std::string& bytes, size_t header) {
    std::map<size_t, TreePage> pages;
    walkTree(bytes, numberAt(pageOf(bytes, header), kRootAt), pages);
    return pages;
}

/// The pages of the tree of that header that the other header's tree does not use: the path from its root to the leaf
/// that the last write changed, in that order.
std::vector<TreePage> pagesOnlyIn(const std::string& bytes, size_t header) {
    const auto other = treeOf(bytes, 1 - header);
    std::vector<TreePage> pages;
    for (auto& [page, found] : treeOf(bytes, header)) {
        if (!other.contains(page)) pages.push_back(std::move(found));
    }
    // Every write also writes its mark, in the first leaf: the path to that leaf is left out where the write changed
    // another, but for the pages that lead to both.
    // A key of each leaf written that does not hold the mark.
    std::vector<std::string> written;
    for (const TreePage& page : pages) {
        if (page.leaf && !page.leadsToTheMark && !page.keys.empty()) written.push_back(*page.keys.begin());
    }
    if (!written.empty()) {
        std::erase_if(pages, [&](const TreePage& page) {
            return page.leadsToTheMark &&
                   std::ranges::none_of(written, [&](const std::string& key) { return page.keys.contains(key); });
        });
    }
    // The root leads to the most records, the leaf to the fewest.
    std::ranges::sort(pages, [](const TreePage& a, const TreePage& b) {
        return std::pair(!a.leaf, a.keys.size()) > std::pair(!b.leaf, b.keys.size());
    });
    return pages;
}

/// The node of the key on a leaf page, as the offset of its header in the file.
std::optional<size_t> nodeOn(const std::string& bytes, size_t page, const std::string& key) {
    const std::string_view content = pageOf(bytes, page);
    if (content.empty() || !(wordAt(content, 10) & kLeafPage)) return std::nullopt;
    for (const size_t at : nodeOffsets(content)) {
        if (at + kNodeHeaderSize <= content.size() &&
            content.substr(at + kNodeHeaderSize, wordAt(content, at + 6)) == key) {
            return page * pageSize() + at;
        }
    }
    return std::nullopt;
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
        // The store's mark of the commit that wrote the tree is no record of it.
        for (auto step = MDB_FIRST; mdb_cursor_get(cursor, &key, &value, step) == 0; step = MDB_NEXT) {
            if (viewOf(key) != kvstore::detail::kMarkKey) records.emplace(viewOf(key), viewOf(value));
        }
    } catch (...) {
        mdb_env_close(environment);
        throw;
    }
    mdb_cursor_close(cursor);
    mdb_txn_abort(transaction);
    mdb_env_close(environment);
    return records;
}

std::optional<std::pair<uint64_t, uint64_t>> markIn(const std::filesystem::path& file) {
    MDB_env* environment = nullptr;
    check(mdb_env_create(&environment), "mdb_env_create");
    mdb_env_set_mapsize(environment, std::filesystem::file_size(file) * 2 + (1 << 20));
    std::optional<std::pair<uint64_t, uint64_t>> mark;
    MDB_txn* transaction = nullptr;
    if (mdb_env_open(environment, file.c_str(), MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0600) == 0 &&
        mdb_txn_begin(environment, nullptr, MDB_RDONLY, &transaction) == 0) {
        MDB_dbi table;
        MDB_val key{kvstore::detail::kMarkKey.size(), const_cast<char*>(kvstore::detail::kMarkKey.data())}, value;
        if (mdb_dbi_open(transaction, nullptr, 0, &table) == 0 && mdb_get(transaction, table, &key, &value) == 0) {
            const auto checked = kvstore::detail::verified(kvstore::detail::kMarkKey, viewOf(value));
            if (const auto found = checked ? kvstore::detail::markOf(*checked) : std::nullopt)
                mark.emplace(found->commit, found->records);
        }
        mdb_txn_abort(transaction);
    }
    mdb_env_close(environment);
    return mark;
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

void damageSeals(const std::filesystem::path& file) {
    std::string bytes = bytesOf(file);
    // The second half of each header's page, which LMDB leaves to the store.
    for (const size_t header : {0, 1}) {
        std::mt19937 random(static_cast<uint32_t>(header) + 7);
        for (size_t n = header * pageSize() + pageSize() / 2; n < std::min(bytes.size(), (header + 1) * pageSize());
             ++n)
            bytes[n] = static_cast<char>(random());
    }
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

StoredRecords olderRecordsIn(const std::filesystem::path& file) {
    std::string bytes = bytesOf(file);
    const size_t newer = newerHeader(bytes);
    bytes.replace(newer * pageSize(), pageSize(), bytes, (1 - newer) * pageSize(), pageSize());
    const std::filesystem::path copy = file.string() + ".older";
    writeFile(copy, bytes);
    StoredRecords records = recordsIn(copy);
    std::filesystem::remove(copy);
    return records;
}

std::vector<TreePage> pagesOfTheLastWrite(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    return pagesOnlyIn(bytes, newerHeader(bytes));
}

std::vector<TreePage> pagesOfTheOlderTreeOnly(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    return pagesOnlyIn(bytes, 1 - newerHeader(bytes));
}

std::vector<size_t> pagesOfBothTrees(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    std::set<size_t> pages{0, 1};
    for (const size_t header : {0, 1}) {
        for (const auto& [page, found] : treeOf(bytes, header)) pages.insert(page);
    }
    return {pages.begin(), pages.end()};
}

std::vector<size_t> pagesOfTheNewestTree(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    std::vector<size_t> pages;
    for (const auto& [page, found] : treeOf(bytes, newerHeader(bytes))) pages.push_back(page);
    return pages;
}

std::set<std::string> differing(const StoredRecords& a, const StoredRecords& b) {
    std::set<std::string> keys;
    for (const auto& [key, value] : a) {
        if (const auto found = b.find(key); found == b.end() || found->second != value) keys.insert(key);
    }
    for (const auto& [key, value] : b) {
        if (!a.contains(key)) keys.insert(key);
    }
    return keys;
}

Settled settledWithout(const StoredRecords& newest, const StoredRecords& older, const std::set<std::string>& lost) {
    Settled settled{newest};
    for (const std::string& key : lost) {
        settled.records.erase(key);
        settled.dropped += !older.contains(key);
    }
    if (lost.empty()) return settled;
    const auto first = newest.find(*lost.begin()), next = newest.upper_bound(*lost.rbegin());
    const auto from = first == newest.begin() ? older.begin() : older.upper_bound(std::prev(first)->first);
    const auto to = next == newest.end() ? older.end() : older.lower_bound(next->first);
    for (auto found = from; found != to; ++found, ++settled.taken)
        settled.records.insert_or_assign(found->first, found->second);
    return settled;
}

void damageNewerHeader(const std::filesystem::path& file) {
    damageHeaderMagic(file, newerHeaderOf(file));
}

size_t newerHeaderOf(const std::filesystem::path& file) {
    return newerHeader(bytesOf(file));
}

void damageHeaderMagic(const std::filesystem::path& file, size_t header) {
    constexpr size_t kMagicAt = 16;
    std::string bytes = bytesOf(file);
    bytes[header * pageSize() + kMagicAt] ^= 0x20;
    writeFile(file, bytes);
}

namespace {

/// A header's field of 8 bytes at that offset, and a way to change it.
uint64_t headerNumber(const std::filesystem::path& file, size_t header, size_t at) {
    return numberAt(pageOf(bytesOf(file), header), at);
}

void setHeaderNumber(const std::filesystem::path& file, size_t header, size_t at, uint64_t number) {
    std::string bytes = bytesOf(file);
    std::memcpy(bytes.data() + header * pageSize() + at, &number, sizeof number);
    writeFile(file, bytes);
}

}  // namespace

uint64_t headerCount(const std::filesystem::path& file, size_t header) {
    return headerNumber(file, header, kEntriesAt);
}

void setHeaderCount(const std::filesystem::path& file, size_t header, uint64_t count) {
    setHeaderNumber(file, header, kEntriesAt, count);
}

uint64_t headerRoot(const std::filesystem::path& file, size_t header) {
    return headerNumber(file, header, kRootAt);
}

void setHeaderRoot(const std::filesystem::path& file, size_t header, uint64_t root) {
    setHeaderNumber(file, header, kRootAt, root);
}

uint64_t headerTransaction(const std::filesystem::path& file, size_t header) {
    return headerNumber(file, header, kTransactionAt);
}

void setHeaderTransaction(const std::filesystem::path& file, size_t header, uint64_t transaction) {
    setHeaderNumber(file, header, kTransactionAt, transaction);
}

bool loopFreeTable(const std::filesystem::path& file, size_t header) {
    // The table's record in the header: its depth at byte 6, its root's page in the last 8 bytes.
    constexpr size_t kFreeTableAt = 16 + 24, kDepthAt = kFreeTableAt + 6, kFreeRootAt = kFreeTableAt + 40;
    std::string bytes = bytesOf(file);
    const uint64_t root = numberAt(pageOf(bytes, header), kFreeRootAt);
    const std::string_view content = pageOf(bytes, root);
    const auto nodes = nodeOffsets(content);
    if (content.empty() || nodes.empty()) return false;
    const auto setWord = [&](size_t at, uint64_t word) {
        bytes[at] = char(word & 0xFF);
        bytes[at + 1] = char(word >> 8 & 0xFF);
    };
    setWord(header * pageSize() + kDepthAt, 0xFFFF);
    const size_t page = root * pageSize();
    setWord(page + 10, kBranchPage);
    // A branch node holds the page that it leads to in its first 6 bytes, lowest half first.
    for (size_t half = 0; half < 3; ++half) setWord(page + nodes.front() + 2 * half, root >> (16 * half));
    writeFile(file, bytes);
    return true;
}

bool damageValueOn(const std::filesystem::path& file, size_t page, const std::string& key) {
    std::string bytes = bytesOf(file);
    const auto node = nodeOn(bytes, page, key);
    const size_t valueSize = node ? wordAt(bytes, *node) | size_t(wordAt(bytes, *node + 2)) << 16 : 0;
    if (valueSize == 0) return false;
    bytes[*node + kNodeHeaderSize + key.size() + valueSize - 1] ^= 0x20;
    writeFile(file, bytes);
    return true;
}

TreePage newestMarkLeaf(const std::filesystem::path& file) {
    const std::string bytes = bytesOf(file);
    for (const auto& [page, found] : treeOf(bytes, newerHeader(bytes))) {
        if (found.leaf && found.leadsToTheMark) return found;
    }
    throw std::runtime_error("the newest tree of " + file.string() + " holds no mark");
}

std::optional<size_t> overflowPageOf(const std::filesystem::path& file, const std::string& key) {
    const std::string bytes = bytesOf(file);
    for (const auto& [page, found] : treeOf(bytes, newerHeader(bytes))) {
        const auto node = found.leaf ? nodeOn(bytes, page, key) : std::nullopt;
        if (node && (wordAt(bytes, *node + 4) & kBigValue))
            return numberAt(bytes, *node + kNodeHeaderSize + key.size());
    }
    return std::nullopt;
}

void damageMarkKey(const std::filesystem::path& file) {
    const size_t leaf = newestMarkLeaf(file).page;
    std::string bytes = bytesOf(file);
    const std::string key(kvstore::detail::kMarkKey);
    const auto node = nodeOn(bytes, leaf, key);
    if (!node) throw std::runtime_error("no mark on page " + std::to_string(leaf));
    bytes[*node + kNodeHeaderSize + key.size() - 1] ^= 0x20;
    writeFile(file, bytes);
}

bool damageNodeOn(const std::filesystem::path& file, size_t page, const std::string& key) {
    std::string bytes = bytesOf(file);
    const auto node = nodeOn(bytes, page, key);
    if (!node) return false;
    // The high half of the value's size.
    bytes[*node + 2] = bytes[*node + 3] = char(0x7f);
    writeFile(file, bytes);
    return true;
}

}  // namespace support
