#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// A key-value store's file as it lies on disk, for tests that damage it. Its records are shown as stored: the key as
/// the store encodes it and the bytes that hold the value, so that enciphered stores compare as plain ones do.
namespace support {

using StoredRecords = std::map<std::string, std::string>;

/// Every record of a sound file.
StoredRecords recordsIn(const std::filesystem::path& file);

/// The commit number and the count of records of the mark that the newest tree of a sound file holds, where it holds
/// one that verifies.
std::optional<std::pair<uint64_t, uint64_t>> markIn(const std::filesystem::path& file);

/// Changes the last byte of the record's value wherever a leaf page of the file holds it whole, which may be in the
/// pages of an older tree too. False when none does.
bool damageRecord(const std::filesystem::path& file, const StoredRecords::value_type& record);

/// Overwrites with noise the leaf page that alone holds the record whole, and gives the keys of all the records on that
/// page. Empty, and nothing changed, when there is no such page.
std::set<std::string> damagePageOf(const std::filesystem::path& file, const StoredRecords::value_type& record);

/// Overwrites one page with noise.
void damagePage(const std::filesystem::path& file, size_t page);

/// Overwrites with noise the seals that the store keeps beside its headers, in the rest of their pages, as a file
/// written before the seals were has none.
void damageSeals(const std::filesystem::path& file);

/// The file's headers and the pages of its trees' branches.
std::vector<size_t> pagesWithoutRecords(const std::filesystem::path& file);

/// Every record of the tree one write older than the newest, which the file's other header describes.
StoredRecords olderRecordsIn(const std::filesystem::path& file);

/// A page of a tree, and the keys of the records on it or, for a branch, in the pages that it leads to.
struct TreePage {
    size_t page;
    bool leaf;
    std::set<std::string> keys;
    /// The page holds, or leads to, the store's mark of the commit that wrote the tree, which is no record.
    bool leadsToTheMark = false;
};

/// The pages of the newest tree that the tree one write older does not use, which the last write wrote: the path from
/// the root to the leaf that it changed, in that order.
std::vector<TreePage> pagesOfTheLastWrite(const std::filesystem::path& file);

/// The pages of the tree one write older than the newest that the newest does not use: the path from its root to the
/// leaf that the last write changed, in that order.
std::vector<TreePage> pagesOfTheOlderTreeOnly(const std::filesystem::path& file);

/// The leaf of the newest tree that holds its mark, its first.
TreePage newestMarkLeaf(const std::filesystem::path& file);

/// The first of the pages that hold the record's value in the newest tree, where its value is too large for a leaf.
std::optional<size_t> overflowPageOf(const std::filesystem::path& file, const std::string& key);

/// Changes a byte of the key of the newest tree's mark, whose checksum then no longer holds under the key that it
/// reads.
void damageMarkKey(const std::filesystem::path& file);

/// The headers and every page that either tree uses, in order.
std::vector<size_t> pagesOfBothTrees(const std::filesystem::path& file);

/// Every page that the newest tree uses, its overflow pages included, in order.
std::vector<size_t> pagesOfTheNewestTree(const std::filesystem::path& file);

/// The keys whose records are not the same in both, those that only one holds included.
std::set<std::string> differing(const StoredRecords& a, const StoredRecords& b);

/// What a store should keep of a file whose newest tree cannot give the records `lost`, which lie side by side in it:
/// the others as they are, and in place of those lost all that the older tree holds between the newest tree's records
/// on either side of them.
struct Settled {
    StoredRecords records;
    size_t dropped = 0;
    size_t taken = 0;
};
Settled settledWithout(const StoredRecords& newest, const StoredRecords& older, const std::set<std::string>& lost);

/// Changes the magic number of the header of the newest tree, so that LMDB refuses it, and leaves the rest as it is.
void damageNewerHeader(const std::filesystem::path& file);

/// The header, 0 or 1, of the newest tree.
size_t newerHeaderOf(const std::filesystem::path& file);

/// Changes the magic number of that header, so that LMDB refuses it, and leaves the rest as it is.
void damageHeaderMagic(const std::filesystem::path& file, size_t header);

/// The number of records that the header counts in its tree, and a way to change it.
uint64_t headerCount(const std::filesystem::path& file, size_t header);
void setHeaderCount(const std::filesystem::path& file, size_t header, uint64_t count);

/// The root of the tree that the header describes, and a way to change it.
uint64_t headerRoot(const std::filesystem::path& file, size_t header);
void setHeaderRoot(const std::filesystem::path& file, size_t header, uint64_t root);

/// The number of the transaction that, as that header says, wrote its tree, and a way to change it.
uint64_t headerTransaction(const std::filesystem::path& file, size_t header);
void setHeaderTransaction(const std::filesystem::path& file, size_t header, uint64_t transaction);

/// Turns the root of the header's table of free pages into a branch whose first node leads back to it, and makes the
/// table as deep as a header can say, so that a walk that followed it would come to that page without end. False where
/// the table is empty.
bool loopFreeTable(const std::filesystem::path& file, size_t header);

/// The commit number and the count of records of the mark that the newest tree of a sound file holds, where it holds
/// one that verifies.
std::optional<std::pair<uint64_t, uint64_t>> markIn(const std::filesystem::path& file);

/// Changes the last byte of the record's value on that leaf page. False when the page holds no such key.
bool damageValueOn(const std::filesystem::path& file, size_t page, const std::string& key);

/// Gives the record on that leaf page a value larger than the file in its node's header. False when the page holds no
/// such key.
bool damageNodeOn(const std::filesystem::path& file, size_t page, const std::string& key);

}  // namespace support
