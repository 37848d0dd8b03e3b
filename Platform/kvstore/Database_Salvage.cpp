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

namespace kvstore {
namespace {

using namespace detail;

/// A new file of the records, which are in key order, with the mark of each of its commits. The last record is written
/// once more in a second commit, so that both of LMDB's headers describe every record.
std::optional<std::string> build(const Records& records) {
    const MemoryFile scratch;
    if (!scratch.exists()) return std::nullopt;
    size_t room = 0;
    for (const auto& [key, record] : records) room += key.size() + record.size();
    MDB_env* target = nullptr;
    if (openEnvironment(scratch.path(), target, room) != 0) return std::nullopt;
    // The second time, the record is removed first, so that the commit does write.
    const auto commit = [&](auto begin, auto end, bool again) {
        MDB_txn* writer = nullptr;
        if (mdb_txn_begin(target, nullptr, 0, &writer) != 0) return false;
        for (auto record = begin; record != end; ++record) {
            MDB_val key = toValue(record->first), data = toValue(record->second);
            if ((again && mdb_del(writer, kRecords, &key, nullptr) != 0) ||
                mdb_put(writer, kRecords, &key, &data, again ? 0 : MDB_APPEND) != 0) {
                mdb_txn_abort(writer);
                return false;
            }
        }
        if (writeMark(writer) != 0) {
            mdb_txn_abort(writer);
            return false;
        }
        const uint64_t number = mdb_txn_id(writer);
        if (mdb_txn_commit(writer) != 0) return false;
        sealHeader(target, number);
        return true;
    };
    // A file of no records is written twice all the same, for the mark.
    const bool built = commit(records.begin(), records.end(), false) &&
                       (records.empty() ? commit(records.end(), records.end(), false)
                                        : commit(records.end() - 1, records.end(), true));
    mdb_env_close(target);
    return built ? base::readFile(scratch.path()) : std::nullopt;
}

/// The fewest bytes that a record takes in a page: its node's header (8), a key of one byte and the checksum (4),
/// rounded to an even size, and its offset in the page (2).
constexpr size_t kSmallestRecord = 16;
constexpr size_t kPageHeaderSize = 16;
/// More pages than any store file has, which keeps the room's arithmetic within 64 bits.
constexpr uint64_t kMostPages = uint64_t{1} << 40;

/// The records that a tree holds and its walks did not give verified lie in the room that those do not take: this
/// many at most.
uint64_t roomBeside(const Tree& tree, size_t fileSize) {
    // A file cut short held its tree up to the last page that its header names.
    const uint64_t pages = std::max<uint64_t>(fileSize / pageSize(), std::min(tree.lastPage, kMostPages) + 1);
    uint64_t room = pages > kHeaderPages ? (pages - kHeaderPages) * (pageSize() - kPageHeaderSize) : 0;
    for (const Reached& entry : tree.reached) {
        if (entry.record) room -= std::min<uint64_t>(room, 8 + entry.key.size() + entry.record->size() + 2);
    }
    return room / kSmallestRecord;
}

uint64_t verifiedIn(const Tree& tree) {
    return uint64_t(std::ranges::count_if(tree.reached, holdsAValue));
}

/// A tree read whole that holds fewer records than its header counts, where the file could hold those, may be a part of
/// a tree, where a damaged root led: a walk finds no record that is not there, but misses those that its root does not
/// lead to.
bool wholeAgainstItsCount(const Tree& tree, size_t fileSize) {
    const uint64_t verified = verifiedIn(tree);
    return tree.whole && (tree.entries <= verified || tree.entries - verified > roomBeside(tree, fileSize));
}

/// Whether two trees differ by one write at most, as the newest and the one before do where each is what its header
/// describes: every write is one commit of one record. Only records that verify count, and a record that one tree
/// holds and the other does not only where the other was read whole.
bool oneWriteApart(const Tree& one, const Tree& other) {
    std::map<std::string_view, const std::string*> records;
    for (const Reached& entry : one.reached) {
        if (entry.record) records.emplace(entry.key, &*entry.record);
    }
    size_t differing = 0;
    for (const Reached& entry : other.reached) {
        if (!entry.record) continue;
        const auto found = records.find(entry.key);
        if (found == records.end()) {
            differing += one.whole;
            continue;
        }
        differing += *found->second != *entry.record;
        records.erase(found);
    }
    if (other.whole) differing += records.size();
    return differing <= 1;
}

/// Of the records of a tree read whole, those that lie before the first that the newest tree's walks reached, and how
/// many of the others differ from the newest tree's: a record that one holds and the other does not, or holds with
/// another value.
struct Stretch {
    uint64_t olderThere = 0;
    uint64_t differing = 0;
};

Stretch unreachedStretch(const Tree& newest, const Tree& older) {
    const std::string* before = newest.reached.empty() ? nullptr : &newest.reached.front().key;
    std::map<std::string_view, std::string_view> records;
    for (const Reached& entry : newest.reached) records.emplace(entry.key, *entry.record);
    Stretch stretch;
    for (const Reached& entry : older.reached) {
        if (!before || entry.key < *before) {
            ++stretch.olderThere;
            continue;
        }
        const auto found = records.find(entry.key);
        stretch.differing += found == records.end() || found->second != *entry.record;
        if (found != records.end()) records.erase(found);
    }
    stretch.differing += records.size();
    return stretch;
}

/// The count of the newest tree's header is a claim, and the walks are evidence. Where they read the whole tree, it
/// holds what they found, whatever the count says, as long as the older tree bears that out. Elsewhere the count
/// says how many records the walks did not reach, and is believed where the file could hold them and the older
/// tree's count, or what it holds when it was read whole, is within one write of it; otherwise the count is damaged,
/// and the tree is taken to hold as many as the file could, and no more than one write more than the older tree.
/// In a file of marks, a newest tree whose walks reached no mark (`markLost`) missed its first leaf, where the mark
/// sorts first.
void weigh(Tree& newest, const Tree* older, size_t fileSize, bool markLost, std::optional<uint64_t> sealed) {
    const uint64_t reached = newest.reached.size();
    const bool olderMarked = older && older->mark && older->mark->commit + 1 == newest.transaction;
    // The tree's own mark, which its commit wrote and checksummed, counts its records: the header's count is no more
    // than a claim beside it, and a walk that reads fewer was led past some, however whole it reads. Where the mark
    // is lost, the seal of its commit, the one after the older tree's mark, counts them as well.
    if (newest.mark || (olderMarked && sealed)) {
        const uint64_t records = newest.mark ? newest.mark->records : *sealed;
        newest.countDamaged = newest.entries != records;
        newest.entries = records;
        newest.counted = true;
        newest.whole = newest.whole && reached == newest.entries;
        newest.unreached = newest.entries > reached ? newest.entries - reached : 0;
        return;
    }
    // A tree that lost its mark lost the page that held it, its first leaf, and its header's count is a claim that
    // nothing in the tree checks. Where the first walk stopped at once, no walk reached the stretch that begins the
    // tree. The older tree, read whole and one commit older, holds what the newest held there, but for the one record
    // that the last write changed, if it changed it there: where the walks show that change elsewhere, the stretch is
    // as the older tree holds it and the count is exact; where they do not, the last write may have added a record
    // there, and the count is a bound.
    if (markLost && olderMarked && older->whole && newest.verifies() && !newest.complete && newest.gapAt == 0) {
        if (const auto stretch = unreachedStretch(newest, *older); stretch.differing <= 1) {
            const bool seen = stretch.differing == 1;
            const uint64_t there = stretch.olderThere + (seen ? 0 : 1);
            const uint64_t counted = reached + there;
            newest.countDamaged =
                seen ? newest.entries != counted : newest.entries > counted || newest.entries + 2 < counted;
            newest.whole = false;
            newest.atMost = !seen;
            newest.entries = counted;
            newest.unreached = there;
            return;
        }
    }
    // Walks that reached neither the mark nor a record read nothing of the tree: its header's count is a claim that
    // nothing but the mark of the commit before checks. One write from that mark's count, it is believed, short of
    // none after none, which only a rebuild's second commit writes and a damaged count gives as readily; elsewhere the
    // older mark bounds it.
    const uint64_t before = olderMarked ? older->mark->records : 0;
    if (markLost && reached == 0 && olderMarked &&
        (newest.entries > before + 1 || newest.entries + 1 < before || (newest.entries == 0 && before == 0))) {
        const uint64_t most = std::min(before + 1, roomBeside(newest, fileSize));
        newest.countDamaged = newest.entries > before + 1 || newest.entries + 1 < before;
        newest.whole = false;
        newest.atMost = true;
        newest.entries = most;
        newest.unreached = most;
        return;
    }
    if (newest.whole && (newest.entries == reached || !older || oneWriteApart(newest, *older))) {
        newest.countDamaged = newest.entries != reached;
        newest.entries = reached;
        return;
    }
    const auto possible = [fileSize](const Tree& tree) {
        const uint64_t verified = verifiedIn(tree);
        return tree.entries >= verified && tree.entries - verified <= roomBeside(tree, fileSize);
    };
    std::optional<uint64_t> olderCount;
    // Unless it lies a write from the newest read whole too, an older tree that holds fewer than it counts may be the
    // part of a tree that a damaged root led to, whose size says nothing of the newest's.
    const bool olderKnown = older && (wholeAgainstItsCount(*older, fileSize) ||
                                      (older->whole && newest.whole && oneWriteApart(*older, newest)));
    if (olderKnown) {
        olderCount = older->reached.size();
    } else if (older && older->opened && possible(*older)) {
        olderCount = older->entries;
    }
    const bool believable = possible(newest);
    if (believable && (!olderCount || (newest.entries + 1 >= *olderCount && newest.entries <= *olderCount + 1))) {
        newest.unreached = newest.entries > reached ? newest.entries - reached : 0;
        return;
    }
    // Which of two counts that disagree is damaged, nothing tells, unless the older tree was read whole.
    uint64_t most = verifiedIn(newest) + roomBeside(newest, fileSize);
    if (olderCount) {
        most = std::min(most, olderKnown || !believable ? *olderCount + 1 : std::max(newest.entries, *olderCount + 1));
    }
    newest.countDamaged = newest.atMost = true;
    newest.entries = most;
    newest.unreached = most > reached ? most - reached : 0;
}

/// The records that a damaged file keeps.
struct Settled {
    Records records;
    size_t dropped = 0;
    size_t takenOlder = 0;
};

/// The newest tree is the truth where it can be read: a record that it gives keeps its value, and one that it no
/// longer holds does not come back. Between two of its records that verify, or before the first or after the last, it
/// may hold records that it cannot give, those that did not verify and those that no walk reached; these are taken from
/// the older tree, one write older, where that holds them, and the others are dropped.
Settled settle(Tree& newest, const Tree* older) {
    std::map<std::string_view, const std::string*> olderRecords;
    if (older) {
        for (const Reached& entry : older->reached) {
            if (entry.record) olderRecords.emplace(entry.key, &*entry.record);
        }
    }
    Settled settled;
    // The stretch after the last record that verified, and what the newest tree holds there and cannot give.
    std::optional<std::string> after;
    size_t missing = 0;
    std::set<std::string_view> unverified;
    const auto fill = [&](const std::string* before) {
        if (missing == 0) return;
        const auto first = after ? olderRecords.upper_bound(*after) : olderRecords.begin();
        const auto last = before ? olderRecords.lower_bound(*before) : olderRecords.end();
        // Where the key of a record that did not verify reads as it did, the older tree holds that same record.
        size_t named = 0, others = 0;
        for (auto found = first; found != last; ++found) ++(unverified.contains(found->first) ? named : others);
        const size_t unnamed = missing - std::min(named, missing);
        // With as many records unnamed as the older tree holds here or more, it holds every one of them, short of any
        // that the last write added. With more, the last write removed some of them, and the newest tree cannot say
        // which: all are kept, as a removed record back costs less than a live one lost.
        for (auto found = first; found != last; ++found) {
            if (unnamed == 0 && !unverified.contains(found->first)) continue;
            settled.records.emplace_back(found->first, *found->second);
            ++settled.takenOlder;
        }
        settled.dropped += unnamed > others ? unnamed - others : 0;
        missing = 0;
        unverified.clear();
    };
    for (size_t at = 0;; ++at) {
        if (at == newest.gapAt) missing += newest.unreached;
        if (at == newest.reached.size()) break;
        Reached& entry = newest.reached[at];
        if (!entry.record) {
            ++missing;
            unverified.insert(entry.key);
            continue;
        }
        fill(&entry.key);
        after = entry.key;
        settled.records.emplace_back(std::move(entry.key), std::move(*entry.record));
    }
    fill(nullptr);
    // A damaged page can show records that it does not hold, which do not verify: the count, as weighed, bounds the
    // loss.
    const size_t given = settled.records.size() - settled.takenOlder;
    settled.dropped = std::min<size_t>(settled.dropped, newest.entries > given ? newest.entries - given : 0);
    // An exact count can show more: where what is given, taken and dropped comes to more than it, some records that did
    // not verify were none of the tree's (keys of pages that later writes took, read through a branch as an older
    // write left it), or a record taken from the older tree is one that the last write removed. Every write is one
    // commit of one record, so the older tree one commit before tells which: holding no more records than the newest,
    // it holds none that the last write removed, and the excess is none dropped; holding more, one record that it gives
    // back may be the removed one, and one more of the excess dropped, so the count is a bound.
    const uint64_t commit = newest.mark ? newest.mark->commit : newest.transaction;
    if (newest.counted && older && older->mark && older->mark->commit + 1 == commit) {
        const uint64_t accounted = given + settled.takenOlder + settled.dropped;
        if (accounted > newest.entries) {
            const uint64_t excess = accounted - newest.entries;
            const uint64_t removed = older->mark->records > newest.entries ? 1 : 0;
            settled.dropped = settled.dropped + removed > excess ? size_t(settled.dropped + removed - excess) : 0;
            newest.atMost = newest.atMost || removed > 0;
        }
    }
    return settled;
}

/// The newest tree that a damaged file holds, and the one a write older when both headers can be read.
struct Trees {
    Tree newest;
    std::optional<Tree> older;
    /// A header is damaged so that nothing tells which of the two trees was the newer: `newest` may be the older one.
    bool newestUnknown = false;
};

/// The trees of a file one of whose headers LMDB refuses, given the other's. Nothing when no child can be had.
std::optional<Trees> besideARefusedHeader(const std::string& bytes, size_t refused, Tree&& other, size_t size) {
    const HeaderFields fields = headerFields(bytes, refused);
    const Newer newer = newerOf(bytes, pagesOf(bytes));
    const Order order = orderOf(newer, refused);
    const bool later = order == Order::Later;
    // Where what the refused header describes still fits, its tree is read too, and settles as any other.
    if (!rootIsFree(bytes, refused, pagesOf(bytes)) &&
        describesATree(fields, headerFields(bytes, 1 - refused), order, bytes.size() / pageSize())) {
        const auto copy =
            withMendedHeader(bytes, refused, std::string_view(bytes).substr((1 - refused) * pageSize(), pageSize()));
        auto mended = copy ? readTree(copy->path(), size) : std::nullopt;
        if (copy && !mended) return std::nullopt;
        // A tree that differs from the other's by more than a write is not the one that the header described.
        if (mended && mended->opened && oneWriteApart(*mended, other)) {
            if (later) return Trees{std::move(*mended), std::move(other), newer.doubtful};
            return Trees{std::move(other), std::move(*mended), newer.doubtful};
        }
    }
    // Otherwise the other's tree is all there is. Where the refused header still says that it was written one write
    // later, that tree is one write older, and the newest gives none of its records: what it counts is weighed as any
    // count is. Where it reads as written one write earlier, the tree that remains is the newest; where nothing tells
    // which it was, the tree that remains counts as the newest with that said.
    if (!later) return Trees{std::move(other), std::nullopt, order == Order::Unknown || newer.doubtful};
    Tree newest{
        .opened = true, .entries = fields.entries, .transaction = fields.transaction, .lastPage = fields.lastPage};
    return Trees{std::move(newest), std::move(other), newer.doubtful};
}

/// The trees of a file both of whose headers LMDB refuses, where what each says of its tree fits the file and the
/// other: the fields that LMDB checks are taken from a header of a new file. Nothing when no child can be had.
std::optional<Trees> besideTwoRefusedHeaders(const std::string& bytes, size_t size) {
    const HeaderFields fields[] = {headerFields(bytes, 0), headerFields(bytes, 1)};
    const size_t pages = bytes.size() / pageSize();
    const Newer newer = newerOf(bytes, pagesOf(bytes));
    if (!describesATree(fields[0], fields[1], orderOf(newer, 0), pages) ||
        !describesATree(fields[1], fields[0], orderOf(newer, 1), pages) || rootIsFree(bytes, 0, pagesOf(bytes)) ||
        rootIsFree(bytes, 1, pagesOf(bytes)))
        return Trees{};
    const auto blank = build({});
    if (!blank || blank->size() < pageSize()) return Trees{};
    std::optional<Tree> trees[kHeaderPages];
    for (const size_t header : {0, 1}) {
        const auto copy = withMendedHeader(bytes, header, std::string_view(*blank).substr(0, pageSize()));
        if (!copy) return Trees{};
        if (!(trees[header] = readTree(copy->path(), size))) return std::nullopt;
        if (!trees[header]->opened) return Trees{};
    }
    if (!oneWriteApart(*trees[0], *trees[1])) return Trees{};
    const size_t later = *newer.header;
    return Trees{std::move(*trees[later]), std::move(trees[1 - later]), newer.doubtful};
}

/// The tree that a page leads to, read through either header, which lends the fields that LMDB checks where the other
/// is refused, and where LMDB refuses both, through a header of a new file: one that did not open where none opens it.
/// Nothing when no child can be had.
std::optional<Tree> treeAt(const std::string& bytes, uint64_t root, size_t size) {
    const auto readAt = [&](const std::string& file, size_t header) -> std::optional<Tree> {
        const auto copy = withRoot(file, header, root);
        auto tree = copy ? readTree(copy->path(), size) : std::nullopt;
        if (copy && !tree) return std::nullopt;
        return tree && tree->opened ? std::move(tree) : Tree{};
    };
    for (const size_t header : {0, 1}) {
        auto tree = readAt(bytes, header);
        if (!tree || tree->opened) return tree;
    }
    const auto blank = build({});
    if (!blank || blank->size() < kHeaderPages * pageSize() || bytes.size() < kHeaderPages * pageSize()) return Tree{};
    std::string lent = bytes;
    lent.replace(pageSize(), pageSize(), *blank, 0, pageSize());
    return readAt(lent, 0);
}

/// Most pages that a search for a damaged root tries: each costs a walk in a child.
constexpr size_t kMostRootsTried = 16;

/// The newest tree where the header's root is damaged and one of the file's pages is its root: the tree that such a
/// page leads to, read whole and one write apart from the older tree read whole, or holding as many records as the
/// header counts. The header's own fields are claims; its table of free pages, which that write also wrote, tells which
/// pages the tree cannot use. Where none reads so, the page whose walks stop at a lost page and give the most records:
/// every page that the table does not list is of the newest tree or of the table, so such a tree is the newest, or a
/// part of it that a damaged branch left. Nothing where no page gives one, or no child can be had.
struct Unlisted {
    Tree tree;
    /// Read whole and borne out by the older tree or the header's count.
    bool fits = false;
};

std::optional<Unlisted> treeAtAnUnlistedRoot(const std::filesystem::path& file, size_t header, const Tree* older,
                                             size_t size) {
    const auto bytes = base::readFile(file);
    if (!bytes) return std::nullopt;
    const std::vector<uint64_t> roots = unlistedRoots(*bytes, header, pagesOf(*bytes));
    if (roots.empty() || roots.size() > kMostRootsTried) return std::nullopt;
    std::optional<Unlisted> part;
    for (const uint64_t root : roots) {
        const auto copy = withRoot(*bytes, header, root);
        auto tree = copy ? readTree(copy->path(), size) : std::nullopt;
        if (!tree || !tree->opened || tree->reached.empty() || !tree->verifies()) continue;
        // A page that only a damaged branch no longer leads to gives a part of the tree, which neither bears out.
        const bool fits = (older && wholeAgainstItsCount(*older, size) && oneWriteApart(*tree, *older)) ||
                          tree->entries == tree->reached.size();
        if (tree->whole && fits) return Unlisted{std::move(*tree), true};
        // One that reads to its end is a part that a damaged branch no longer leads to, and says nothing of where
        // the records that it lacks lie: only a tree whose walks stop at a lost page gives its gap.
        if (!tree->complete && (!part || tree->reached.size() > part->tree.reached.size()))
            part = Unlisted{std::move(*tree)};
    }
    return part;
}

/// The trees of the pages that no branch leads to that hold a mark: read whole and holding as many records as their
/// marks count, or from a root that the newest table of free pages does not list as freed before the last write, where
/// that table reads, or from a root that is itself the leaf that holds the mark. A branch freed earlier may lead to
/// pages that later writes took, and give a mix of trees, which only a whole reading of as many records as its mark
/// counts rules out; a leaf that holds a mark is as the commit that the mark names wrote it. Nothing when no child can
/// be had.
std::optional<std::vector<Tree>> markedTreesAmongThePages(const std::string& bytes, size_t size) {
    std::vector<Tree> trees;
    const std::vector<uint64_t> roots = rootsAmongThePages(pagesOf(bytes));
    if (roots.size() > kMostRootsTried) return trees;
    const auto free = freedBeforeTheLastWrite(bytes, pagesOf(bytes));
    for (const uint64_t root : roots) {
        auto tree = treeAt(bytes, root, size);
        if (!tree) return std::nullopt;
        if (!tree->opened) continue;
        const bool whole = tree->mark && tree->whole && tree->reached.size() == tree->mark->records;
        if (whole || (tree->mark && ((free && !free->contains(root)) || isLeaf(pagesOf(bytes), root))))
            trees.push_back(std::move(*tree));
    }
    return trees;
}

/// Nothing when no child can be had.
std::optional<Trees> readTrees(const std::filesystem::path& file, size_t size) {
    const auto bytes = base::readFile(file);
    std::optional<Tree> trees[2];
    for (const size_t damaged : {0, 1}) {
        const auto copy = bytes ? withOtherHeader(*bytes, damaged) : nullptr;
        if (copy && !(trees[damaged] = readTree(copy->path(), size))) return std::nullopt;
        if (trees[damaged] && !trees[damaged]->opened) trees[damaged].reset();
    }
    if (!trees[0] || !trees[1]) {
        // The reading through the refused header's place is the one that opened.
        const size_t refused = trees[0] ? 0 : 1;
        if (!trees[refused]) return bytes ? besideTwoRefusedHeaders(*bytes, size) : Trees{};
        return besideARefusedHeader(*bytes, refused, std::move(*trees[refused]), size);
    }
    // A header whose root its own table lists as free leads to a tree that is not its own: it is read as one that LMDB
    // refuses, beside the other's tree, which the reading through its place gave.
    for (const size_t header : {0, 1}) {
        if (rootIsFree(*bytes, header, pagesOf(*bytes)))
            return besideARefusedHeader(*bytes, header, std::move(*trees[header]), size);
    }
    const Newer newer = newerOf(*bytes, pagesOf(*bytes));
    if (!newer.header && trees[0]->transaction == trees[1]->transaction) {
        // Nothing tells which is the newer: the tree read whole stands as the newest, and the other gives what it
        // cannot, as right after a rebuild, when both hold every record.
        const size_t tree = !trees[0]->whole && trees[1]->whole ? 1 : 0;
        return Trees{std::move(*trees[tree]), std::move(trees[1 - tree]),
                     !numbersFit(headerFields(*bytes, 0), headerFields(*bytes, 1))};
    }
    const bool known = newer.header && !newer.doubtful &&
                       (!sameRoot(headerFields(*bytes, 0), headerFields(*bytes, 1)) ||
                        rootIsOwn(*bytes, *newer.header, pagesOf(*bytes)));
    // Each reading is of the other header's tree.
    const size_t tree = newer.header ? 1 - *newer.header : trees[0]->transaction > trees[1]->transaction ? 0 : 1;
    return Trees{std::move(*trees[tree]), std::move(trees[1 - tree]), !known};
}

}  // namespace

Database::Salvage Database::salvage(const std::filesystem::path& file) {
    using Outcome = Salvage::Outcome;
    Salvage salvage;
    const size_t size = sizeOf(file);
    if (size == 0) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    auto first = readTree(file, size);
    if (!first) return salvage;
    // Where LMDB refuses a header, the readings through each header tell what it does of the trees.
    const bool agree = !first->opened || headersAgree(file);
    // A tree whose mark names another commit than the header that LMDB took is not the tree that the header wrote.
    const bool sound = first->sound() && agree && (!first->mark || first->mark->commit == first->transaction);
    // Should no child be had for the headers' readings, the line still says why a file read whole is set aside.
    salvage.newestUnknown = !agree;
    std::optional<Tree> older;
    // No header names the commit of the tree taken as the newest: a later one may have lost its mark.
    bool undated = false;
    if (!sound) {
        // The damage may be in a header, or in the newest tree only, where the older one can still give what it lost.
        // Without a child for each header, the first reading is all there is.
        if (auto trees = readTrees(file, size)) {
            // The readings through each header tell better than the numbers alone whether the newest is known.
            if (trees->newest.opened || !first->opened) {
                first = std::move(trees->newest);
                salvage.newestUnknown = trees->newestUnknown;
            } else {
                salvage.newestUnknown = salvage.newestUnknown || trees->newestUnknown;
            }
            older = std::move(trees->older);
        }
        // A newest tree that its header's root does not lead to whole may be led to whole by another page.
        const auto bytes = base::readFile(file);
        const Newer newer = bytes ? newerOf(*bytes, pagesOf(*bytes)) : Newer{};
        if (!first->sound() && newer.header && !newer.doubtful) {
            auto found = treeAtAnUnlistedRoot(file, *newer.header, older ? &*older : nullptr, size);
            // The tree found is one that the newest header's own table leaves in use: the newest, or a part of it,
            // taken where it gives more than the header's root led to.
            if (found && (found->fits || found->tree.reached.size() > first->reached.size())) {
                first = std::move(found->tree);
                salvage.newestUnknown = false;
            }
        }
        // Each commit's mark dates its tree, wherever its root lies: the newest tree may be one that no header leads
        // to.
        uint64_t latestFound = 0;
        if (bytes && (first->mark || (older && older->mark) || holdsAMark(pagesOf(*bytes)))) {
            std::vector<Tree> found = markedTreesAmongThePages(*bytes, size).value_or(std::vector<Tree>{});
            const auto commitOf = [](const Tree& tree) { return tree.mark ? tree.mark->commit : 0; };
            // Of two trees of one mark, a damaged branch's parts, the one that gives the more records.
            const auto latest = std::ranges::max_element(
                found, {}, [&](const Tree& tree) { return std::pair(commitOf(tree), tree.reached.size()); });
            if (latest != found.end()) latestFound = commitOf(*latest);
            // A mark lost with its page leaves the tree of the last write undated: a tree found is the newest only
            // where a header or a seal names its commit and none the next, so that a tree one write older is never
            // taken for it.
            const uint64_t numbers[] = {headerFields(*bytes, 0).transaction, headerFields(*bytes, 1).transaction};
            // A tree whose mark is older than the commits of both headers is a tree from before them, still whole in
            // freed pages, that a damaged root led to: it dates neither header's tree.
            const bool stale = first->mark && first->mark->commit < std::min(numbers[0], numbers[1]);
            const uint64_t read = std::max(stale ? 0 : commitOf(*first), older ? commitOf(*older) : 0);
            const auto named = [&numbers](uint64_t commit) {
                return std::ranges::find(numbers, commit) != std::end(numbers);
            };
            // Two headers of one number hold a damaged one, as every commit numbers its header one past the other's:
            // where one of them leads to a tree whose mark names the commit after that number, it is that commit's
            // header, whose number is the one damaged. A file whose headers rightly give one number has both trees
            // marked by it.
            const auto ledToByTheDamagedNumber = [&](uint64_t commit) {
                return numbers[0] == numbers[1] && commit == numbers[0] + 1 &&
                       std::ranges::any_of(std::array{size_t{0}, size_t{1}}, [&](size_t header) {
                           const auto mark = markUnder(pagesOf(*bytes), headerFields(*bytes, header).root);
                           return mark && mark->commit == commit;
                       });
            };
            // A seal is written once its commit is done: one that verifies names a commit that took place, though the
            // number of the header that it wrote is damaged.
            const auto namedOrSealed = [&](uint64_t commit) {
                return named(commit) || sealedFields(*bytes, commit).has_value() || ledToByTheDamagedNumber(commit);
            };
            // What a tree found among the pages counts is what the header of its own commit counts, less its mark: it
            // was read through either header.
            const auto countedByItsHeader = [&](Tree& tree) {
                const auto own = std::ranges::find(numbers, commitOf(tree));
                if (own == std::end(numbers)) return;
                const uint64_t entries = headerFields(*bytes, size_t(own - std::begin(numbers))).entries;
                tree.entries = entries > 0 ? entries - 1 : 0;
            };
            // A tree that does not read whole may be a part of the tree that a header led to, which gives more.
            const auto better = [&](const Tree& tree, const std::optional<Tree>& than) {
                return (tree.whole && tree.reached.size() == tree.mark->records) || !than || !than->opened ||
                       tree.reached.size() > than->reached.size();
            };
            const uint64_t commit = latest != found.end() ? commitOf(*latest) : 0;
            // The tree one commit before the mark of the newest tree, where no later one is found and the headers did
            // not lead to it.
            const auto before = std::ranges::find_if(found, [&](const Tree& tree) {
                return first->mark && commit == commitOf(*first) && commitOf(tree) + 1 == commit && better(tree, older);
            });
            // A tree of the commit after the mark of the tree read as the newest is the newest, whatever it gives: the
            // one read becomes the older, and gives what the newest cannot.
            const bool next = first->mark && commitOf(*first) + 1 == commit;
            if (latest != found.end() && (better(*latest, first) || next) && commit > read && namedOrSealed(commit) &&
                !namedOrSealed(commit + 1)) {
                std::optional<Tree> before;
                for (std::optional<Tree>* tree : {&older, &first}) {
                    if (*tree && commitOf(**tree) + 1 == commit) before = std::move(**tree);
                }
                for (Tree& tree : found) {
                    if (!before && commitOf(tree) + 1 == commit) before = std::move(tree);
                }
                first = std::move(*latest);
                older = std::move(before);
                for (Tree* tree : {&*first, older ? &*older : nullptr}) {
                    if (tree) countedByItsHeader(*tree);
                }
                salvage.newestUnknown = false;
            } else if (before != found.end() && (!older || commitOf(*older) + 1 != commitOf(*first))) {
                older = std::move(*before);
                countedByItsHeader(*older);
                salvage.newestUnknown = false;
            } else if (latest != found.end() && read == 0 && better(*latest, older) && named(commit + 1) &&
                       !named(commit + 2)) {
                // Neither header led to a marked tree, and the newest tree's mark is lost with its page: the tree one
                // write older, found by its own, gives what the newest held, as the older tree does, and the header
                // of the commit after it counts the newest.
                const size_t header = numbers[0] == commit + 1 ? 0 : 1;
                if (first->transaction != commit + 1 || stale) {
                    const HeaderFields fields = headerFields(*bytes, header);
                    first = Tree{.opened = true,
                                 .entries = fields.entries,
                                 .transaction = fields.transaction,
                                 .lastPage = fields.lastPage};
                }
                older = std::move(*latest);
                countedByItsHeader(*older);
                salvage.newestUnknown = false;
            } else if (latest != found.end() && !first->opened && !older) {
                // Neither header leads to any tree, and neither names a commit: the latest tree found by its mark is
                // the newest that the file shows, and the one a commit before it the older. A later tree may have
                // lost its mark with its page, so nothing tells whether it was the newest, though the two trees' marks
                // tell which of them is the newer.
                std::optional<Tree> before;
                for (Tree& tree : found) {
                    if (!before && commitOf(tree) + 1 == commit) before = std::move(tree);
                }
                first = std::move(*latest);
                older = std::move(before);
                salvage.newestUnknown = undated = true;
            } else if (stale && older && older->mark && commitOf(*older) + 1 == first->transaction) {
                // The newest header's root leads to a tree from before both headers' commits, as a power cut that
                // kept the last commit's header and not its one root page leaves it, and no tree of that commit is
                // found: nothing of the newest tree is left but its count, and the older tree, the commit before,
                // gives what it holds as it stood one write before, where the stale tree gave values older still.
                const HeaderFields fields = headerFields(*bytes, numbers[0] == first->transaction ? 0 : 1);
                first = Tree{.opened = true,
                             .entries = fields.entries,
                             .transaction = fields.transaction,
                             .lastPage = fields.lastPage};
                salvage.newestUnknown = false;
            }
        }
        // The seal of the latest commit names its tree's root, wherever the header's root now leads: where no tree
        // read or found is marked by that commit or a later one, and no header names the next, the tree at that root
        // is the newest, though it lost the page that held its mark. A seal left from two commits before, by a kill
        // after a commit, names a commit that a header follows.
        const auto seal = bytes ? latestSeal(*bytes) : std::nullopt;
        const uint64_t numbers[] = {bytes ? headerFields(*bytes, 0).transaction : 0,
                                    bytes ? headerFields(*bytes, 1).transaction : 0};
        const auto commitOf = [](const std::optional<Tree>& tree) {
            return tree && tree->mark ? tree->mark->commit : 0;
        };
        if (seal && seal->root != kNoPage && seal->transaction > std::max(commitOf(first), commitOf(older)) &&
            seal->transaction > latestFound && std::ranges::find(numbers, seal->transaction + 1) == std::end(numbers)) {
            if (auto tree = treeAt(*bytes, seal->root, size);
                tree && tree->opened && tree->reached.size() > first->reached.size() &&
                (!tree->mark || tree->mark->commit == seal->transaction)) {
                tree->transaction = seal->transaction;
                // The header's count counts the mark, which a walk that reached it took out.
                tree->entries = tree->mark && seal->entries > 0 ? seal->entries - 1 : seal->entries;
                if (!older && commitOf(first) + 1 == seal->transaction) older = std::move(first);
                first = std::move(tree);
                salvage.newestUnknown = false;
            }
        }
    }
    Tree& newest = *first;
    if (!newest.opened) {
        salvage.outcome = Outcome::Unreadable;
        return salvage;
    }
    // A tree whose mark no walk reached counts it all the same, where the file shows that it has one: a page holds a
    // mark, or a header's page a seal, which only a store of marks writes.
    const auto content = sound ? std::nullopt : base::readFile(file);
    const auto marked = [&] {
        if (newest.mark || (older && older->mark)) return true;
        return content && (holdsASeal(*content) || holdsAMark(pagesOf(*content)));
    };
    // A sound file is read with no scan of its pages.
    const bool hasAMark = !sound && marked();
    // The count of the commit after the older tree's, as its seal says it, less the mark.
    std::optional<uint64_t> sealed;
    if (const auto fields =
            content && older && older->mark ? sealedFields(*content, older->mark->commit + 1) : std::nullopt;
        fields && fields->entries > 0)
        sealed = fields->entries - 1;
    // Where both trees verify their marks, the marks tell which is the newer, whatever the headers' numbers say.
    if (older && newest.mark && older->mark && older->mark->commit > newest.mark->commit) std::swap(newest, *older);
    if (older && newest.mark && older->mark && newest.mark->commit == older->mark->commit + 1 && !undated)
        salvage.newestUnknown = false;
    for (Tree* tree : {&newest, older ? &*older : nullptr}) {
        if (tree && !tree->mark && tree->entries > 0 && hasAMark) --tree->entries;
    }
    // In a file of marks a tree's first leaf holds its mark first, and a mark that does not verify still shows as a
    // record: a walk from the first record that reached a record that verifies and no mark read a page that is not the
    // tree's first leaf, as one left there from an older tree where the write of that leaf was lost, and gives nothing
    // of the tree there. The older tree, read whole, gives what the first leaf held.
    if (hasAMark && !newest.markReached && !newest.complete && newest.gapAt > 0 &&
        holdsAValue(newest.reached.front()) && older && older->whole) {
        newest.reached.erase(newest.reached.begin(), newest.reached.begin() + long(newest.gapAt));
        newest.gapAt = 0;
    }
    weigh(newest, older ? &*older : nullptr, size, hasAMark && !newest.markReached, sealed);
    // Where no page shows a mark, the file was written before marks, or lost every page that held one: its count of
    // the records that no walk reached may count its mark too, and is a bound.
    if (!hasAMark && newest.unreached > 0) newest.atMost = true;
    Settled settled = settle(newest, older ? &*older : nullptr);
    salvage.kept = settled.records.size();
    salvage.dropped = settled.dropped;
    salvage.takenOlder = settled.takenOlder;
    salvage.countDamaged = newest.countDamaged;
    // Where nothing is dropped, a bound is a count.
    salvage.droppedAtMost = newest.atMost && settled.dropped > 0;
    auto bytes = build(settled.records);
    if (!bytes) {
        if (!sound) salvage.outcome = Outcome::Unbuilt;
        return salvage;
    }
    salvage.bytes = std::move(*bytes);
    salvage.outcome = sound ? Outcome::Sound : Outcome::Partial;
    return salvage;
}

}  // namespace kvstore
