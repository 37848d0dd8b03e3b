#include "kvstore/Database.h"

#include <lmdb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "kvstore/DatabaseDetail.h"

// A damaged file is read by one rule, which orders the evidence: what verifies (a record's checksum, a tree's mark, a
// header's seal) outweighs what reads (pages, their branches and the key ranges that these give), which outweighs what
// a header claims. Docs/architecture.md says the rule as a reader can check it, in nine numbered steps; each block
// below is marked with the step that it runs, in the text's words.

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

// ---- What reads: a tree as its pages give it

/// A stretch of keys, from `from` on and before `to`, with no end where there is none.
struct Range {
    std::optional<std::string> from, to;

    bool holds(const std::string& key) const { return (!from || key >= *from) && (!to || key < *to); }
};

/// A tree as its pages give it, read here with every offset checked, so that no page can mislead or stop the reading:
/// the records that verify, the keys of those whose values do not, and the key ranges of the pages that cannot be
/// read, which a branch gives for each page that it leads to.
struct PageTree {
    uint64_t root = kNoPage;
    /// The root page reads as a page of a tree, and as a leaf.
    bool rootReads = false;
    bool leaf = false;
    std::optional<Mark> mark;
    std::map<std::string, std::string> records;
    std::set<std::string> unverified;
    std::vector<Range> lost;

    bool whole() const { return rootReads && unverified.empty() && lost.empty(); }
    bool readsIn(const std::string& key) const {
        return std::ranges::none_of(lost, [&](const Range& range) { return range.holds(key); });
    }
    uint64_t commit() const { return mark ? mark->commit : 0; }
};

/// Reads the pages as `DatabaseDetail.h` lays them out.
class PageTreeReader {
public:
    explicit PageTreeReader(const std::string& bytes) : _bytes(bytes), _pages(bytes.size() / pageSize()) {}

    uint64_t pages() const { return _pages; }
    const std::string& bytes() const { return _bytes; }

    PageTree treeAt(uint64_t root) const {
        PageTree tree;
        tree.root = root;
        if (root == kNoPage) {
            tree.rootReads = true;
            return tree;
        }
        std::set<uint64_t> seen;
        tree.leaf = !page(root, kLeafPage).empty();
        tree.rootReads = tree.leaf || !page(root, kBranchPage).empty();
        descend(root, {}, tree, seen, 0);
        return tree;
    }

    /// Whether the page reads as a page of its kind, where a tree could have been written: the first of a value over
    /// pages, whose count `span` then gives; a branch whose nodes read and whose keys are in order; a leaf whose nodes
    /// read, whose keys are in order and whose records all verify, the first perhaps as the mark; or a page of a table
    /// of free pages, whose keys are numbers of 8 bytes and whose values lists of pages.
    bool pageReads(uint64_t number, uint64_t& span) const {
        span = 1;
        if (const std::string_view head = page(number, kOverflowPage); !head.empty()) {
            span = std::max<uint64_t>(uint32At(head, 12), 1);
            return true;
        }
        const std::string_view branch = page(number, kBranchPage), leaf = branch.empty() ? page(number, kLeafPage) : "";
        const std::string_view content = branch.empty() ? leaf : branch;
        const auto nodes = content.empty() ? std::nullopt : nodesOf(content);
        if (!nodes || nodes->empty()) return false;
        if (ofFreePages(content, *nodes, !branch.empty())) return true;
        if (!ordered(content, *nodes, {}, !branch.empty())) return false;
        for (size_t at = 0; !branch.empty() ? false : at < nodes->size(); ++at) {
            const std::string key = keyOf(content, (*nodes)[at]);
            const auto record = recordAt(content, (*nodes)[at]);
            if (!record || (!verified(key, *record) && (at > 0 || !verified(kMarkKey, *record)))) return false;
        }
        return true;
    }

    /// Whether the page reads as a leaf whose first entry is under the mark's key, as a tree's first leaf is.
    bool holdsAMarkFirst(uint64_t number) const {
        const std::string_view leaf = page(number, kLeafPage);
        const size_t node = uint16At(leaf, kNodesAt);
        return !leaf.empty() && uint16At(leaf, node + 6) == kMarkKey.size() &&
               leaf.substr(std::min(leaf.size(), node + kNodeHeaderSize), kMarkKey.size()) == kMarkKey;
    }

private:
    /// A page of a table of free pages: its keys, the numbers of the commits that freed them, are of 8 bytes (a
    /// branch's first key is not kept), and in a leaf each value is the count of the pages listed and then their
    /// numbers.
    static bool ofFreePages(std::string_view content, const std::vector<size_t>& nodes, bool branch) {
        for (size_t at = branch ? 1 : 0; at < nodes.size(); ++at) {
            const size_t node = nodes[at];
            if (uint16At(content, node + 6) != sizeof(uint64_t)) return false;
            if (branch || uint16At(content, node + 4) != 0) continue;
            const size_t size = uint32At(content, node);
            const size_t listAt = node + kNodeHeaderSize + sizeof(uint64_t);
            if (size == 0 || size % sizeof(uint64_t) != 0 || listAt + size > content.size() ||
                numberAt(content, listAt) + 1 != size / sizeof(uint64_t))
                return false;
        }
        return true;
    }
    /// No tree of a store is deeper: the page size bounds its branches from below.
    static constexpr int kDeepest = 32;

