#include "support/StoreDamage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>

#include "kvstore/Database.h"
#include "support/Sandbox.h"

namespace support {
namespace {

using kvstore::Database;

size_t pageSize() {
    return size_t(sysconf(_SC_PAGESIZE));
}

size_t newerHeader(const std::string& bytes) {
    uint64_t numbers[2];
    for (const size_t header : {0, 1}) std::memcpy(&numbers[header], bytes.data() + header * pageSize() + 144, 8);
    return numbers[1] > numbers[0] ? 1 : 0;
}

/// A damaged file, and the file as it was written that the judge holds the salvage against.
struct Case {
    std::string form;
    std::string bytes;
    /// The file as written: its trees, its newest tree's pages and its bytes, against which a page reads as intact.
    const StoredRecords* newest;
    const StoredRecords* older;
    const std::vector<size_t>* newestPages;
    const std::string* source;
    /// The tree a write before the older one, where known: a line that says nothing tells which tree was the newest
    /// and counts a record as taken as it stood one write before owns up to a value of it. Where it is not known, to a
    /// value that the file as written holds in its pages.
    const StoredRecords* twoBack = nullptr;
};

/// Offsets and sizes of a header's fields: the magic number, the version, the free pages' table's root, then the
/// records' table's depth, leaf pages, count and root, the last page and the transaction.
constexpr size_t kFields[][2] = {{16, 4}, {20, 4}, {80, 8}, {94, 2}, {104, 8}, {120, 8}, {128, 8}, {136, 8}, {144, 8}};
constexpr size_t kCountAt = 120, kRootAt = 128, kTransactionAt = 144;
/// Where each header's page keeps its seal.
constexpr size_t kSealAt = 2048, kSealEnd = kSealAt + 144;

class Damage {
public:
    explicit Damage(uint32_t seed) : _random(seed) {}

    size_t below(size_t n) { return n == 0 ? 0 : _random() % n; }

    void noise(std::string& bytes, size_t at, size_t length) {
        for (const size_t end = std::min(bytes.size(), at + length); at < end; ++at) bytes[at] = char(_random());
    }

    std::string pages(std::string& bytes, size_t count) {
        std::string form;
        const size_t pages = bytes.size() / pageSize();
        for (size_t n = 0; n < count && pages > 2; ++n) {
            const size_t page = 2 + below(pages - 2);
            noise(bytes, page * pageSize(), pageSize());
            form += fmt::format("page {}; ", page);
        }
        return form;
    }

    /// One header, damaged in one of three ways: one to three fields set five ways, a stretch of its page, or all of
    /// it.
    std::string header(std::string& bytes, size_t header) {
        const size_t at = header * pageSize();
        switch (below(3)) {
            case 0: {
                std::string form;
                for (size_t n = 0, fields = 1 + below(3); n < fields; ++n) {
                    const auto [offset, size] = kFields[below(std::size(kFields))];
                    form += field(bytes, header, offset, size) + "; ";
                }
                return form;
            }
            case 1: {
                const size_t from = 16 + below(pageSize() - 16), length = 1 + below(pageSize() / 2);
                noise(bytes, at + from, length);
                return fmt::format("header {} bytes {} to {}; ", header, from, from + length);
            }
            default: noise(bytes, at, pageSize()); return fmt::format("header page {}; ", header);
        }
    }

    /// A page hit in one of three ways: a stretch of it set at random, a stretch of it set to zeros, or four of its
    /// bits flipped.
    std::string hit(std::string& bytes, size_t page) {
        const size_t at = page * pageSize();
        if (at + pageSize() > bytes.size()) return {};
        const size_t way = below(3);
        if (way == 2) {
            std::string form = fmt::format("page {} bits", page);
            for (int flip = 0; flip < 4; ++flip) {
                const size_t bit = below(pageSize() * 8);
                bytes[at + bit / 8] = char(bytes[at + bit / 8] ^ (1 << bit % 8));
                form += fmt::format(" {}", bit);
            }
            return form + " flipped; ";
        }
        const size_t from = below(pageSize()), to = from + 1 + below(pageSize() - from);
        if (way == 0) {
            noise(bytes, at + from, to - from);
        } else {
            std::fill(bytes.begin() + long(at + from), bytes.begin() + long(at + to), '\0');
        }
        return fmt::format("page {} bytes {}..{} {}; ", page, from, to, way == 0 ? "random" : "zeros");
    }

