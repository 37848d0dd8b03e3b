#include "kvstore/Database.h"
#include "kvstore/DatabaseDetail.h"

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

namespace kvstore::detail {
namespace {

/// After the page's own 16 bytes a header holds the magic number and version
/// (4 + 4), an address and the map's size (8 + 8), the records of the table of free pages and of the table of records
/// (48 each: 4 bytes of page size or padding, 2 of flags, then its depth (2), its counts of branch, leaf and overflow
/// pages and of entries, and its root (8 each)), the last page used (8) and the transaction that wrote it (8).
constexpr size_t kRecordsTableAt = 16 + 24 + 48;
constexpr size_t kEntriesAt = kRecordsTableAt + 32, kRootAt = kRecordsTableAt + 40;
constexpr size_t kLastPageAt = kRecordsTableAt + 48, kTransactionAt = kLastPageAt + 8;
/// What a header says of its tree runs from the depth of its table of records to the end of the header.
constexpr size_t kTreeAt = kRecordsTableAt + 6, kTreeEnd = kTransactionAt + 8;

/// Visits the records of the header's table of free pages in key order: the number of the transaction that freed them
/// and the pages that it freed. False where a page on the way does not read as a page of the table: the visit stops
/// there. A page begins with its number (8 bytes), 2 spare bytes, its flags (2), the end of its list of nodes (2),
/// which starts at byte 16, and for pages that hold one value over several, their count (4). A node begins with 6 bytes
/// that hold, in a branch, the page it leads to, and in a leaf, the size of its value (4) and its flags (2), then the
/// size of its key (2); its key and value follow, or the first of the pages that hold the value. A value is the count
/// of the pages freed and their numbers (8 bytes each).
bool visitFreed(const std::string& bytes, size_t header, const PageSource& source,
                const std::function<void(uint64_t transaction, const std::vector<uint64_t>& pages)>& visit) {
    constexpr size_t kFreeTableAt = 16 + 24;
    if (bytes.size() < (header + 1) * pageSize()) return false;
    const std::string_view fields = std::string_view(bytes).substr(header * pageSize(), pageSize());
    const uint16_t depth = uint16At(fields, kFreeTableAt + 6);
    uint64_t root = kNoPage;
    std::memcpy(&root, fields.data() + kFreeTableAt + 40, sizeof root);
    // A page that the walk comes to twice, as no tree does, ends it: however damaged, it reads each page once at most.
    std::set<uint64_t> seen;
    const auto pageAt = [&](uint64_t page, uint16_t flags) {
        if (!seen.insert(page).second) return std::string();
        std::string content = source.fetch(page);
        return content.size() == pageSize() && numberAt(content, 0) == page && uint16At(content, 10) == flags
                   ? content
                   : std::string();
    };
    const std::function<bool(uint64_t, uint16_t)> walk = [&](uint64_t page, uint16_t level) {
        const bool leaf = level == depth;
        const std::string content = pageAt(page, leaf ? kLeafPage : kBranchPage);
        const uint16_t end = uint16At(content, 12);
        if (content.empty() || end < kNodesAt || end > content.size()) return false;
        for (size_t slot = kNodesAt; slot < end; slot += 2) {
            const size_t node = uint16At(content, slot), keySize = uint16At(content, node + 6);
            if (node + kNodeHeaderSize + keySize > content.size()) return false;
            if (!leaf) {
                const uint64_t child = childAt(content, node);
                if (!walk(child, level + 1)) return false;
                continue;
            }
            const size_t valueSize = uint32At(content, node);
            const size_t valueAt = node + kNodeHeaderSize + keySize;
            // A list of freed pages holds at least its own length.
            if (keySize != sizeof(uint64_t) || valueSize == 0 || valueSize % sizeof(uint64_t) != 0 ||
                valueSize > source.pages * pageSize())
                return false;
            std::string value;
            if (uint16At(content, node + 4) & kBigValue) {
                const uint64_t first = numberAt(content, valueAt);
                value = pageAt(first, kOverflowPage);
                for (uint64_t next = first + 1; !value.empty() && value.size() < kNodesAt + valueSize; ++next) {
                    const std::string more = source.fetch(next);
                    if (more.empty()) value.clear();
                    value += more;
                }
                if (value.empty()) return false;
                value = value.substr(kNodesAt, valueSize);
            } else {
                if (valueAt + valueSize > content.size()) return false;
                value = content.substr(valueAt, valueSize);
            }
            std::vector<uint64_t> pages(valueSize / sizeof(uint64_t));
            std::memcpy(pages.data(), value.data(), valueSize);
            if (pages[0] != pages.size() - 1) return false;
            pages.erase(pages.begin());
            visit(numberAt(content, node + kNodeHeaderSize), pages);
        }
        return true;
    };
    return root == kNoPage || (depth > 0 && walk(root, 1));
}

}  // namespace

uint64_t lastFreedBy(const std::string& bytes, size_t header, const PageSource& source) {
    uint64_t last = 0;
    return visitFreed(bytes, header, source, [&last](uint64_t transaction, const auto&) { last = transaction; }) ? last
                                                                                                                 : 0;
}

/// Whether the header's own table of free pages lists its root, as it does where a damaged root was led to the root of
/// an older tree that later writes freed and have not yet reused, whose pages are still whole. A table that does not
/// end with the pages of the header's own write is not its own, as where a damaged root of the table was led to the
/// older header's: that one lists pages that the header's write took again, its root among them, and says nothing of
/// it.
bool rootIsFree(const std::string& bytes, size_t header, const PageSource& source) {
    const HeaderFields fields = headerFields(bytes, header);
    bool listed = false;
    uint64_t last = 0;
    visitFreed(bytes, header, source, [&](uint64_t transaction, const std::vector<uint64_t>& pages) {
        listed = listed || std::ranges::find(pages, fields.root) != pages.end();
        last = transaction;
    });
    return fields.root != kNoPage && listed && last == fields.transaction;
}

/// Which header's tree is the newer, 0 or 1, as the trees themselves tell it, where their headers' transaction numbers
/// are claims: a commit keeps the pages that it frees under its own number in its table of free pages, and takes back
/// the lowest numbers first, so the newer tree's table ends in a higher number than the older's, or the same one where
/// its write freed nothing. Nothing where the two end alike or one cannot be read.
std::optional<size_t> newerByFreedPages(const std::string& bytes, const PageSource& source) {
    const uint64_t last[] = {lastFreedBy(bytes, 0, source), lastFreedBy(bytes, 1, source)};
    if (last[0] == 0 || last[1] == 0 || last[0] == last[1]) return std::nullopt;
    return last[0] > last[1] ? 0 : 1;
}

size_t pageSize() {
    return size_t(sysconf(_SC_PAGESIZE));
}

HeaderFields headerFields(const std::string& bytes, size_t header) {
    HeaderFields fields;
    if (bytes.size() < (header + 1) * pageSize()) return fields;
    const char* at = bytes.data() + header * pageSize();
    std::memcpy(&fields.entries, at + kEntriesAt, sizeof fields.entries);
    std::memcpy(&fields.root, at + kRootAt, sizeof fields.root);
    std::memcpy(&fields.lastPage, at + kLastPageAt, sizeof fields.lastPage);
    std::memcpy(&fields.transaction, at + kTransactionAt, sizeof fields.transaction);
    return fields;
}

namespace {

/// A seal lies past the middle of its header's page: its name, the checksum of the copy, then the copy of the header
/// from its magic number to its transaction.
constexpr size_t kSealAt = 2048;
constexpr std::string_view kSealName{"seal"};
constexpr size_t kHeaderAt = 16, kHeaderSize = kTreeEnd - kHeaderAt;
constexpr size_t kSealSize = kSealName.size() + kChecksumSize + kHeaderSize;

/// The header that a page's seal copies, where it verifies.
std::optional<std::string_view> sealed(std::string_view page) {
    if (page.size() < kSealAt + kSealSize || page.substr(kSealAt, kSealName.size()) != kSealName) return std::nullopt;
    const std::string_view copy = page.substr(kSealAt + kSealName.size() + kChecksumSize, kHeaderSize);
    const uint32_t sum = checksum(kSealName, copy);
    return std::memcmp(&sum, page.data() + kSealAt + kSealName.size(), kChecksumSize) == 0 ? std::optional(copy)
                                                                                           : std::nullopt;
}

}  // namespace

void sealHeader(MDB_env* environment, uint64_t transaction) {
    int descriptor = -1;
    if (mdb_env_get_fd(environment, &descriptor) != 0 || pageSize() < kSealAt + kSealSize) return;
    for (size_t header = 0; header < kHeaderPages; ++header) {
        std::string copy(kHeaderSize, '\0');
        const off_t at = off_t(header * pageSize());
        if (TEMP_FAILURE_RETRY(pread(descriptor, copy.data(), copy.size(), at + off_t(kHeaderAt))) !=
            ssize_t(copy.size()))
            return;
        uint64_t number = 0;
        std::memcpy(&number, copy.data() + kTransactionAt - kHeaderAt, sizeof number);
        if (number != transaction) continue;
        const uint32_t sum = checksum(kSealName, copy);
        std::string seal(kSealName);
        seal.append(reinterpret_cast<const char*>(&sum), kChecksumSize).append(copy);
        TEMP_FAILURE_RETRY(pwrite(descriptor, seal.data(), seal.size(), at + off_t(kSealAt)));
        return;
    }
}

std::optional<HeaderFields> sealOf(const std::string& bytes, size_t header) {
    if (bytes.size() < (header + 1) * pageSize()) return std::nullopt;
    const auto copy = sealed(std::string_view(bytes).substr(header * pageSize(), pageSize()));
    if (!copy) return std::nullopt;
    std::string page(pageSize(), '\0');
    page.replace(kHeaderAt, kHeaderSize, *copy);
    return headerFields(page, 0);
}

/// Every write copies the path from the root to the leaf that it changes to new pages, and a page that a write frees
/// is reused two writes later at the earliest: two headers one write apart never name the same root, unless both trees
/// are empty. One that does has led a damaged root to the other's tree.
bool sameRoot(const HeaderFields& one, const HeaderFields& other) {
    return one.root == other.root && one.root != kNoPage;
}

/// Every commit writes the header of its transaction's parity and numbers it one past the other, so the two headers
/// name consecutive transactions, or both name none in a file never written. Anything else is a damaged number.
bool consecutive(uint64_t a, uint64_t b) {
    return a + 1 == b || b + 1 == a || (a == 0 && b == 0);
}

PageSource pagesOf(const std::string& bytes) {
    const uint64_t pages = bytes.size() / pageSize();
    return {[&bytes, pages](uint64_t page) {
                return page < pages ? bytes.substr(page * pageSize(), pageSize()) : std::string();
            },
            pages};
}

std::optional<Mark> markUnder(const PageSource& source, uint64_t root) {
    // No tree of a file is deeper than its pages are many; a damaged branch that leads back ends the descent.
    std::set<uint64_t> seen;
    for (uint64_t page = root; page < source.pages && seen.insert(page).second;) {
        const std::string content = source.fetch(page);
        uint64_t number = 0;
        if (content.size() == pageSize()) std::memcpy(&number, content.data(), sizeof number);
        const uint16_t flags = uint16At(content, 10), end = uint16At(content, 12);
        if (number != page || (flags != kBranchPage && flags != kLeafPage) || end < kNodesAt + 2) return std::nullopt;
        const size_t node = uint16At(content, kNodesAt), keySize = uint16At(content, node + 6);
        if (node + kNodeHeaderSize + keySize > content.size()) return std::nullopt;
        if (flags == kBranchPage) {
            page = childAt(content, node);
            continue;
        }
        const size_t valueSize = uint32At(content, node);
        const std::string_view key = std::string_view(content).substr(node + kNodeHeaderSize, keySize);
        if (key != kMarkKey || (uint16At(content, node + 4) & kBigValue) ||
            node + kNodeHeaderSize + keySize + valueSize > content.size())
            return std::nullopt;
        const auto value = verified(key, std::string_view(content).substr(node + kNodeHeaderSize + keySize, valueSize));
        return value ? markOf(*value) : std::nullopt;
    }
    return std::nullopt;
}

Newer newerOf(const std::string& bytes, const PageSource& source) {
    const uint64_t numbers[] = {headerFields(bytes, 0).transaction, headerFields(bytes, 1).transaction};
    std::optional<size_t> byNumbers;
    if (numbers[0] != numbers[1] && consecutive(numbers[0], numbers[1])) byNumbers = numbers[1] > numbers[0] ? 1 : 0;
    const auto byTables = newerByFreedPages(bytes, source);
    if (!byTables) return {byNumbers};
    // Where each header's page holds the seal of the number that the header gives, the commits wrote those numbers,
    // and a table that says otherwise is what is damaged.
    const auto sealedAsItSays = [&](size_t header) {
        const auto seal = sealOf(bytes, header);
        return seal && seal->transaction == numbers[header];
    };
    if (byNumbers && *byNumbers != *byTables && sealedAsItSays(0) && sealedAsItSays(1)) return {byNumbers};
    // Where the header that the numbers call the newer leads to the tree that its commit wrote, whose mark names its
    // number, and the other's table ends no later than that commit, the other is not the newer: a write after that
    // commit copies the leaf that holds this mark to write its own, frees it, and ends its table past the commit. A
    // table is what is damaged, one whose root was led to another's or a page of it lost: that header's own number
    // still says which write it was.
    if (byNumbers && *byNumbers != *byTables) {
        const size_t later = *byNumbers;
        const auto mark = markUnder(source, headerFields(bytes, later).root);
        if (mark && mark->commit == numbers[later] && lastFreedBy(bytes, 1 - later, source) <= numbers[later])
            return {byNumbers};
    }
    return {byTables, byNumbers && *byNumbers != *byTables};
}

bool numbersFit(const HeaderFields& one, const HeaderFields& other) {
    const bool neverWritten = one.transaction == 0 && other.transaction == 0;
    return consecutive(one.transaction, other.transaction) &&
           (!neverWritten || (one.root == kNoPage && other.root == kNoPage));
}

std::vector<uint64_t> rootsAmongThePages(const PageSource& source) {
    std::vector<uint64_t> trees;
    std::set<uint64_t> led;
    for (uint64_t page = kHeaderPages; page < source.pages; ++page) {
        const std::string content = source.fetch(page);
        uint64_t number = 0;
        if (content.size() == pageSize()) std::memcpy(&number, content.data(), sizeof number);
        const uint16_t flags = uint16At(content, 10);
        if (number != page || (flags != kBranchPage && flags != kLeafPage)) continue;
        trees.push_back(page);
        if (flags != kBranchPage) continue;
        const uint16_t end = std::min<uint16_t>(uint16At(content, 12), uint16_t(pageSize()));
        for (size_t slot = kNodesAt; slot + 2 <= end; slot += 2) {
            const size_t node = uint16At(content, slot);
            led.insert(childAt(content, node));
        }
    }
    std::vector<uint64_t> roots;
    for (const uint64_t page : trees) {
        if (!led.contains(page)) roots.push_back(page);
    }
    return roots;
}

namespace {

/// The pages that the header's own table of free pages lists, with the number of the transaction that freed each, where
/// that table reads and ends with the pages of the header's own write.
std::optional<std::map<uint64_t, uint64_t>> ownFreePages(const std::string& bytes, size_t header,
                                                         const PageSource& source) {
    std::map<uint64_t, uint64_t> free;
    const bool listed =
        visitFreed(bytes, header, source, [&free](uint64_t transaction, const std::vector<uint64_t>& pages) {
            for (const uint64_t page : pages) free.emplace(page, transaction);
        });
    if (!listed || lastFreedBy(bytes, header, source) != headerFields(bytes, header).transaction) return std::nullopt;
    return free;
}

}  // namespace

std::vector<uint64_t> unlistedRoots(const std::string& bytes, size_t header, const PageSource& source) {
    const auto free = ownFreePages(bytes, header, source);
    if (!free) return {};
    std::vector<uint64_t> roots = rootsAmongThePages(source);
    std::erase_if(roots, [&free](uint64_t page) { return free->contains(page); });
    return roots;
}

namespace {

/// Whether every page of the tree at that root holds its own number, as LMDB writes each page at its place, and reads
/// as a branch or a leaf: LMDB trusts a branch's page numbers and does not look at the page's own, so two pages swapped
/// in place, each keeping its number, lead it to another page's records in place of the one that the branch names.
/// Pages that hold a value over pages are not looked at: the value's checksum covers them.
bool inPlace(const PageSource& source, uint64_t root) {
    std::vector<uint64_t> pending{root};
    std::set<uint64_t> seen;
    while (!pending.empty() && root != kNoPage) {
        const uint64_t page = pending.back();
        pending.pop_back();
        if (!seen.insert(page).second) return false;
        const std::string content = source.fetch(page);
        uint64_t number = kNoPage;
        if (content.size() == pageSize()) std::memcpy(&number, content.data(), sizeof number);
        const uint16_t flags = uint16At(content, 10);
        if (number != page || (flags != kBranchPage && flags != kLeafPage)) return false;
        if (flags == kLeafPage) continue;
        const uint16_t end = std::min<uint16_t>(uint16At(content, 12), uint16_t(pageSize()));
        for (size_t slot = kNodesAt; slot + 2 <= end; slot += 2) {
            const size_t node = uint16At(content, slot);
            pending.push_back(childAt(content, node));
        }
    }
    return true;
}

}  // namespace

/// Whether the two headers of a file that LMDB opened name consecutive transactions, in the order that their trees
/// tell, and trees of their own. LMDB trusts the numbers and takes the higher one's tree, so one damaged lower, or both
/// turned round, gives the tree from before the last write, which reads as sound, as does the newest header's root led
/// to the older tree's. A root whose tree holds the mark of another commit than its header's number is no tree of its
/// own either: the number, or the root, is damaged, and the tree that LMDB took may be the older one. Nor is a header
/// whose page's seal, which verifies, names a later commit than the header does: the header is older than the seal
/// written after it, nor one whose tree holds a page that is not at its place. True when the headers cannot be read
/// here: that is no sign of damage.
bool headersAgree(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return true;
    const uint64_t pages = sizeOf(file) / pageSize();
    const auto readPage = [descriptor, pages](uint64_t page) {
        std::string content(pageSize(), '\0');
        const bool whole =
            page < pages && TEMP_FAILURE_RETRY(pread(descriptor, content.data(), content.size(),
                                                     off_t(page * pageSize()))) == ssize_t(content.size());
        return whole ? content : std::string();
    };
    const PageSource source{readPage, pages};
    const std::string bytes = source.fetch(0) + source.fetch(1);
    const bool readable = bytes.size() == kHeaderPages * pageSize();
    const HeaderFields fields[] = {headerFields(bytes, 0), headerFields(bytes, 1)};
    // In a file of seals every tree holds a mark: the tree that LMDB takes, the higher number's, showing none, as a
    // root of no page does, is not its header's.
    const bool sealed = sealOf(bytes, 0) || sealOf(bytes, 1);
    const size_t taken = fields[1].transaction > fields[0].transaction ? 1 : 0;
    const auto markedAsItSays = [&](size_t header) {
        const auto mark = markUnder(source, fields[header].root);
        return mark ? mark->commit == fields[header].transaction : !sealed || header != taken;
    };
    // A seal is written after its header: one that verifies and names a later commit than the header of its own page
    // outlived that header, as a power cut that kept the seal's sectors and not the header's first ones leaves it, and
    // the commit that it names was done.
    const auto sealedLater = [&](size_t header) {
        const auto seal = sealOf(bytes, header);
        return seal && seal->transaction > fields[header].transaction;
    };
    const bool doubtful =
        readable && (sealedLater(0) || sealedLater(1) || newerOf(bytes, source).doubtful ||
                     rootIsFree(bytes, 0, source) || rootIsFree(bytes, 1, source) || !markedAsItSays(0) ||
                     !markedAsItSays(1) || !inPlace(source, fields[taken].root));
    close(descriptor);
    if (!readable) return true;
    return numbersFit(fields[0], fields[1]) && !sameRoot(fields[0], fields[1]) && !doubtful;
}

}  // namespace kvstore::detail