    /// The page, where it reads as a page of that kind: empty otherwise.
    std::string_view page(uint64_t number, uint16_t flags) const {
        if (number < kHeaderPages || number >= _pages) return {};
        const std::string_view content = std::string_view(_bytes).substr(number * pageSize(), pageSize());
        const uint16_t lower = uint16At(content, 12), upper = uint16At(content, 14);
        const bool fits = flags == kOverflowPage || (lower > kNodesAt && lower <= upper && upper <= pageSize());
        return numberAt(content, 0) == number && uint16At(content, 10) == flags && fits ? content : std::string_view();
    }

    /// The nodes' offsets, each checked to hold its header and key within the page.
    static std::optional<std::vector<size_t>> nodesOf(std::string_view content) {
        std::vector<size_t> nodes;
        for (size_t slot = kNodesAt; slot + 2 <= uint16At(content, 12); slot += 2) {
            const size_t node = uint16At(content, slot);
            if (node < uint16At(content, 14) || node + kNodeHeaderSize + uint16At(content, node + 6) > content.size())
                return std::nullopt;
            nodes.push_back(node);
        }
        return nodes;
    }

    static std::string keyOf(std::string_view content, size_t node) {
        return std::string(content.substr(node + kNodeHeaderSize, uint16At(content, node + 6)));
    }

    /// The keys of a page's nodes in order and within the range that its branch gives it, or nothing: a page that
    /// breaks them is none of this tree's. A branch's first key is not kept.
    static bool ordered(std::string_view content, const std::vector<size_t>& nodes, const Range& range, bool branch) {
        std::optional<std::string> last;
        for (size_t at = branch ? 1 : 0; at < nodes.size(); ++at) {
            std::string key = keyOf(content, nodes[at]);
            if (!range.holds(key) || (last && key <= *last) || (branch && range.from && key == *range.from))
                return false;
            last = std::move(key);
        }
        return true;
    }

    /// The keys that a page that is none of the tree's may have held: the range that its branch gives it and, where its
    /// own keys are in order, those too, as a damaged key of the branch gives its pages ranges of the wrong keys.
    static Range widened(Range range, std::string_view content, const std::optional<std::vector<size_t>>& nodes,
                         bool branch) {
        if (!nodes || nodes->size() < (branch ? 2u : 1u) || !ordered(content, *nodes, {}, branch)) return range;
        const std::string first = keyOf(content, (*nodes)[branch ? 1 : 0]), last = keyOf(content, nodes->back());
        if (range.from && first < *range.from) range.from = first;
        if (range.to && last >= *range.to) range.to = last + '\0';
        return range;
    }

    void descend(uint64_t number, const Range& range, PageTree& tree, std::set<uint64_t>& seen, int depth) const {
        const std::string_view branch = page(number, kBranchPage), leaf = branch.empty() ? page(number, kLeafPage) : "";
        const std::string_view content = branch.empty() ? leaf : branch;
        const auto nodes = content.empty() ? std::nullopt : nodesOf(content);
        if (!nodes || nodes->empty() || depth > kDeepest || !seen.insert(number).second ||
            !ordered(content, *nodes, range, !branch.empty())) {
            tree.lost.push_back(widened(range, content, nodes, !branch.empty()));
            return;
        }
        if (!branch.empty()) {
            for (size_t at = 0; at < nodes->size(); ++at) {
                const size_t node = (*nodes)[at];
                const uint64_t child = childAt(content, node);
                Range under = range;
                if (at > 0) under.from = keyOf(content, node);
                if (at + 1 < nodes->size()) under.to = keyOf(content, (*nodes)[at + 1]);
                descend(child, under, tree, seen, depth + 1);
            }
            return;
        }
        for (const size_t node : *nodes) {
            std::string key = keyOf(content, node);
            const auto record = recordAt(content, node);
            const auto value = record ? verified(key, *record) : std::nullopt;
            // The mark sorts first, and its checksum covers its key: one whose key is damaged verifies as the mark.
            const bool first = !range.from && node == nodes->front();
            const auto mark = value ? std::nullopt : record ? verified(kMarkKey, *record) : std::nullopt;
            // At the mark's place, the tree's first, an entry that does not verify under a key that no store writes,
            // empty or beginning as the mark's does, is the mark damaged, and no record.
            const bool markPlace = first && !value && !mark && (key.empty() || key.front() == kMarkKey.front());
            if (key == kMarkKey || markPlace ||
                (mark && markOf(*mark) && tree.records.empty() && tree.unverified.empty())) {
                if (const auto found = key == kMarkKey ? value : mark) tree.mark = markOf(*found);
            } else if (value && key.size() <= Database::kMaxKeySize) {
                tree.records.emplace(std::move(key), *record);
            } else {
                tree.unverified.insert(std::move(key));
            }
        }
    }

