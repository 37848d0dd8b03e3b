#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Files.h"
#include "kvstore/Database.h"
#include "kvstore/DatabaseDetail.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/StoreDamage.h"

// The judge of a damaged store's salvage: seeded cases of damage over stores of several histories, each held against
// both trees as they were written. BUBBLE_STORE_DAMAGE_CASES sets how many random cases run (the default is a short
// form; the long form runs 10000 or more, and every cut of every store), and BUBBLE_STORE_DAMAGE_TRACE=1 prints each
// case that the judge finds at fault, with its seed, which BUBBLE_STORE_DAMAGE_SEED runs alone.

namespace {

using kvstore::Database;

/// A write of a history: a value, none to remove the key, or a rebuild of the file, as the store makes at each opening.
struct Rebuild {};
using Step = std::variant<std::pair<std::string, std::optional<std::string>>, Rebuild>;

/// The shapes of store that the damage of stretches runs over.
enum class Shape { Other, OneLeafOverPages, TwoLevels, TwoLevelsOverPages };

struct History {
    std::string name;
    std::vector<Step> steps;
    Shape shape = Shape::Other;
};

Step put(std::string key, std::string value) {
    return std::pair{std::move(key), std::optional(std::move(value))};
}

Step removal(std::string key) {
    return std::pair{std::move(key), std::optional<std::string>()};
}

std::vector<History> histories() {
    std::vector<Step> small;
    for (int n = 0; n < 8; ++n) small.push_back(put(fmt::format("k{}", n), std::string(12 + 5 * n, char('a' + n))));
    small.push_back(Rebuild{});
    const auto with = [](std::vector<Step> steps, std::initializer_list<Step> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    std::vector<Step> spanning = small;
    spanning.insert(spanning.end() - 1, put("big", std::string(9000, 'B')));
    std::vector<Step> deep;
    for (int n = 0; n < 300; ++n) deep.push_back(put(fmt::format("r{:03}", n), std::string(40 + n % 50, 'v')));
    deep.push_back(Rebuild{});
    deep.push_back(put("r007", "changed once"));
    using enum Shape;
    return {
        {"one record, changed", {put("only", "first"), Rebuild{}, put("only", "second")}},
        {"small, the last write adds", with(small, {put("k2", "changed"), put("added", "by the last write")})},
        {"small, the last write changes", with(small, {put("k5", "changed by the last write")})},
        {"small, the last write removes", with(small, {put("added", "soon gone"), removal("added")})},
        {"small, the last write removes an old record", with(small, {put("k1", "changed"), removal("k6")})},
        {"a value over pages, then a change, an addition and its removal",
         with(spanning, {put("k3", "changed"), put("added", "soon gone"), removal("added")}), OneLeafOverPages},
        {"a value over pages, the last write changes it", with(spanning, {put("big", std::string(9500, 'C'))}),
         OneLeafOverPages},
        {"two levels, the last write adds", with(deep, {put("r150x", "added by the last write")}), TwoLevels},
        {"two levels, the last write changes", with(deep, {put("r222", "changed by the last write")}), TwoLevels},
        {"two levels, the last write removes", with(deep, {removal("r100")}), TwoLevels},
    };
}

/// Histories of values over pages, judged apart so that the cases of each seed over the others stay as they were.
std::vector<History> historiesOverPages() {
    std::vector<Step> spanning;
    for (int n = 0; n < 8; ++n) spanning.push_back(put(fmt::format("k{}", n), std::string(12 + 5 * n, char('a' + n))));
    spanning.push_back(put("big", std::string(9000, 'B')));
    spanning.push_back(Rebuild{});
    // Two levels whose every twentieth value lies over pages.
    std::vector<Step> deep;
    for (int n = 0; n < 120; ++n)
        deep.push_back(put(fmt::format("s{:03}", n), std::string(n % 20 ? 60 + n % 40 : 5000 + n, 'w')));
    deep.push_back(Rebuild{});
    deep.push_back(put("s013", "changed once"));
    const auto with = [](std::vector<Step> steps, std::initializer_list<Step> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    using enum Shape;
    return {
        {"a value over pages, the last write adds", with(spanning, {put("k2", "changed"), put("k8", "added")}),
         OneLeafOverPages},
        {"two levels over pages, the last write changes one over pages",
         with(deep, {put("s060", std::string(7000, 'X'))}), TwoLevelsOverPages},
        {"two levels over pages, the last write adds one over pages",
         with(deep, {put("s070x", std::string(6000, 'Y'))}), TwoLevelsOverPages},
        {"two levels over pages, the last write removes one", with(deep, {removal("s050")}), TwoLevelsOverPages},
    };
}

/// A history as written: the file after its last write, and the one before it.
support::WrittenStore write(const History& history) {
    const auto file = support::scratchFolder() / "history.kv";
    std::filesystem::remove(file);
    std::string before;
    auto database = Database::open(file);
    for (size_t step = 0; step < history.steps.size(); ++step) {
        if (step + 1 == history.steps.size()) before = *base::readFile(file);
        if (std::holds_alternative<Rebuild>(history.steps[step])) {
            database.reset();
            const auto salvage = Database::salvage(file);
            EXPECT_EQ(salvage.outcome, Database::Salvage::Outcome::Sound);
            support::writeFile(file, salvage.bytes);
            database = Database::open(file);
            continue;
        }
        const auto& [key, value] = std::get<0>(history.steps[step]);
        EXPECT_TRUE(database->put(key, value));
    }
    database.reset();
    return support::writtenStore(history.name, *base::readFile(file), std::move(before));
}

/// A history as a build before the mark wrote it: each write one commit of its checksummed record, with no mark and
/// no seal.
support::WrittenStore writeUnmarked(const History& history) {
    const auto file = support::scratchFolder() / "unmarked.kv";
    std::filesystem::remove(file);
    MDB_env* environment = nullptr;
    EXPECT_EQ(kvstore::detail::openEnvironment(file, environment, 0), 0);
    std::string before;
    for (size_t step = 0; step < history.steps.size(); ++step) {
        if (step + 1 == history.steps.size()) before = *base::readFile(file);
        const auto& [key, value] = std::get<0>(history.steps[step]);
        MDB_txn* transaction = nullptr;
        EXPECT_EQ(mdb_txn_begin(environment, nullptr, 0, &transaction), 0);
        MDB_val name = kvstore::detail::toValue(key);
        if (value) {
            const uint32_t sum = kvstore::detail::checksum(key, *value);
            std::string record(reinterpret_cast<const char*>(&sum), kvstore::detail::kChecksumSize);
            record += *value;
            MDB_val data = kvstore::detail::toValue(record);
            EXPECT_EQ(mdb_put(transaction, kvstore::detail::kRecords, &name, &data, 0), 0);
        } else {
            EXPECT_EQ(mdb_del(transaction, kvstore::detail::kRecords, &name, nullptr), 0);
        }
        EXPECT_EQ(mdb_txn_commit(transaction), 0);
    }
    mdb_env_close(environment);
    return support::writtenStore(history.name, *base::readFile(file), std::move(before));
}

long fromTheEnvironment(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atol(value) : otherwise;
}

/// What the environment asks of a judge: how many cases, one seed alone, and whether to print each case at fault.
struct Asked {
    long cases, only;
    bool trace;
};

Asked asked(long shortForm) {
    return {fromTheEnvironment("BUBBLE_STORE_DAMAGE_CASES", shortForm),
            fromTheEnvironment("BUBBLE_STORE_DAMAGE_SEED", -1),
            fromTheEnvironment("BUBBLE_STORE_DAMAGE_TRACE", 0) != 0};
}

}  // namespace

// Every history is damaged in every form; the short form also cuts each small store at every page boundary and
// mid-page, and the long form every store.
TEST(StoreDamage, TheSalvageSaysWhatItLostAndKeepsNoValueThatNoTreeHeld) {
    constexpr long kShortForm = 360;
    const auto [cases, only, trace] = asked(kShortForm);
    const support::LogCapture quiet;
    const auto started = std::chrono::steady_clock::now();
    std::vector<support::WrittenStore> written;
    for (const History& history : histories()) written.push_back(write(history));
    std::vector<support::WrittenStore> overPages;
    for (const History& history : historiesOverPages()) overPages.push_back(write(history));
    // Every cut, of the stores small enough in the short form.
    support::DamageFigures figures =
        support::judgeDamage(written, cases, only, trace, cases <= kShortForm ? 12 : SIZE_MAX);
    figures += support::judgeDamage(overPages, cases, only, trace, cases <= kShortForm ? 12 : SIZE_MAX);
    // The short form also runs the long form's cases that lose both header pages and the first leaves of both trees,
    // where what is kept stands two writes before the newest.
    constexpr long kTwoWritesBack[] = {1631, 3125, 4664, 8948};
    for (const long seed : kTwoWritesBack) {
        if (cases <= kShortForm && only < 0) figures += support::judgeDamage(written, 0, seed, trace, 0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s, in %.0f s\n", figures.text().c_str(), seconds);
    RecordProperty("figures", figures.text());
    // The short form holds the salvage to no more faults than it has now, each of which is to come to none; the long
    // form to none where the short form finds none.
    constexpr support::DamageFigures kKnown{};
    const bool shortForm = cases <= kShortForm && only < 0;
    const auto atMost = [&](size_t known) { return shortForm ? known : known == 0 ? 0 : figures.cases; };
    EXPECT_EQ(figures.failed, 0u);
    EXPECT_LE(figures.wrongValues, atMost(kKnown.wrongValues)) << figures.text();
    EXPECT_LE(figures.untrue, atMost(kKnown.untrue)) << figures.text();
    EXPECT_LE(figures.newestNotKept, atMost(kKnown.newestNotKept)) << figures.text();
    EXPECT_LE(figures.needlessDoubt, atMost(kKnown.needlessDoubt)) << figures.text();
}

// Both header pages hit, then one to three other pages, each by a stretch set at random, a stretch of zeros or four
// bits flipped, over each of three shapes of store, one test each: one leaf with a value over pages, two levels of 300
// records, and two levels with values over pages. BUBBLE_STORE_DAMAGE_CASES sets how many cases each shape runs.
class StoreDamageByStretches : public testing::TestWithParam<Shape> {};

TEST_P(StoreDamageByStretches, LeaveNoLineUntrue) {
    constexpr long kShortForm = 120;
    const auto [cases, only, trace] = asked(kShortForm);
    const support::LogCapture quiet;
    std::vector<support::WrittenStore> written;
    for (const auto& group : {histories(), historiesOverPages()}) {
        for (const History& history : group) {
            if (history.shape == GetParam()) written.push_back(write(history));
        }
    }
    ASSERT_FALSE(written.empty());
    support::DamageFigures figures = support::judgeStretches(written, cases, only, trace);
    // Every run also holds the cases beyond its own seeds that found a fault, each over its own shape.
    constexpr struct {
        Shape shape;
        long seed;
    } kFound[] = {
        // The last write's removal lies where both trees read, at an entry of the older tree that does not verify,
        // beside the newest tree's first leaf lost: not among the records taken from the older tree there.
        {Shape::TwoLevels, 18650},
        // The newest header's root led to another tree by a damaged bit, beside a number that its own table of free
        // pages bears out: the header is the newest commit's, where the mark of the tree at that root dated it two
        // commits back, and the newest tree, which reads whole, was lost.
        {Shape::TwoLevels, 22528},
        // The newest tree's first leaf, found apart, where a damaged key of the root gives it a range that ends
        // before its records: they are the tree's all the same, where they were lost uncounted.
        {Shape::TwoLevels, 23108},
        // The newest header's root led by a damaged bit to a leaf that reads whole and holds no mark, beside the
        // marked tree of the commit, one of whose pages does not read: a tree of no mark whose first leaf is not lost
        // outweighs no marked one, where it stood for the newest tree and 250 records were lost uncounted.
        {Shape::TwoLevels, 32765},
        {Shape::TwoLevelsOverPages, 22528},  // as at 32765 of two levels, 77 lost uncounted
    };
    for (const auto& found : kFound) {
        if (found.shape == GetParam() && only < 0 && found.seed >= cases)
            figures += support::judgeStretches(written, 0, found.seed, trace);
    }
    std::printf("%s\n", figures.text().c_str());
    support::expectNoFault(figures);
}

std::string nameOf(const testing::TestParamInfo<Shape>& shape) {
    constexpr const char* kNames[] = {"Other", "OneLeafOverPages", "TwoLevels", "TwoLevelsOverPages"};
    return kNames[size_t(shape.param)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, StoreDamageByStretches,
                         testing::Values(Shape::OneLeafOverPages, Shape::TwoLevels, Shape::TwoLevelsOverPages), nameOf);

// A file written before the mark existed, its newest header's number damaged in each of five ways, alone and with a
// page that only the older tree uses: its newest tree, which reads whole, is kept whole, under a line that is true.
TEST(StoreDamage, AFileFromBeforeTheMarkKeepsItsNewestTreeWhenItsNewestNumberIsDamaged) {
    std::vector<Step> small, deep;
    for (int n = 0; n < 8; ++n) small.push_back(put(fmt::format("k{}", n), std::string(12 + 5 * n, char('a' + n))));
    small.push_back(put("big", std::string(9000, 'B')));
    for (int n = 0; n < 300; ++n) deep.push_back(put(fmt::format("r{:03}", n), std::string(40 + n % 50, 'v')));
    const auto with = [](std::vector<Step> steps, std::initializer_list<Step> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    const History histories[] = {
        {"before the mark, a value over pages, the last write adds", with(small, {put("added", "last")})},
        {"before the mark, two levels, the last write changes", with(deep, {put("r222", "changed by the last")})},
        {"before the mark, two levels, the last write removes", with(deep, {removal("r100")})},
    };
    const bool trace = asked(0).trace;
    const support::LogCapture quiet;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    constexpr size_t kTransactionAt = 144;
    support::DamageFigures figures;
    for (const History& history : histories) {
        const support::WrittenStore written = writeUnmarked(history);
        const auto file = support::scratchFolder() / "unmarked.kv";
        support::writeFile(file, written.after);
        const size_t newer = support::newerHeaderOf(file);
        const auto olderOnly = support::pagesOfTheOlderTreeOnly(file);
        ASSERT_FALSE(olderOnly.empty()) << history.name;
        uint64_t number = 0, other = 0;
        std::memcpy(&number, written.after.data() + newer * pageSize + kTransactionAt, sizeof number);
        std::memcpy(&other, written.after.data() + (1 - newer) * pageSize + kTransactionAt, sizeof number);
        for (const uint64_t damaged : {~number, number + 1, uint64_t{0}, ~uint64_t{0}, other}) {
            for (const bool olderPage : {false, true}) {
                std::string bytes = written.after;
                std::memcpy(bytes.data() + newer * pageSize + kTransactionAt, &damaged, sizeof damaged);
                if (olderPage) bytes.replace(olderOnly.back().page * pageSize, pageSize, pageSize, '\x5a');
                figures += support::judgeFile(
                    written, bytes, fmt::format("number {}{}", damaged, olderPage ? ", an older page" : ""), trace);
            }
        }
    }
    std::printf("%s\n", figures.text().c_str());
    support::expectNoFault(figures);
}

// The leaf that the last write wrote and the older tree's leaf of the same keys, swapped in place, each page keeping
// its own number: the branch leads to a page of the other tree, which does not read as the page that it names.
TEST(StoreDamage, TwoLeavesOfOneKeyRangeSwappedInPlaceAreDamage) {
    const bool trace = asked(0).trace;
    const support::LogCapture quiet;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    support::DamageFigures figures;
    for (const auto& group : {histories(), historiesOverPages()}) {
        for (const History& history : group) {
            const support::WrittenStore written = write(history);
            const auto file = support::scratchFolder() / "swapped.kv";
            support::writeFile(file, written.after);
            const auto newest = support::pagesOfTheLastWrite(file), older = support::pagesOfTheOlderTreeOnly(file);
            if (newest.empty() || older.empty() || newest.back().page == older.back().page) continue;
            std::string bytes = written.after;
            const size_t one = newest.back().page * pageSize, other = older.back().page * pageSize;
            bytes.replace(one, pageSize, written.after, other, pageSize);
            bytes.replace(other, pageSize, written.after, one, pageSize);
            figures += support::judgeFile(written, bytes, "the last write's leaf and the older one swapped", trace);
        }
    }
    std::printf("%s\n", figures.text().c_str());
    EXPECT_GE(figures.cases, 8u);
    support::expectNoFault(figures);
}