    /// A field set to its complement, one more, 0, all ones or the other header's.
    std::string field(std::string& bytes, size_t header, size_t offset, size_t size) {
        uint64_t value = 0, other = 0;
        std::memcpy(&value, bytes.data() + header * pageSize() + offset, size);
        std::memcpy(&other, bytes.data() + (1 - header) * pageSize() + offset, size);
        const uint64_t ways[] = {~value, value + 1, 0, ~uint64_t{0}, other};
        const size_t way = below(std::size(ways));
        std::memcpy(bytes.data() + header * pageSize() + offset, &ways[way], size);
        return fmt::format("header {} +{} way {}", header, offset, way);
    }

private:
    std::mt19937 _random;
};

/// A case of the file after the last write, held against its trees as written.
Case asWritten(const WrittenStore& written, std::string form, std::string bytes) {
    return {std::move(form),
            std::move(bytes),
            &written.newest,
            &written.older,
            &written.newestPages,
            &written.after,
            written.hasBefore ? &written.olderBefore : nullptr};
}

/// The case of that seed over the history as written.
Case randomCase(const WrittenStore& written, uint32_t seed) {
    Damage damage(seed);
    Case made = asWritten(written, "", written.after);
    std::string& bytes = made.bytes;
    const size_t newer = newerHeader(written.after);
    // Without the file as it stood before the last write, its torn and cut-off forms give way to others.
    size_t form = seed % 9;
    if (!written.hasBefore) form = form == 4 ? 1 : form == 6 ? 2 : form == 7 ? 8 : form;
    switch (form) {
        case 0: made.form = "pages: " + damage.pages(bytes, 1 + damage.below(3)); break;
        case 1: {
            const size_t header = damage.below(2);
            made.form =
                "one header and pages: " + damage.header(bytes, header) + damage.pages(bytes, 1 + damage.below(3));
            break;
        }
        case 2:
            made.form = "both headers and pages: " + damage.header(bytes, 0) + damage.header(bytes, 1) +
                        damage.pages(bytes, 1 + damage.below(3));
            break;
        case 3: {
            const size_t which = damage.below(3);
            for (const size_t header : {0, 1}) {
                if (which == 2 || which == header) damage.noise(bytes, header * pageSize(), pageSize());
            }
            made.form = fmt::format("header pages {}: ", which == 2 ? "both" : std::to_string(which)) +
                        damage.pages(bytes, damage.below(3));
            break;
        }
        case 4: {
            // The newest header's page as a power cut leaves it torn: its first sectors as the write before left them.
            const size_t torn = size_t(512) << damage.below(3);
            bytes.replace(newer * pageSize(), torn, written.before, newer * pageSize(), torn);
            made.form = fmt::format("newest header page torn at {}; ", torn) + damage.pages(bytes, damage.below(2));
            break;
        }
        case 5: {
            const size_t pages = bytes.size() / pageSize();
            const size_t cut = damage.below(pages) * pageSize() + (damage.below(2) ? pageSize() / 2 : 0);
            bytes.resize(cut);
            made.form = fmt::format("cut at {}", cut);
            break;
        }
        case 6: {
            // A power cut after the last write's pages and before its header: that page holds the header before, and
            // the tree of the last finished commit is the newest. Its header's number, root or count is then damaged.
            bytes.replace(newer * pageSize(), pageSize(), written.before, newer * pageSize(), pageSize());
            made = {
                "", bytes, &written.newestBefore, &written.olderBefore, &written.newestPagesBefore, &written.before};
            const size_t finished = 1 - newer;
            const size_t offset = std::array{kTransactionAt, kRootAt, kCountAt}[damage.below(3)];
            if (offset == kTransactionAt && damage.below(2)) {
                uint64_t number = 0;
                std::memcpy(&number, made.bytes.data() + finished * pageSize() + offset, sizeof number);
                ++number;
                std::memcpy(made.bytes.data() + finished * pageSize() + offset, &number, sizeof number);
                made.form = "power cut before the header, its number one more; ";
            } else {
                made.form = "power cut before the header, " + damage.field(made.bytes, finished, offset, 8) + "; ";
            }
            made.form += damage.pages(made.bytes, damage.below(2));
            break;
        }
        case 7:
            // A power cut after the last write's header and before its seal, then a header or a page damaged.
            bytes.replace(newer * pageSize() + kSealAt, pageSize() - kSealAt, written.before,
                          newer * pageSize() + kSealAt, pageSize() - kSealAt);
            made.form = "power cut before the seal; " +
                        (damage.below(2) ? damage.header(bytes, damage.below(2)) : damage.pages(bytes, 1));
            break;
        default:
            made.form = "headers: " + damage.header(bytes, damage.below(2));
            if (damage.below(2)) made.form += damage.header(bytes, damage.below(2));
            break;
    }
    return made;
}

/// The case of that seed that hits both header pages and then one to three other pages of the file as written, each in
/// one of the ways of `Damage::hit`.
Case stretchesCase(const WrittenStore& written, uint32_t seed) {
    Damage damage(seed);
    Case made = asWritten(written, "", written.after);
    made.form = damage.hit(made.bytes, 0) + damage.hit(made.bytes, 1);
    const size_t pages = made.bytes.size() / pageSize();
    for (size_t n = 0, hits = 1 + damage.below(3); n < hits && pages > 2; ++n)
        made.form += damage.hit(made.bytes, 2 + damage.below(pages - 2));
    return made;
}

/// What the judge finds of a case.
struct Verdict {
    bool wrongValue = false;
    bool ownedTwoWritesOld = false;
    bool untrue = false;
    bool uncounted = false;
    bool newestNotKept = false;
    bool needlessDoubt = false;
    bool startedEmpty = false;
    bool failed = false;
    std::string why;
};

bool intact(const Case& made, size_t page, size_t from = 0, size_t to = 0) {
    if (to == 0) to = pageSize();
    const size_t at = page * pageSize();
    return made.bytes.size() >= at + to && made.source->size() >= at + to &&
           made.bytes.compare(at + from, to - from, *made.source, at + from, to - from) == 0;
}

/// Whether the file as written holds the record in one of its pages: its key and then its bytes in a leaf, or the
/// bytes of a value over pages. Where the file before the last write is not known, this is what tells a value of an
/// older tree, which a line in doubt may own up to, from one that the store never wrote.
bool onAPage(const std::string& source, const std::string& key, const std::string& value) {
    return source.find(key + value) != std::string::npos ||
           (value.size() > pageSize() / 4 && source.find(value) != std::string::npos);
}

Verdict judge(const Case& made) {
    Verdict verdict;
    const auto file = support::scratchFolder() / "damaged.kv";
    support::writeFile(file, made.bytes);
    const Database::Salvage salvage = Database::salvage(file);
    using Outcome = Database::Salvage::Outcome;
    if (salvage.outcome == Outcome::Failed || salvage.outcome == Outcome::Unbuilt) {
        verdict.failed = true;
        verdict.why = "no salvage";
        return verdict;
    }
    StoredRecords kept;
    if (salvage.outcome != Outcome::Unreadable) {
        support::writeFile(file, salvage.bytes);
        kept = support::recordsIn(file);
    }
    const StoredRecords &newest = *made.newest, &older = *made.older;
    size_t lost = 0, lostOfOlder = 0, stale = 0;
    for (const auto& [key, value] : newest) lost += !kept.contains(key);
    for (const auto& [key, value] : older) lostOfOlder += !kept.contains(key);
    // Values of the tree a write before the older one, which the line may own up to.
    std::vector<std::string> twoWritesOld;
    const auto holds = [](const StoredRecords* tree, const std::string& key, const std::string& value) {
        const auto found = tree ? tree->find(key) : StoredRecords::const_iterator();
        return tree && found != tree->end() && found->second == value;
    };
    for (const auto& [key, value] : kept) {
        if (holds(&newest, key, value)) continue;
        ++stale;
        if (holds(&older, key, value)) continue;
        if (made.twoBack ? holds(made.twoBack, key, value) : onAPage(*made.source, key, value)) {
            twoWritesOld.push_back(key);
        } else {
            verdict.wrongValue = true;
            verdict.why += fmt::format("a value that neither tree holds: {}; ", key);
        }
    }
    const auto fault = [&](bool untrue, bool uncounted, std::string why) {
        verdict.untrue = verdict.untrue || untrue;
        verdict.uncounted = verdict.uncounted || uncounted;
        verdict.why += why + "; ";
    };
    const bool doubt = salvage.outcome == Outcome::Partial && salvage.newestUnknown;
    // Such a value is owned up to where the line says that nothing tells whether the tree kept was the newest, which
    // may then stand a write behind, and counts every stale record as taken as it stood one write before it. Elsewhere
    // it is a value that neither tree holds.
    if (!twoWritesOld.empty()) {
        if (doubt && salvage.takenOlder >= stale) {
            verdict.ownedTwoWritesOld = true;
        } else {
            verdict.wrongValue = true;
            for (const std::string& key : twoWritesOld)
                verdict.why += fmt::format("a value of the tree two writes back, not owned up to: {}; ", key);
        }
    }
    std::string line = "none";
    if (salvage.outcome == Outcome::Sound) {
        if (kept != newest) fault(true, lost > 0, fmt::format("sound with {} lost, {} stale", lost, stale));
    } else if (salvage.outcome == Outcome::Unreadable) {
        verdict.startedEmpty = true;
        line = "starts empty";
    } else {
        line = fmt::format("{}{} dropped, {} taken, {} kept{}{}", salvage.droppedAtMost ? "at most " : "",
                           salvage.dropped, salvage.takenOlder, salvage.kept,
                           salvage.countDamaged ? ", count damaged" : "", doubt ? ", nothing tells" : "");
        const size_t said = salvage.dropped;
        if (!doubt) {
            if (said < lost) fault(true, true, fmt::format("{} lost", lost));
            if (!salvage.droppedAtMost && said > lost) fault(true, false, fmt::format("{} lost", lost));
            if (salvage.takenOlder < stale) fault(true, false, fmt::format("{} stale", stale));
        } else {
            // The line counts against one tree or the other.
            if (said < std::min(lost, lostOfOlder)) fault(true, true, fmt::format("{} or {} lost", lost, lostOfOlder));
            if (!salvage.droppedAtMost && said != lost && said != lostOfOlder)
                fault(true, false, fmt::format("{} or {} lost", lost, lostOfOlder));
        }
        if (salvage.kept != kept.size()) fault(true, false, fmt::format("{} kept in truth", kept.size()));
    }
    // The newest tree whose every page reads is kept whole.
    const bool newestReads = std::ranges::all_of(*made.newestPages, [&](size_t page) { return intact(made, page); });
    if (newestReads && kept != newest) {
        verdict.newestNotKept = true;
        verdict.why += fmt::format("the newest tree reads whole and {} of it are lost, {} stale; ", lost, stale);
    }
    // Nothing tells which tree is the newer only where the evidence cannot order them: both seals read, or the older
    // header's page reads whole beside a newest tree that reads whole.
    if (doubt) {
        const size_t newer = newerHeader(*made.source);
        const bool sealsRead = intact(made, 0, kSealAt, kSealEnd) && intact(made, 1, kSealAt, kSealEnd);
        if (sealsRead || (intact(made, 1 - newer) && newestReads)) {
            verdict.needlessDoubt = true;
            verdict.why += "nothing tells, needlessly; ";
        }
    }
    if (!verdict.why.empty()) verdict.why = "line: " + line + "; " + verdict.why;
    return verdict;
}

/// The records of a file's two trees, and its newest tree's pages.
void readTrees(const std::string& bytes, StoredRecords& newest, StoredRecords& older, std::vector<size_t>& pages) {
    const auto file = scratchFolder() / "written.kv";
    writeFile(file, bytes);
    newest = recordsIn(file);
    older = olderRecordsIn(file);
    pages = pagesOfTheNewestTree(file);
    std::filesystem::remove(file);
}

}  // namespace

WrittenStore writtenStore(std::string name, std::string after, std::string before) {
    WrittenStore written{std::move(name), std::move(before), std::move(after)};
    written.hasBefore = !written.before.empty();
    readTrees(written.after, written.newest, written.older, written.newestPages);
    if (written.hasBefore) {
        readTrees(written.before, written.newestBefore, written.olderBefore, written.newestPagesBefore);
    } else {
        written.before = written.after;
    }
    return written;
}

DamageFigures& DamageFigures::operator+=(const DamageFigures& more) {
    cases += more.cases, wrongValues += more.wrongValues, ownedTwoWritesOld += more.ownedTwoWritesOld;
    untrue += more.untrue, uncounted += more.uncounted, newestNotKept += more.newestNotKept;
    needlessDoubt += more.needlessDoubt, startedEmpty += more.startedEmpty, failed += more.failed;
    return *this;
}

std::string DamageFigures::text() const {
    return fmt::format(
        "{} cases: {} untrue lines ({} with a loss uncounted or counted low), {} with a wrong value ({} more owned "
        "up to as taken and in doubt), {} that lost a newest tree that reads whole, {} that said nothing tells "
        "needlessly, {} started empty, {} failed",
        cases, untrue, uncounted, wrongValues, ownedTwoWritesOld, newestNotKept, needlessDoubt, startedEmpty, failed);
}

namespace {

/// Judges the case and counts what the judge found, printing the case where it is at fault and `trace` is set.
void take(DamageFigures& figures, const Case& made, const WrittenStore& from, const std::string& seed, bool trace) {
    const Verdict verdict = judge(made);
    ++figures.cases;
    figures.wrongValues += verdict.wrongValue;
    figures.ownedTwoWritesOld += verdict.ownedTwoWritesOld;
    figures.untrue += verdict.untrue;
    figures.uncounted += verdict.uncounted;
    figures.newestNotKept += verdict.newestNotKept;
    figures.needlessDoubt += verdict.needlessDoubt;
    figures.startedEmpty += verdict.startedEmpty;
    figures.failed += verdict.failed;
    if (trace && !verdict.why.empty())
        std::printf("%s | %s | %s | %s\n", seed.c_str(), from.name.c_str(), made.form.c_str(), verdict.why.c_str());
}

}  // namespace

void expectNoFault(const DamageFigures& figures) {
    EXPECT_EQ(figures.failed, 0u);
    EXPECT_EQ(figures.wrongValues, 0u) << figures.text();
    EXPECT_EQ(figures.untrue, 0u) << figures.text();
    EXPECT_EQ(figures.newestNotKept, 0u) << figures.text();
    EXPECT_EQ(figures.needlessDoubt, 0u) << figures.text();
}

DamageFigures judgeFile(const WrittenStore& store, std::string damaged, std::string form, bool trace) {
    DamageFigures figures;
    take(figures, asWritten(store, std::move(form), std::move(damaged)), store, "file", trace);
    return figures;
}

DamageFigures judgeStretches(const std::vector<WrittenStore>& stores, long cases, long only, bool trace) {
    DamageFigures figures;
    for (long seed = only >= 0 ? only : 0; !stores.empty() && seed < (only >= 0 ? only + 1 : cases); ++seed) {
        const WrittenStore& store = stores[size_t(seed) % stores.size()];
        take(figures, stretchesCase(store, uint32_t(seed)), store, fmt::format("seed {}", seed), trace);
    }
    return figures;
}

DamageFigures judgeDamage(const std::vector<WrittenStore>& stores, long cases, long only, bool trace,
                          size_t cutPagesUpTo) {
    DamageFigures figures;
    const auto take = [&](const Case& made, const WrittenStore& from, const std::string& seed) {
        support::take(figures, made, from, seed, trace);
    };
    if (stores.empty()) return figures;
    for (long seed = only >= 0 ? only : 0; seed < (only >= 0 ? only + 1 : cases); ++seed) {
        const WrittenStore& store = stores[size_t(seed / 9) % stores.size()];
        take(randomCase(store, uint32_t(seed)), store, fmt::format("seed {}", seed));
    }
    for (const WrittenStore& store : only >= 0 ? std::vector<WrittenStore>{} : stores) {
        if (store.after.size() / pageSize() > cutPagesUpTo) continue;
        for (size_t cut = pageSize(); cut < store.after.size(); cut += pageSize() / 2) {
            take(asWritten(store, fmt::format("cut at {}", cut), store.after.substr(0, cut)), store, "cut");
        }
    }
    return figures;
}

}  // namespace support