    /// A leaf node's record, from its page or the pages that hold a large one.
    std::optional<std::string> recordAt(std::string_view content, size_t node) const {
        const size_t size = uint32At(content, node);
        const size_t at = node + kNodeHeaderSize + uint16At(content, node + 6);
        const uint16_t flags = uint16At(content, node + 4);
        if (flags == 0)
            return at + size <= content.size() ? std::optional(std::string(content.substr(at, size))) : std::nullopt;
        if (flags != kBigValue) return std::nullopt;
        const uint64_t first = numberAt(content, at);
        const std::string_view head = page(first, kOverflowPage);
        const uint64_t count = uint32At(head, 12);
        if (head.empty() || kNodesAt + size > count * pageSize() || first + count > _pages) return std::nullopt;
        return _bytes.substr(first * pageSize() + kNodesAt, size);
    }

    const std::string& _bytes;
    uint64_t _pages;
};

// ---- Step 1: the trees among the pages

/// The candidate trees, and the latest commit that a mark of theirs names.
struct Candidates {
    std::vector<PageTree> trees;
    uint64_t latestMark = 0;

    bool markedAs(uint64_t commit) const {
        return std::ranges::any_of(trees, [&](const PageTree& tree) { return tree.commit() == commit; });
    }
};

/// Step 1: the trees at every root among the pages, at the roots that headers and seals name, and at every leaf that
/// holds a mark first, a tree's first leaf, which gives a part of its tree where a branch left from an older tree leads
/// to it, or its own root is lost.
Candidates treesAmongThePages(const std::string& bytes, const PageTreeReader& reader) {
    std::set<uint64_t> roots;
    for (const uint64_t root : rootsAmongThePages(pagesOf(bytes))) roots.insert(root);
    for (const size_t header : {0, 1}) {
        roots.insert(headerFields(bytes, header).root);
        if (const auto seal = sealOf(bytes, header)) roots.insert(seal->root);
    }
    for (uint64_t page = kHeaderPages; page < reader.pages(); ++page) {
        if (reader.holdsAMarkFirst(page)) roots.insert(page);
    }
    Candidates candidates;
    for (const uint64_t root : roots) {
        if (root >= kHeaderPages && root < reader.pages()) candidates.trees.push_back(reader.treeAt(root));
    }
    for (const PageTree& tree : candidates.trees)
        candidates.latestMark = std::max(candidates.latestMark, tree.commit());
    return candidates;
}

/// The trees that a damaged file holds, the newest and the one a commit before, and what tells their counts.
struct Decision {
    PageTree newest;
    std::optional<PageTree> older;
    /// The newest tree's count of records, besides its mark, and whether what gives it verifies.
    std::optional<uint64_t> count;
    bool exact = false;
    /// What the newest commit's header counts, besides the mark.
    std::optional<uint64_t> headerCount;
    bool newestUnknown = false;
    /// How many commits after the newest tree's may have been lost with the pages that do not read: each may have
    /// added a record.
    uint64_t laterLost = 0;
};

// ---- Step 2: what each header's page says: what verifies, and what a header claims

/// What a header's page says of the commit that last wrote it: its fields, from the seal where that verifies and from
/// the header otherwise, which is a claim.
struct PageSays {
    size_t page = 0;
    uint64_t commit = 0;
    HeaderFields fields;
    bool sealed = false;
    /// The seal verifies beside a header of another commit: the page held the seal's commit or, where a kill came
    /// between a commit and its seal, the commit two after.
    bool headerLost = false;
};

