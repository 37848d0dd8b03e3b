#pragma once

// The parts of a Database that its salvage shares: the file's records and checksums, the reading of its pages and
// headers, and the walks of its trees in child processes. Only the store's own sources include this.

#include <lmdb.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvstore::detail {

/// Address space only: the file grows as it fills.
constexpr size_t kInitialMapSize = size_t{64} << 20;
constexpr MDB_dbi kRecords = 1;
constexpr size_t kChecksumSize = 4;

size_t sizeOf(const std::filesystem::path& file);

inline MDB_val toValue(std::string_view bytes) {
    return {bytes.size(), const_cast<char*>(bytes.data())};
}

inline std::string_view toView(const MDB_val& value) {
    return {static_cast<const char*>(value.mv_data), value.mv_size};
}

uint32_t checksum(std::string_view key, std::string_view value);
/// The value of a record, when its checksum holds.
std::optional<std::string_view> verified(std::string_view key, std::string_view record);
/// Commits go to the page cache with write(), not through the map: they survive a kill, and a full disk is an error
/// code instead of a signal.
int openEnvironment(const std::filesystem::path& file, MDB_env*& environment, size_t room, unsigned flags = 0);
bool sendAll(int out, const void* bytes, size_t size) noexcept;

using Records = std::vector<std::pair<std::string, std::string>>;

/// Every commit also writes its own mark into the tree, a checksummed record that tells which commit wrote the tree
/// and how many records it holds besides the mark, so that a damaged file's trees can be dated and counted by what
/// they hold rather than by what their headers say. Its key sorts before every other and is no key the store writes,
/// and no read, count or rebuild of the records sees it as one. A file written before the mark existed holds none.
constexpr std::string_view kMarkKey{"\0mark", 5};

struct Mark {
    uint64_t commit = 0;
    uint64_t records = 0;
};

/// The mark's value, checksummed as any record is.
std::string markRecord(const Mark& mark);
/// The mark that a verified value holds, when it is one.
std::optional<Mark> markOf(std::string_view value);
/// Writes the mark of the transaction's own commit, last of its changes: the number that LMDB gives the commit and the
/// records that the tree then holds besides the mark.
int writeMark(MDB_txn* transaction);

/// A file that lives in memory only, so that a full disk cannot pass for damage.
class MemoryFile {
public:
    MemoryFile() : _descriptor(memfd_create("store", MFD_CLOEXEC)) {}
    MemoryFile(const MemoryFile&) = delete;
    ~MemoryFile() {
        if (_descriptor >= 0) close(_descriptor);
    }

    bool exists() const { return _descriptor >= 0; }
    bool write(std::string_view bytes) const { return sendAll(_descriptor, bytes.data(), bytes.size()); }
    std::string path() const { return "/proc/self/fd/" + std::to_string(_descriptor); }

private:
    int _descriptor;
};

// ---- Pages and headers (Database_Pages.cpp)

/// LMDB keeps its header twice, in the first two pages, and refuses a file when either is damaged. Each describes a
/// whole tree, the newest or the one before.
constexpr size_t kHeaderPages = 2;
/// The root of a tree that holds no record.
constexpr uint64_t kNoPage = ~uint64_t{0};

size_t pageSize();

/// A page begins with its number (8 bytes), 2 spare bytes, its flags (2) and the two ends of its free space (2 + 2),
/// where a page of a value over several pages keeps their count (4); the offsets of its nodes follow. A node begins
/// with 6 bytes that hold, in a branch, the page that it leads to, and in a leaf, the size of its value (4) and its
/// flags (2), then the size of its key (2); its key and value follow, or the first of the pages that hold the value.
constexpr uint16_t kBranchPage = 0x01, kLeafPage = 0x02, kOverflowPage = 0x04, kBigValue = 0x01;
constexpr size_t kNodesAt = 16, kNodeHeaderSize = 8;

/// The little-endian numbers of a page, 0 where the bytes end first.
inline uint16_t uint16At(std::string_view bytes, size_t at) {
    return at + 2 <= bytes.size() ? uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8) : 0;
}

inline uint32_t uint32At(std::string_view bytes, size_t at) {
    return uint16At(bytes, at) | uint32_t(uint16At(bytes, at + 2)) << 16;
}

inline uint64_t numberAt(std::string_view bytes, size_t at) {
    uint64_t number = 0;
    if (at + sizeof number <= bytes.size()) std::memcpy(&number, bytes.data() + at, sizeof number);
    return number;
}

/// The page that a branch's node leads to (48 bits).
inline uint64_t childAt(std::string_view content, size_t node) {
    return uint16At(content, node) | uint64_t(uint16At(content, node + 2)) << 16 |
           uint64_t(uint16At(content, node + 4)) << 32;
}

/// What a header says of its tree, read from its bytes where LMDB refuses it.
struct HeaderFields {
    uint64_t entries = 0;
    uint64_t root = 0;
    uint64_t lastPage = 0;
    uint64_t transaction = 0;
};

HeaderFields headerFields(const std::string& bytes, size_t header);

