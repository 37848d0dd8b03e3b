#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/StoreFile.h"

/// The judge of a damaged store's salvage: seeded cases of damage, each held against both trees of the file as it was
/// written. A case damages one to three pages with either header, both or whole header pages, tears the newest
/// header's page as a power cut leaves it, cuts the file, or leaves it as a power cut before a commit's header or seal
/// does, with a number, root or count damaged.
namespace support {

/// A store's file as written: its bytes after its last write and, where known, before it, with both trees of each and
/// the pages of each newest tree.
struct WrittenStore {
    std::string name;
    std::string before, after;
    bool hasBefore = false;
    StoredRecords newest, older, newestBefore, olderBefore;
    std::vector<size_t> newestPages, newestPagesBefore;
};

/// From its bytes; `before` is empty where the file before the last write is not known.
WrittenStore writtenStore(std::string name, std::string after, std::string before = {});

/// What the judge found: lines that are untrue (a count other than the loss, or below it under "at most", or fewer
/// taken than stand one write old), among them those that count a loss low or not at all; values that neither tree
/// held, but for those of the tree a write before the older one (of an older tree in the file's pages, where the file
/// before the last write is not known) that a line in doubt counts as taken (counted apart);
/// newest trees lost though every page of theirs reads; lines that say that nothing tells where both seals, or the
/// older header's page and the newest tree, read.
struct DamageFigures {
    size_t cases = 0, wrongValues = 0, ownedTwoWritesOld = 0, untrue = 0, uncounted = 0, newestNotKept = 0,
           needlessDoubt = 0, startedEmpty = 0, failed = 0;

    DamageFigures& operator+=(const DamageFigures& more);
    std::string text() const;
};

/// Runs the seeded cases from 0 to `cases`, case n over store n / 9 (or the case `only` alone, where it is not
/// negative), then every cut at a page boundary and mid-page of each store of at most `cutPagesUpTo` pages, and prints
/// each case at fault where `trace` is set.
DamageFigures judgeDamage(const std::vector<WrittenStore>& stores, long cases, long only, bool trace,
                          size_t cutPagesUpTo);

/// Runs the seeded cases from 0 to `cases` (or the case `only` alone) that hit both header pages and then one to three
/// other pages, each by a stretch set at random, a stretch set to zeros or four bits flipped, case n over store
/// n modulo their number.
DamageFigures judgeStretches(const std::vector<WrittenStore>& stores, long cases, long only, bool trace);

/// Holds the figures to no fault: none failed, and no wrong value, untrue line, newest tree lost that reads whole or
/// doubt said needlessly.
void expectNoFault(const DamageFigures& figures);

/// Judges one damaged form of the store's file after its last write.
DamageFigures judgeFile(const WrittenStore& store, std::string damaged, std::string form, bool trace);

}  // namespace support