/// Step 2: what each header's page says. Every commit writes the header of its number's parity, and then the seal of
/// that header into the same page. A seal that verifies says what the page held, but for a kill between the two writes,
/// which leaves the header of the commit two after the seal's. Where the header names neither, or no commit of its
/// page's parity, the header is damaged, or torn by a power cut that kept the seal's sectors and not its own: the seal
/// stands. A page with no seal that verifies says nothing where its header's number does not fit its place and its
/// table of free pages does not say its commit. The mark that it weighs is the one under the header's root, down the
/// first entry of each branch as the sound check reads it, which a branch damaged past its first entry does not hide.
std::optional<PageSays> pageSays(const std::string& bytes, size_t header) {
    if (bytes.size() < (header + 1) * pageSize()) return std::nullopt;
    const HeaderFields fields = headerFields(bytes, header);
    const bool fitsItsPlace = fields.transaction > 0 && fields.transaction % 2 == header;
    if (const auto seal = sealOf(bytes, header)) {
        // A header two commits after its seal, whose root leads to a tree that another commit's mark dates, is
        // damaged all the same.
        const auto mark = markUnder(pagesOf(bytes), fields.root);
        if (fitsItsPlace && fields.transaction == seal->transaction + 2 &&
            (!mark || mark->commit == fields.transaction))
            return PageSays{header, fields.transaction, fields, false};
        return PageSays{header, seal->transaction, *seal, true, fields.transaction != seal->transaction};
    }
    // A claim names a tree that the file can hold. Where its root leads to a tree whose mark names another commit of
    // the page's parity and counts as the header does, the mark, which verifies, says which commit wrote the header:
    // its number is what is damaged. One that counts otherwise may be a freed tree that a damaged root leads to, as is
    // one beside a number that fits its place, is next to the other header's and ends the header's own table of free
    // pages: that number is the header's own, and its root is what is damaged.
    const bool possible = fields.root == kNoPage || (fields.root >= kHeaderPages && fields.root <= fields.lastPage);
    const uint64_t other = headerFields(bytes, 1 - header).transaction;
    const uint64_t freed = possible ? lastFreedBy(bytes, header, pagesOf(bytes)) : 0;
    const bool ownNumber = fitsItsPlace && consecutive(fields.transaction, other) && freed == fields.transaction;
    const auto mark = markUnder(pagesOf(bytes), fields.root);
    if (possible && !ownNumber && mark && mark->commit > 0 && mark->commit % 2 == header &&
        mark->records + 1 == fields.entries)
        return PageSays{header, mark->commit, fields};
    // A number that does not fit its place, or is not next to the other header's, yields to the header's own table
    // of free pages, which reads, where that ends with a commit of the page's parity next to the other's number.
    if ((!fitsItsPlace || !consecutive(fields.transaction, other)) && freed > 0 && freed % 2 == header &&
        consecutive(freed, other))
        return PageSays{header, freed, fields, false};
    if (!fitsItsPlace || !possible) return std::nullopt;
    return PageSays{header, fields.transaction, fields, false};
}

/// Whether every page of the file past the headers reads as a page of its kind (`PageTreeReader::pageReads`), so that
/// no tree can have been written where a page does not read, and the file ends no earlier than the page says.
bool allPagesRead(const PageTreeReader& reader, const PageSays& says) {
    if (says.fields.lastPage >= reader.pages()) return false;
    for (uint64_t page = kHeaderPages, span = 1; page < reader.pages(); page += span) {
        if (!reader.pageReads(page, span)) return false;
    }
    return true;
}

// ---- Step 3: the two pages together

/// Step 3: which of the two pages' commits stand. Where a candidate holds a mark, a claim more than one past the latest
/// mark yields; where the two are not consecutive, a claim whose root leads to no tree marked by its commit yields to
/// the other page where that one is borne out, by its seal or by such a mark, and both where neither is; a claim that
/// yields leaves its page's seal, where that verifies, to say what the page held. A page whose seal verifies beside a
/// header of another commit held the commit two after the seal's where a tree of that commit is found and the other
/// page names the commit before it.
std::array<std::optional<PageSays>, 2> together(const std::string& bytes, const PageTreeReader& reader,
                                                const std::array<std::optional<PageSays>, 2>& said,
                                                const Candidates& candidates) {
    std::array<std::optional<PageSays>, 2> standing = said;
    const auto yields = [&](size_t header) {
        const auto seal = sealOf(bytes, header);
        if (seal)
            standing[header] = PageSays{header, seal->transaction, *seal, true, true};
        else
            standing[header].reset();
    };
    for (const size_t header : {0, 1}) {
        const auto& says = standing[header];
        if (says && !says->sealed && candidates.latestMark > 0 && says->commit > candidates.latestMark + 1)
            yields(header);
    }
    if (standing[0] && standing[1] && !consecutive(standing[0]->commit, standing[1]->commit)) {
        const auto borne = [&](size_t header) {
            return standing[header]->sealed ||
                   reader.treeAt(standing[header]->fields.root).commit() == standing[header]->commit;
        };
        const bool borneOut[] = {borne(0), borne(1)};
        for (const size_t header : {0, 1}) {
            if (!borneOut[header] && borneOut[1 - header]) yields(header);
        }
        if (!borneOut[0] && !borneOut[1]) yields(0), yields(1);
    }
    for (const size_t header : {0, 1}) {
        auto& says = standing[header];
        const auto& other = standing[1 - header];
        if (!says || !says->headerLost || !other || other->commit != says->commit + 1) continue;
        for (const PageTree& tree : candidates.trees) {
            if (tree.commit() != says->commit + 2) continue;
            says = PageSays{header, tree.commit(), {.entries = tree.mark->records + 1, .root = tree.root}, false};
            break;
        }
    }
    return standing;
}

// ---- Step 4: the newest commit, and whether anything tells

struct NewestCommit {
    uint64_t commit = 0;
    bool unknown = false;
    /// How many commits after it may have been lost with the pages that do not read: each may have added a record.
    uint64_t laterLost = 0;
};