/// After each commit the store seals the header that the commit wrote: a checksummed copy of the header, written into
/// the rest of its page, which LMDB leaves as it was when it writes a header. A damaged header's seal still says what
/// the header said, and a seal of the tree's own commit is as good as its mark where the mark is lost. The seal is
/// written after the commit, so a kill in between leaves the seal of the commit two before: a seal is taken only for
/// the commit that it names. A file written before the seal existed holds none. Errors are ignored: a file with no
/// seal is read as well, by its marks and pages alone.
void sealHeader(MDB_env* environment, uint64_t transaction);
/// The fields of the header, as the seal in its page says them, where that seal verifies: of its commit, or of the
/// commit two before where a kill came between a commit and its seal.
std::optional<HeaderFields> sealOf(const std::string& bytes, size_t header);

/// Every write copies the path from the root to the leaf that it changes to new pages, and a page that a write frees
/// is reused two writes later at the earliest: two headers one write apart never name the same root, unless both trees
/// are empty. One that does has led a damaged root to the other's tree.
bool sameRoot(const HeaderFields& one, const HeaderFields& other);

bool consecutive(uint64_t a, uint64_t b);
/// Whether two headers' transaction numbers are consecutive, as a commit leaves them. Both 0 fit only a file never
/// written, whose two trees are empty: a file whose headers both say 0 and name a root has lost both numbers.
bool numbersFit(const HeaderFields& one, const HeaderFields& other);

/// The pages of a file, each read on demand: empty where the file does not have it whole.
struct PageSource {
    std::function<std::string(uint64_t page)> fetch;
    uint64_t pages = 0;
};

PageSource pagesOf(const std::string& bytes);
bool rootIsFree(const std::string& bytes, size_t header, const PageSource& source);
/// The last key of the header's table of free pages, which is the number of a transaction that freed them: that of the
/// header's own commit, which frees the pages of the path that it copies. 0 where the table is empty or cannot be read.
uint64_t lastFreedBy(const std::string& bytes, size_t header, const PageSource& source);

/// Which header's tree is the newer, 0 or 1: as the trees tell it where they do, and elsewhere as the transaction
/// numbers say, where they name consecutive ones.
struct Newer {
    std::optional<size_t> header;
    /// The numbers name consecutive transactions in the other order. One of the two is damaged, the numbers or a page
    /// of a table (one that a power cut left as an older write had it reads as a page of the table), and nothing tells
    /// which: the trees' word is taken, and said to be in doubt.
    bool doubtful = false;
};

/// The pages of the file that are of a tree and that no branch page leads to: the roots of the two trees, of the
/// tables of free pages and of older trees still whole in freed pages, or pages left of a damaged branch.
std::vector<uint64_t> rootsAmongThePages(const PageSource& source);
/// The pages of the file that can be the root of the header's tree where its root field is damaged: pages of a tree
/// that no branch leads to, that the header's own table of free pages does not list, and that the header does not name.
/// Every write copies the path from the root down, and the pages that it replaces are listed as free until a later
/// write takes them: besides the header's own tree only the table's root is such a page, and its records do not
/// verify. Empty where that table does not read or does not end with the pages of the header's own write.
std::vector<uint64_t> unlistedRoots(const std::string& bytes, size_t header, const PageSource& source);

/// The mark of the tree at that root, where the descent to its first leaf reads and that leaf's first record is a mark
/// that verifies: the commit that wrote the tree, whatever its header says.
std::optional<Mark> markUnder(const PageSource& source, uint64_t root);
Newer newerOf(const std::string& bytes, const PageSource& source);
bool headersAgree(const std::filesystem::path& file);

// ---- Walks of a tree in child processes (Database_Walks.cpp)

/// A record that a walk reached, with no value when it does not verify. Such a key may be damaged too.
struct Reached {
    std::string key;
    std::optional<std::string> record;
};

bool holdsAValue(const Reached& entry);
bool allVerify(const std::vector<Reached>& reached);

/// What can be read of the tree that one header describes: the records that the walks reached, in key order, and what
/// the header counts, which is a claim. A sound file is read so; a damaged one by its pages (Database_Salvage.cpp).
struct Tree {
    bool opened = false;
    /// The walk from the first record reached the end of the tree.
    bool complete = false;
    /// Every record that the tree holds was reached and verifies: the first walk reached the end, and where the count
    /// says otherwise, so did one from the last record back, and the two agree.
    bool whole = false;
    /// What its header counts.
    uint64_t entries = 0;
    uint64_t transaction = 0;
    uint64_t lastPage = 0;
    std::vector<Reached> reached;
    /// The tree's own mark, where a walk reached it and it verifies; `entries` and `reached` then leave it out.
    std::optional<Mark> mark;

    bool verifies() const { return allVerify(reached); }
    /// Read whole, as many records as its header counts.
    bool sound() const { return opened && whole && entries == reached.size(); }
};

/// Nothing when no child can be had.
std::optional<Tree> walkTree(const std::filesystem::path& file, size_t size);

}  // namespace kvstore::detail