/// Step 4: the latest commit that some evidence says was done: the later of the two pages' commits, or, where one page
/// says nothing, the commit after the other's where a tree of it is found; otherwise the other's, where a later tree
/// could have been written to pages that no longer read, or that a cut file lost. Where neither page says, the latest
/// mark, though a later tree may have lost its mark, and any number of commits with it where some page does not read.
NewestCommit newestCommit(const std::array<std::optional<PageSays>, 2>& standing, const Candidates& candidates,
                          const PageTreeReader& reader) {
    NewestCommit newest;
    if (standing[0] && standing[1]) {
        newest.commit = std::max(standing[0]->commit, standing[1]->commit);
    } else if (standing[0] || standing[1]) {
        const PageSays& says = *(standing[0] ? standing[0] : standing[1]);
        newest.commit = candidates.markedAs(says.commit + 1) ? says.commit + 1 : says.commit;
        newest.unknown = newest.commit == says.commit && !allPagesRead(reader, says);
        newest.laterLost = newest.unknown ? 1 : 0;
    } else {
        newest.commit = candidates.latestMark;
        newest.unknown = true;
        newest.laterLost = allPagesRead(reader, PageSays{}) ? 0 : UINT64_MAX;
    }
    return newest;
}

// ---- Step 5: the newest tree and the older

/// Where a commit's page names no root of its tree, and its mark is lost, the tree that its own table of free pages
/// leaves in use: every page that a write replaces is listed there until a later write takes it, so the roots among the
/// pages that it does not list are of that tree, or of the table, whose records do not verify. The one that gives the
/// most records.
const PageTree* unlisted(const PageSays& says, const std::vector<PageTree>& candidates, const PageTreeReader& reader) {
    const std::vector<uint64_t> roots = unlistedRoots(reader.bytes(), says.page, pagesOf(reader.bytes()));
    const PageTree* best = nullptr;
    for (const PageTree& tree : candidates) {
        if (!tree.mark && !tree.records.empty() && std::ranges::find(roots, tree.root) != roots.end() &&
            (!best || tree.records.size() > best->records.size()))
            best = &tree;
    }
    return best;
}

/// A tree that reads whole and holds fewer records than it is counted is a part of its tree, whose root is lost: what
/// lies after its last key cannot be read, nor, where it holds no mark (which its first leaf holds), what lies before
/// its first.
void asPart(PageTree& tree, uint64_t counted) {
    if (!tree.rootReads || !tree.lost.empty() || tree.records.size() + tree.unverified.size() >= counted) return;
    std::optional<std::string> first, last;
    if (tree.mark) first = last = std::string(kMarkKey);
    const auto see = [&](const std::string& key) {
        first = first ? std::min(*first, key) : key;
        last = last ? std::max(*last, key) : key;
    };
    for (const auto& record : tree.records) see(record.first);
    for (const std::string& key : tree.unverified) see(key);
    if (!tree.mark) tree.lost.push_back({std::nullopt, first});
    if (last) tree.lost.push_back({*last + '\0', std::nullopt});
}

/// Step 5: the tree of that commit: one whose mark names it, the one at the root that its page names first, then one
/// that reads whole, then the one that gives the most. Where none is marked so, the tree at the root that its page
/// names, unless that one is marked by another commit.
std::optional<PageTree> treeOf(uint64_t commit, const std::vector<PageTree>& candidates,
                               const std::optional<PageSays>& says, const PageTreeReader& reader) {
    const PageTree* best = nullptr;
    const auto rank = [&](const PageTree& tree) {
        return std::tuple(says && tree.root == says->fields.root,
                          tree.whole() && tree.records.size() == tree.mark->records, tree.records.size());
    };
    for (const PageTree& tree : candidates) {
        if (tree.commit() == commit && (!best || rank(tree) > rank(*best))) best = &tree;
    }
    PageTree tree;
    // The root that the commit's page names, where its tree is marked by that commit, or gives records that verify and
    // has lost its mark with the pages before them, or holds no mark where no tree is marked by the commit.
    // A root that a seal names verifies, as does a tree that reads whole with as many records as its mark counts; a
    // header's root is a claim, which such a tree outweighs. A marked tree found otherwise may be a branch left from an
    // older tree that leads to the first leaf of this one, and outweighs no root that the commit's page names.
    const bool markedWhole = best && best->whole() && best->records.size() == best->mark->records;
    PageTree atRoot = says && (says->sealed || !markedWhole) ? reader.treeAt(says->fields.root) : PageTree{};
    const bool firstLeafLost = !atRoot.lost.empty() && !atRoot.lost.front().from;
    if (atRoot.rootReads &&
        (atRoot.commit() == commit || (!atRoot.mark && !atRoot.records.empty() && (firstLeafLost || !best)))) {
        tree = std::move(atRoot);
        const auto firstLeaf = std::ranges::find_if(
            candidates, [&](const PageTree& found) { return found.leaf && found.commit() == commit; });
        if (!tree.mark && firstLeaf != candidates.end() && !tree.lost.empty() && !tree.lost.front().from) {
            // The first leaf, marked by the commit, found apart where the tree's first pages cannot be read: its mark
            // and all its records are the tree's own, though the range that a damaged branch key gives it ends before
            // them; what lies after its last key is still lost.
            Range& first = tree.lost.front();
            std::optional<std::string> last;
            for (const auto& [key, record] : firstLeaf->records) {
                tree.records.emplace(key, record);
                last = last ? std::max(*last, key) : key;
            }
            for (const std::string& key : firstLeaf->unverified) {
                tree.unverified.insert(key);
                last = last ? std::max(*last, key) : key;
            }
            tree.mark = firstLeaf->mark;
            first.from = last ? *last + '\0' : std::string(kMarkKey) + '\0';
            if (first.to && *first.from >= *first.to) tree.lost.erase(tree.lost.begin());
        }
    } else if (best) {
        tree = *best;
    } else if (const PageTree* own = says ? unlisted(*says, candidates, reader) : nullptr) {
        tree = *own;
    } else {
        return std::nullopt;
    }
    if (tree.mark) asPart(tree, tree.mark->records);
    return tree;
}

/// The header counts the mark too, in a file of marks.
uint64_t besidesTheMark(uint64_t entries, bool ofMarks) {
    return entries - std::min<uint64_t>(entries, ofMarks ? 1 : 0);
}

Decision decide(const std::string& bytes) {
    const PageTreeReader reader(bytes);
    // Step 1: the trees among the pages.
    const Candidates candidates = treesAmongThePages(bytes, reader);
    // Step 2: what each header's page says.
    const std::array<std::optional<PageSays>, 2> said = {pageSays(bytes, 0), pageSays(bytes, 1)};
    // Step 3: the two pages together.
    const auto standing = together(bytes, reader, said, candidates);
    const auto pageNaming = [&](uint64_t commit) -> std::optional<PageSays> {
        for (const auto& says : standing) {
            if (says && says->commit == commit) return says;
        }
        return std::nullopt;
    };
    // Step 4: the newest commit, and whether anything tells.
    const NewestCommit newest = newestCommit(standing, candidates, reader);
    Decision decision;
    decision.newestUnknown = newest.unknown;
    decision.laterLost = newest.laterLost;
    // Step 5: the newest tree and the older.
    const auto says = pageNaming(newest.commit);
    if (auto tree = newest.commit > 0 ? treeOf(newest.commit, candidates.trees, says, reader) : std::nullopt) {
        decision.newest = std::move(*tree);
    } else if (says) {
        // The newest commit's page names a root that leads to no tree: nothing of it reads.
        decision.newest.lost.push_back({});
    } else {
        // A file of no marks, both of whose numbers are lost: the tree that gives the most of those at the headers'
        // roots stands as the newest, and nothing tells.
        const PageTree* best = nullptr;
        for (const size_t header : {0, 1}) {
            for (const PageTree& tree : candidates.trees) {
                if (tree.root == headerFields(bytes, header).root && tree.rootReads &&
                    (!best || tree.records.size() > best->records.size()))
                    best = &tree;
            }
        }
        if (best) decision.newest = *best;
        decision.newestUnknown = true;
    }
    if (newest.commit > 0)
        decision.older = treeOf(newest.commit - 1, candidates.trees, pageNaming(newest.commit - 1), reader);
    if (decision.older && !decision.older->rootReads) decision.older.reset();

    // Step 6: the newest count: its mark's or its seal's, which verify, and otherwise its header's, a claim.
    const bool ofMarks = candidates.latestMark > 0 || (said[0] && said[0]->sealed) || (said[1] && said[1]->sealed);
    if (decision.newest.mark) {
        decision.count = decision.newest.mark->records;
        decision.exact = true;
    } else if (says) {
        decision.count = besidesTheMark(says->fields.entries, ofMarks);
        decision.exact = says->sealed;
    }
    // A newest tree that reads whole and gives fewer records than this count is a part of its tree, by the header's
    // count only where it is no tree at the root that the header names.
    if (decision.count && (decision.exact || !says || decision.newest.root != says->fields.root))
        asPart(decision.newest, *decision.count);
    // Step 9 takes the count of the header in the newest commit's page, of its number's parity whatever its number now
    // says.
    if (newest.commit > 0 && bytes.size() >= kHeaderPages * pageSize())
        decision.headerCount = besidesTheMark(headerFields(bytes, newest.commit % 2).entries, ofMarks);
    return decision;
}

// ---- The records kept, and the count of those lost

struct Settled {
    Records records;
    size_t dropped = 0;
    bool atMost = false;
    size_t takenOlder = 0;
    /// How many records the newest tree holds, where the evidence proves it.
    std::optional<uint64_t> count;
};

/// As many records as the file's pages could hold beside those kept: the fewest bytes that a record takes in a page
/// are its node's header (8), a key of one byte and the checksum (4), rounded to an even size, and its offset (2).
uint64_t room(uint64_t pages, uint64_t kept) {
    constexpr size_t kSmallestRecord = 16, kPageHeaderSize = 16;
    const uint64_t most = pages * (pageSize() - kPageHeaderSize) / kSmallestRecord;
    return most > kept ? most - kept : 0;
}

/// Whether an entry of the tree that does not verify may be the key's: its key, which may be damaged too, lies between
/// the records that verify before and after the key, or is the key.
bool mayHold(const PageTree& tree, const std::string& key) {
    const auto next = tree.records.upper_bound(key);
    const auto from =
        next == tree.records.begin() ? tree.unverified.begin() : tree.unverified.upper_bound(std::prev(next)->first);
    return from != tree.unverified.end() && (next == tree.records.end() || *from < next->first);
}

/// What the entries that do not verify, where both trees read, tell of the last write's change: it may lie at an entry
/// of the older tree that the newest does not hold, a record beside an entry of the newest that does not verify, which
/// may be it, or an entry that does not verify under a key of which the newest holds no entry. Between the nearest
/// records on either side of it that both trees hold, where both read, the counts of their entries settle it: the same
/// count, and the change is not there; another, and it shows there.
struct AtEntries {
    bool shows = false;
    bool mayLie = false;
};

AtEntries changeAtEntries(const PageTree& newest, const PageTree& older) {
    AtEntries at;
    const auto countAround = [&](const std::string& key) {
        std::optional<std::string> before, after;
        for (auto it = older.records.lower_bound(key); !before && it != older.records.begin();) {
            if (newest.records.contains((--it)->first)) before = it->first;
        }
        for (auto it = older.records.upper_bound(key); !after && it != older.records.end(); ++it) {
            if (newest.records.contains(it->first)) after = it->first;
        }
        const auto lostBetween = [&](const PageTree& tree) {
            return std::ranges::any_of(tree.lost, [&](const Range& range) {
                return (!range.from || *range.from < *after) && (!range.to || *range.to > *before);
            });
        };
        if (!before || !after || lostBetween(newest) || lostBetween(older)) {
            at.mayLie = true;
            return;
        }
        const auto between = [&](const PageTree& tree) {
            const auto count = [&](const auto& keys) {
                return std::distance(keys.upper_bound(*before), keys.lower_bound(*after));
            };
            return count(tree.records) + count(tree.unverified);
        };
        at.shows = at.shows || between(newest) != between(older);
    };
    for (const auto& [key, record] : older.records) {
        if (newest.readsIn(key) && !newest.records.contains(key) && mayHold(newest, key)) countAround(key);
    }
    for (const std::string& key : older.unverified) {
        if (newest.readsIn(key) && !newest.records.contains(key) && !newest.unverified.contains(key)) countAround(key);
    }
    return at;
}

/// Steps 7 and 8: the newest tree gives every record that it reads and verifies. A record comes from the older tree
/// only where the newest tree's page for its key cannot be read, or holds the key with a value that does not verify.
/// Every write is one commit of one record, so the two trees differ in one record at most, and what is lost is counted
/// from that: exactly where the evidence proves it, and otherwise as a bound that is never below the loss.
Settled settle(const Decision& decision, uint64_t pages) {
    const PageTree& newest = decision.newest;
    const PageTree* older = decision.older ? &*decision.older : nullptr;
    // Step 7: the records kept.
    std::map<std::string, std::string> kept = newest.records;
    Settled settled;
    size_t unverifiedLost = 0;
    // An entry that does not verify under the key of one that does has a damaged key: it is another record's, lost.
    for (const std::string& key : newest.unverified) {
        const auto found = older ? older->records.find(key) : std::map<std::string, std::string>::const_iterator();
        if (older && found != older->records.end() && kept.emplace(key, found->second).second) {
            ++settled.takenOlder;
        } else {
            ++unverifiedLost;
        }
    }
    size_t taken = 0;
    bool olderWholeThere = older != nullptr;
    if (older) {
        for (const auto& [key, record] : older->records) {
            if (!newest.readsIn(key) && kept.emplace(key, record).second) ++taken;
        }
        for (const Range& range : newest.lost) {
            for (const Range& olderLost : older->lost) {
                const bool apart = (range.to && olderLost.from && *olderLost.from >= *range.to) ||
                                   (olderLost.to && range.from && *range.from >= *olderLost.to);
                olderWholeThere = olderWholeThere && apart;
            }
            for (const std::string& key : older->unverified) olderWholeThere = olderWholeThere && !range.holds(key);
        }
    }
    // Step 8: the count of what is lost.
    settled.takenOlder += taken;
    settled.dropped = unverifiedLost;
    const uint64_t given = newest.records.size() + newest.unverified.size();
    if (decision.exact) {
        settled.count = decision.count;
    } else if (newest.lost.empty() && newest.rootReads) {
        settled.count = given;
    }
    if (!newest.lost.empty()) {
        // The last write's change, seen where both trees read: then the trees hold the same records wherever the
        // newest cannot be read.
        bool changeSeen = false;
        AtEntries atEntries;
        if (older) {
            for (const auto& [key, record] : newest.records) {
                const auto found = older->records.find(key);
                changeSeen = changeSeen || (found == older->records.end() ? older->readsIn(key) && !mayHold(*older, key)
                                                                          : found->second != record);
            }
            for (const auto& [key, record] : older->records) {
                changeSeen =
                    changeSeen || (newest.readsIn(key) && !newest.records.contains(key) && !mayHold(newest, key));
            }
            // Where the older tree cannot be read and the newest can, the older held its mark's count less what it
            // gives: the newest giving otherwise many there shows the change there.
            const uint64_t olderGives = older->records.size() + older->unverified.size();
            if (olderWholeThere && older->mark && !older->lost.empty() && older->mark->records >= olderGives) {
                uint64_t newestThere = 0;
                for (const auto& [key, record] : newest.records) newestThere += !older->readsIn(key);
                for (const std::string& key : newest.unverified) newestThere += !older->readsIn(key);
                changeSeen = changeSeen || older->mark->records - olderGives != newestThere;
            }
            atEntries = changeAtEntries(newest, *older);
            changeSeen = changeSeen || atEntries.shows;
        }
        const uint64_t there = decision.count && *decision.count > given ? *decision.count - given : 0;
        const uint64_t olderCount = older && older->mark ? older->mark->records : 0;
        const bool olderCounted = older && older->mark;
        if (decision.count && decision.exact) {
            // A record that the last write removed where the newest cannot be read is taken back where the older tree
            // reads there, and is none of the newest's. Where the older tree does not read there either, or its count
            // is not known, or the change may lie at an entry that does not verify where both read, nothing tells
            // whether it is among those taken: the loss is one more at most.
            const bool removal = !changeSeen && (!olderCounted || olderCount > *decision.count) && taken > 0;
            const bool known = !removal || (olderCounted && olderWholeThere && !atEntries.mayLie);
            const uint64_t ours = removal && known ? taken - 1 : taken;
            settled.dropped += there > ours ? size_t(there - ours) : 0;
            settled.atMost = !known;
            if (settled.atMost) settled.dropped += 1;
        } else if (older && olderWholeThere) {
            // The trees differ by the one write at most where the newest cannot be read.
            settled.dropped += changeSeen ? 0 : 1;
            settled.atMost = !changeSeen;
            if (changeSeen) settled.count = given + taken;
        } else {
            // Nothing verifies how many records the pages that cannot be read held: as many as they could hold.
            settled.dropped += size_t(room(pages, kept.size()));
            settled.atMost = true;
        }
    }
    // A commit after the newest tree's, lost with pages that do not read, may have added a record each. Where any
    // number of them may be lost, any record kept may have been changed since: each is counted as taken as it stood a
    // write before, and the line's doubt says that the tree before may be older still.
    if (decision.laterLost > 0) {
        settled.dropped =
            decision.laterLost == 1 ? settled.dropped + 1 : std::max<size_t>(settled.dropped, room(pages, kept.size()));
        settled.atMost = true;
        if (decision.laterLost > 1) settled.takenOlder = kept.size();
    }
    for (auto& record : kept) settled.records.emplace_back(record.first, std::move(record.second));
    return settled;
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
    // A sound file is read by LMDB itself, in a child, and checked against its headers and marks; no page is scanned.
    auto first = walkTree(file, size);
    if (!first) return salvage;
    const bool sound =
        first->sound() && headersAgree(file) && (!first->mark || first->mark->commit == first->transaction);
    Records records;
    if (sound) {
        for (Reached& entry : first->reached) records.emplace_back(std::move(entry.key), std::move(*entry.record));
    } else {
        const auto bytes = base::readFile(file);
        if (!bytes) return salvage;
        const Decision decision = decide(*bytes);
        if (!decision.newest.rootReads && !decision.older && !decision.count) {
            salvage.outcome = Outcome::Unreadable;
            return salvage;
        }
        Settled settled = settle(decision, bytes->size() / pageSize());
        records = std::move(settled.records);
        salvage.dropped = settled.dropped;
        salvage.droppedAtMost = settled.atMost && settled.dropped > 0;
        salvage.takenOlder = settled.takenOlder;
        // Step 9: a header's count is damaged where it is not what the evidence proves, or, where the evidence proves
        // no count, more than a write from the older tree's mark.
        const auto& older = decision.older;
        salvage.countDamaged =
            decision.headerCount && (settled.count ? *settled.count != *decision.headerCount
                                                   : older && older->mark &&
                                                         (*decision.headerCount > older->mark->records + 1 ||
                                                          *decision.headerCount + 1 < older->mark->records));
        salvage.newestUnknown = decision.newestUnknown;
    }
    salvage.kept = records.size();
    auto bytes = build(records);
    if (!bytes) {
        if (!sound) salvage.outcome = Outcome::Unbuilt;
        return salvage;
    }
    salvage.bytes = std::move(*bytes);
    salvage.outcome = sound ? Outcome::Sound : Outcome::Partial;
    return salvage;
}

}  // namespace kvstore
