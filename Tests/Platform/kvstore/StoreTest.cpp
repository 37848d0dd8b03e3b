#include "kvstore/Store.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "base/Files.h"
#include "support/Kills.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/StoreFile.h"

using kvstore::Store;
using support::scratchFolder;
using namespace std::string_literals;

namespace {

std::shared_ptr<Store> openStore(const std::string& cryptKey = {}) {
    return Store::open("s", scratchFolder(), cryptKey);
}

std::filesystem::path storeFile() {
    return scratchFolder() / "s.kv";
}

}  // namespace

TEST(Store, KeepsEveryTypeAcrossAReopen) {
    const std::string longKey(2000, 'k');
    const std::vector<std::string> list{"", "a\0b"s, "泡"};
    auto store = openStore();
    EXPECT_EQ(openStore(), store);
    EXPECT_TRUE(store->setBool("", true) && store->setUInt32("u", 4'000'000'000) && store->setInt64("l", INT64_MIN) &&
                store->setFloat("f", 0.1f) && store->setDouble("d", 0.1) && store->setString(longKey, "") &&
                store->setStringList("list", list) && store->setInt32("gone", 1) && store->remove("gone"));
    store->close();
    EXPECT_FALSE(store->setBool("late", true));
    EXPECT_FALSE(store->contains("u"));

    store = openStore();
    EXPECT_EQ(store->getBool(""), true);
    EXPECT_EQ(store->getUInt32("u"), 4'000'000'000u);
    EXPECT_EQ(store->getInt64("l"), INT64_MIN);
    EXPECT_EQ(store->getFloat("f"), 0.1f);
    EXPECT_EQ(store->getDouble("d"), 0.1);
    EXPECT_EQ(store->getString(longKey), "");
    EXPECT_EQ(store->getStringList("list"), list);
    EXPECT_FALSE(store->contains("gone"));
    EXPECT_FALSE(store->getString("u"));
    EXPECT_FALSE(store->getInt32("list"));

    // A double read as a narrower type stops at the type's ends.
    EXPECT_TRUE(store->setDouble("huge", -1e300));
    EXPECT_EQ(store->getFloat("huge"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(store->getInt32("huge"), INT32_MIN);
}

// A whole number read into 32 bits stops at that type's ends, as a real does, and says so once a run, where the cast
// kept its low bits: a count at the largest int64 read as -1 and 2^32 + 5 as 5.
TEST(Store, ANumberBeyondThirtyTwoBitsReadsAsTheirNearestEnd) {
    const struct {
        const char* key;
        std::function<bool(Store&)> write;
        std::optional<int32_t> asInt32;
        std::optional<uint32_t> asUInt32;
        const char* line;
    } cases[] = {
        {"largest", [](Store& s) { return s.setInt64("largest", INT64_MAX); }, INT32_MAX, UINT32_MAX,
         "The record largest of the store s is stored as 9223372036854775807, which lies outside -2147483648 to "
         "2147483647, and is read as 2147483647"},
        {"least", [](Store& s) { return s.setInt64("least", INT64_MIN); }, INT32_MIN, 0u,
         "The record least of the store s is stored as -9223372036854775808, which lies outside 0 to 4294967295, and "
         "is read as 0"},
        {"wraps", [](Store& s) { return s.setInt64("wraps", (int64_t{1} << 32) + 5); }, INT32_MAX, UINT32_MAX,
         "stored as 4294967301, which lies outside 0 to 4294967295, and is read as 4294967295"},
        {"half", [](Store& s) { return s.setInt64("half", int64_t{1} << 31); }, INT32_MAX, 1u << 31,
         "stored as 2147483648, which lies outside -2147483648 to 2147483647, and is read as 2147483647"},
        {"minus", [](Store& s) { return s.setInt32("minus", -1); }, -1, 0u,
         "stored as -1, which lies outside 0 to 4294967295, and is read as 0"},
        {"real", [](Store& s) { return s.setDouble("real", 1e300); }, INT32_MAX, UINT32_MAX,
         "The record real of the store s is stored as 1e+300, which lies outside -2147483648 to 2147483647"},
        {"nan", [](Store& s) { return s.setDouble("nan", std::nan("")); }, 0, 0u,
         "stored as nan, which lies outside 0 to 4294967295, and is read as 0"},
        {"fraction", [](Store& s) { return s.setDouble("fraction", -0.5); }, 0, 0u, nullptr},
        {"text", [](Store& s) { return s.setString("text", "12"); }, std::nullopt, std::nullopt, nullptr},
    };
    const auto store = openStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.write(*store));
        const support::LogCapture log;
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(store->getInt32(c.key), c.asInt32);
            EXPECT_EQ(store->getUInt32(c.key), c.asUInt32);
        }
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1) << ::testing::PrintToString(log.lines());
        } else {
            EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
        }
    }
    // An encrypted store names the record and not its value.
    const auto secret = Store::open("secret", scratchFolder(), "key");
    ASSERT_TRUE(secret->setInt64("count", INT64_MAX));
    const support::LogCapture log;
    EXPECT_EQ(secret->getInt32("count"), INT32_MAX);
    EXPECT_EQ(log.count("The record count of the store secret is stored as a number, which lies outside"), 1);
    EXPECT_EQ(log.count("9223372036854775807"), 0);
}

// Every commit marks the tree with its own number and the records that it then holds, which no read counts as one.
TEST(Store, EveryCommitMarksItsNumberAndCount) {
    const auto markNow = [] {
        return std::pair{support::headerTransaction(storeFile(), support::newerHeaderOf(storeFile())),
                         uint64_t(support::recordsIn(storeFile()).size())};
    };
    openStore()->close();
    // A new file, rebuilt at its next opening.
    auto store = openStore();
    EXPECT_EQ(support::markIn(storeFile()), markNow());
    EXPECT_EQ(support::markIn(storeFile())->second, 0u);
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(store->setInt32(key, 1));
    EXPECT_EQ(support::markIn(storeFile()), markNow());
    EXPECT_EQ(support::markIn(storeFile())->second, 3u);
    const auto before = support::markIn(storeFile());
    // Writes that change nothing commit nothing.
    ASSERT_TRUE(store->setInt32("b", 1) && store->remove("absent"));
    EXPECT_EQ(support::markIn(storeFile()), before);
    ASSERT_TRUE(store->remove("a"));
    EXPECT_EQ(support::markIn(storeFile()), markNow());
    EXPECT_EQ(support::markIn(storeFile())->second, 2u);
    store->close();
    // The rebuild at an opening marks its own commits, and a file of no mark, as one written before, gets one.
    store = openStore();
    EXPECT_EQ(support::markIn(storeFile()), markNow());
    EXPECT_EQ(store->getInt32("b"), 1);
    EXPECT_FALSE(store->contains("a"));
}

TEST(Store, AnEncryptedOneShowsNothingWithoutItsKey) {
    openStore("key")->setString("password", "swordfish");
    openStore()->close();
    const std::string bytes = *base::readFile(storeFile());
    EXPECT_EQ(bytes.find("password"), bytes.npos);
    EXPECT_EQ(bytes.find("swordfish"), bytes.npos);

    EXPECT_FALSE(openStore("wrong")->contains("password"));
    openStore()->close();
    EXPECT_EQ(openStore("key")->getString("password"), "swordfish");
}

TEST(Store, RestoresASoundBackupOnly) {
    const auto store = openStore();
    const auto backup = scratchFolder() / "backup";
    store->setInt32("n", 1);
    ASSERT_TRUE(store->backupTo(backup));
    store->setInt32("n", 2);
    ASSERT_TRUE(store->restoreFrom(backup));
    EXPECT_EQ(store->getInt32("n"), 1);

    store->setInt32("n", 3);
    // One record that does not verify, and the backup would lose it.
    ASSERT_TRUE(support::damageRecord(backup / "s.kv", *support::recordsIn(backup / "s.kv").begin()));
    EXPECT_FALSE(store->restoreFrom(backup));
    support::writeFile(backup / "s.kv", "junk");
    EXPECT_FALSE(store->restoreFrom(backup));
    EXPECT_FALSE(store->restoreFrom(backup / "nowhere"));
    EXPECT_EQ(store->getInt32("n"), 3);
}

TEST(Store, AKilledWriterLosesNoWriteThatReturned) {
    void* shared = mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    auto& returned = *new (shared) std::atomic<int>(0);
    const auto valueOf = [](int n) { return std::to_string(n) + std::string(n * 37 % 9000, '.'); };
    constexpr int kKeys = 50;
    const support::LogCapture log;
    std::mt19937 random(1);
    for (int round = 0; round < 60; ++round) {
        const int before = returned;
        const pid_t writer = fork();
        if (writer == 0) {
            for (const auto store = openStore();
                 store->setString(std::to_string((returned + 1) % kKeys), valueOf(returned + 1));) {
                ++returned;
            }
            _exit(1);
        }
        while (returned == before) ASSERT_EQ(waitpid(writer, nullptr, WNOHANG), 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        // The oldest key is left out: the write that was cut short may have replaced it.
        const auto store = openStore();
        for (int n = std::max(1, returned - kKeys + 2); n <= returned; ++n) {
            ASSERT_EQ(store->getString(std::to_string(n % kKeys)), valueOf(n)) << "round " << round;
        }
        store->close();
    }
    EXPECT_EQ(log.count("damaged"), 0);
}

// The damage falls on the pages of the file's two trees, after a rebuild and some writes, and in some rounds on one or
// both headers too, over the fields that describe their trees.
TEST(Store, ADamagedFileIsSetAsideAndNeverCrashesOrLies) {
    constexpr int kKeys = 300;
    const auto valueOf = [](int n) { return std::string(n % 50 == 0 ? 6000 : 40, 'a' + n % 26); };
    for (int n = 0; n < kKeys; ++n) openStore()->setString(std::to_string(n), valueOf(n));
    openStore()->close();
    const auto writer = openStore();
    writer->setString("7", "changed");
    writer->remove("100");
    writer->setString("1000", "added");
    writer->close();
    const std::string sound = *base::readFile(storeFile());
    const support::StoredRecords newest = support::recordsIn(storeFile()), older = support::olderRecordsIn(storeFile());
    const std::vector<size_t> pages = support::pagesOfBothTrees(storeFile());
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    ASSERT_EQ(sound.size() % pageSize, 0u);

    std::mt19937 random(2);
    int setAside = 0, keptSome = 0, tookOlder = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string damaged = sound;
        if (round % 5 == 0) damaged.resize(round == 0 ? 0 : random() % sound.size());
        const auto spoil = [&](size_t at, size_t length) {
            for (const size_t end = at + length; at < std::min(end, damaged.size()); ++at) damaged[at] = random();
        };
        // Every other round aims at the start of a page, where its structure is.
        spoil(pages[random() % pages.size()] * pageSize + random() % (round % 2 ? 24 : pageSize), 1 + random() % 64);
        constexpr size_t kHeaderFieldsEnd = 152;
        if (round % 3 == 1) {
            // One header, and in every other such round both.
            const size_t first = random() % 2, last = round % 6 == 4 ? first + 1 : first;
            for (size_t header = first; header <= last; ++header)
                spoil(header % 2 * pageSize + random() % kHeaderFieldsEnd, 1 + random() % 16);
        }
        support::writeFile(storeFile(), damaged);

        const support::LogCapture log;
        const auto store = openStore();
        store->close();
        const auto aside = scratchFolder() / "s.kv.damaged";
        const support::StoredRecords held =
            std::filesystem::exists(storeFile()) ? support::recordsIn(storeFile()) : support::StoredRecords{};
        if (log.count("s.kv is damaged") == 1) {
            ++setAside;
            EXPECT_TRUE(base::readFile(aside) == damaged);
            // What is kept is what the newest tree holds, or the older one; the log counts what is not.
            size_t dropped = 0, stale = 0;
            for (const auto& [key, value] : newest) dropped += !held.contains(key);
            for (const auto& [key, value] : held) {
                if (newest.contains(key) && newest.at(key) == value) continue;
                ASSERT_TRUE(older.contains(key) && older.at(key) == value) << key;
                ++stale;
            }
            if (log.count("starts empty") == 0) {
                const std::string line = log.lines().back();
                const size_t counts = line.find(", and ") + 6;
                const bool atMost = line.compare(counts, 8, "at most ") == 0;
                unsigned loggedDropped = 0, loggedTaken = 0, loggedKept = 0;
                ASSERT_EQ(std::sscanf(line.c_str() + counts + (atMost ? 8 : 0),
                                      "%u of its records could not be read and are dropped, %u are taken as "
                                      "they stood one write before (%u are kept)",
                                      &loggedDropped, &loggedTaken, &loggedKept),
                          3)
                    << line;
                EXPECT_EQ(loggedKept, held.size()) << line;
                // No count exceeds what the file could hold.
                EXPECT_LE(loggedDropped, sound.size() / 16) << line;
                if (line.find("nothing tells whether the other was the newer") == std::string::npos) {
                    if (atMost) {
                        EXPECT_GE(loggedDropped, dropped) << line;
                    } else {
                        EXPECT_EQ(loggedDropped, dropped) << line;
                    }
                    EXPECT_GE(loggedTaken, stale) << line;
                } else {
                    // A damaged header hid which tree was the newest: the line counts against the one that remains.
                    size_t droppedOfOlder = 0;
                    for (const auto& [key, value] : older) droppedOfOlder += !held.contains(key);
                    if (atMost) {
                        EXPECT_GE(loggedDropped, std::min(dropped, droppedOfOlder)) << line;
                    } else {
                        EXPECT_TRUE(loggedDropped == dropped || loggedDropped == droppedOfOlder) << line;
                    }
                }
                keptSome += !held.empty();
                tookOlder += loggedTaken > 0;
            } else {
                EXPECT_TRUE(held.empty());
            }
        } else {
            // Damage to pages that the newest tree does not use is none.
            EXPECT_TRUE(held == newest);
        }
        const auto again = openStore();
        for (int n = 0; n < kKeys; n += 7) ASSERT_TRUE(again->setInt32(std::to_string(n), n)) << log.lines().back();
        again->close();
        std::filesystem::remove(aside);
    }
    EXPECT_GT(setAside, 50);
    EXPECT_GT(keptSome, 30);
    // Damage to a header's root no longer costs the newest tree where its root is found among the pages, so fewer
    // rounds than before take records one write older; these still show that path taken.
    EXPECT_GT(tookOlder, 5);
}

// Each case damages one record's value, or the whole page that holds it, in a file that the store has just rebuilt.
TEST(Store, ADamagedOneKeepsEveryRecordThatVerifies) {
    for (const bool wholePage : {false, true}) {
        for (const std::string cryptKey : {"", "0123456789abcdef"}) {
            SCOPED_TRACE(
                fmt::format("{} {}", wholePage ? "page" : "record", cryptKey.empty() ? "plain" : "enciphered"));
            for (int n = 0; n < 400; ++n) openStore(cryptKey)->setString(std::to_string(n), std::string(n % 90, 'v'));
            openStore()->close();
            openStore()->close();
            const support::StoredRecords sound = support::recordsIn(storeFile());
            ASSERT_EQ(sound.size(), 400u);
            const auto& target = *std::next(sound.begin(), 200);
            std::set<std::string> lost{target.first};
            if (wholePage) {
                lost = support::damagePageOf(storeFile(), target);
                ASSERT_GT(lost.size(), 1u);
                ASSERT_LT(lost.size(), 100u);
            } else {
                ASSERT_TRUE(support::damageRecord(storeFile(), target));
            }
            const auto damaged = base::readFile(storeFile());

            const support::LogCapture log;
            EXPECT_EQ(openStore(cryptKey)->getString("0"), "");
            EXPECT_EQ(openStore(cryptKey)->getString("399"), std::string(399 % 90, 'v'));
            openStore()->close();
            EXPECT_EQ(log.count(fmt::format("s.kv is damaged; it is kept as s.kv.damaged, and {} of its records",
                                            lost.size())),
                      1)
                << (log.lines().empty() ? "" : log.lines().back());
            EXPECT_TRUE(base::readFile(scratchFolder() / "s.kv.damaged") == damaged);

            support::StoredRecords expected = sound;
            for (const std::string& key : lost) expected.erase(key);
            EXPECT_TRUE(support::recordsIn(storeFile()) == expected);
            // The rebuilt file is sound again.
            const support::LogCapture again;
            openStore()->close();
            EXPECT_EQ(again.count("damaged"), 0);
            std::filesystem::remove_all(scratchFolder());
        }
    }
}

namespace {

std::string damagedLine(size_t dropped, size_t taken, size_t kept) {
    return fmt::format(
        "s.kv is damaged; it is kept as s.kv.damaged, and {} of its records could not be read and are dropped, {} are "
        "taken as they stood one write before ({} are kept)",
        dropped, taken, kept);
}

/// The line of `damagedLine` where its count of records dropped is a bound.
std::string asABound(std::string line) {
    return line.replace(line.find(", and ") + 6, 0, "at most ");
}

enum class LastWrite { Adds, Changes, Removes };
enum class Damage { Value, Node, Branch, Header };

// Long keys and values, so that the tree has branches below its root.
std::string longKey(int n) {
    return fmt::format("record {:04} {}", n, std::string(50, '.'));
}

std::string longValue(int n, int version) {
    return fmt::format("{} {} {}", n, version, std::string(1000, 'v'));
}

/// Fills a store, rebuilds it and writes it that many times, and gives the number of the record that the last write
/// wrote.
int writeAfterARebuild(const std::string& cryptKey, int writes, LastWrite lastWrite) {
    constexpr int kRecords = 400, kWritten = 400;
    const int written = lastWrite == LastWrite::Adds ? kWritten + 1 : kWritten;
    std::filesystem::remove_all(scratchFolder());
    auto store = openStore(cryptKey);
    for (int n = 0; n < kRecords; ++n) store->setString(longKey(2 * n), longValue(2 * n, 0));
    store->close();
    store = openStore(cryptKey);
    // The earlier writes change records away from the last one's.
    for (int write = 1; write < writes; ++write) store->setString(longKey(2 * (write * 37 % 150)), longValue(0, write));
    if (lastWrite == LastWrite::Removes) {
        store->remove(longKey(written));
    } else {
        store->setString(longKey(written), longValue(written, 1));
    }
    store->close();
    return written;
}

/// Damages a store that was rebuilt and then written, in a page that its last write wrote, and checks what it keeps.
void damageTheLastWrite(const std::string& cryptKey, int writes, LastWrite lastWrite, Damage damage) {
    const int written = writeAfterARebuild(cryptKey, writes, lastWrite);

    const support::StoredRecords newest = support::recordsIn(storeFile());
    const support::StoredRecords older = support::olderRecordsIn(storeFile());
    const std::set<std::string> writtenKeys = support::differing(newest, older);
    ASSERT_EQ(writtenKeys.size(), 1u);
    // The leaf that holds the record written, or held it, and the branch just above it.
    const auto pages = support::pagesOfTheLastWrite(storeFile());
    const auto leaf = std::ranges::find_if(pages, [&](const support::TreePage& page) {
        return page.leaf && (page.keys.contains(*writtenKeys.begin()) || lastWrite == LastWrite::Removes);
    });
    const auto branch = std::ranges::find_if(pages.rbegin(), pages.rend(), [](const auto& page) { return !page.leaf; });
    ASSERT_NE(leaf, pages.end());
    ASSERT_NE(branch, pages.rend());
    ASSERT_NE(branch->keys.size(), newest.size()) << "the branch is the root";
    // A record beside the one written, on the page that the write changed.
    const auto beside =
        std::ranges::find_if(leaf->keys, [&](const std::string& key) { return !writtenKeys.contains(key); });
    ASSERT_NE(beside, leaf->keys.end());

    // The older tree gives a record that did not verify, whose key still reads, or else all that it holds between the
    // newest tree's records on either side of those lost. That may be one that the last write removed, as the newest
    // tree cannot say which of them it was.
    support::Settled expected{newest, 0, 1};
    expected.records[*beside] = older.at(*beside);
    switch (damage) {
        case Damage::Value: ASSERT_TRUE(support::damageValueOn(storeFile(), leaf->page, *beside)); break;
        case Damage::Node:
            ASSERT_TRUE(support::damageNodeOn(storeFile(), leaf->page, *beside));
            expected = support::settledWithout(newest, older, {*beside});
            break;
        case Damage::Branch: {
            // The tree's first leaf, which holds its mark, is found by that mark where the branch led to it: its
            // records are the newest tree's own, and none is taken.
            const size_t firstLeaf = branch->leadsToTheMark ? support::newestMarkLeaf(storeFile()).keys.size() : 0;
            support::damagePage(storeFile(), branch->page);
            expected = support::settledWithout(newest, older, branch->keys);
            expected.taken -= firstLeaf;
            break;
        }
        case Damage::Header:
            // LMDB refuses it, but what it says of its tree still fits the file: that tree is read as the newest.
            support::damageNewerHeader(storeFile());
            expected = {newest, 0, 0};
            break;
    }

    const support::LogCapture log;
    openStore(cryptKey)->close();
    EXPECT_EQ(log.count(damagedLine(expected.dropped, expected.taken, expected.records.size())), 1)
        << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(support::recordsIn(storeFile()) == expected.records);

    // The record that the last write wrote reads as written, unless a damaged branch led to it: then it reads as it
    // stood before, as it may where the write removed it from beside a damaged node.
    const auto value = openStore(cryptKey)->getString(longKey(written));
    openStore()->close();
    const auto asWritten = lastWrite == LastWrite::Removes ? std::nullopt : std::optional(longValue(written, 1));
    const auto before = lastWrite == LastWrite::Adds ? std::nullopt : std::optional(longValue(written, 0));
    if (damage == Damage::Branch) {
        EXPECT_EQ(value, before);
    } else {
        EXPECT_TRUE(value == asWritten ||
                    (damage == Damage::Node && lastWrite == LastWrite::Removes && value == before));
    }
}

}  // namespace

// After a rebuild the two headers describe trees one write apart, and the last write alone wrote the pages that only
// the newest tree uses: its header and the path from its root to the leaf that it changed. Damage there costs none of
// the newest tree's records that it can still give, and what it cannot give the older tree gives, one write older.
TEST(Store, ADamageInTheNewestTreeOnlyUndoesNoWrite) {
    for (const std::string cryptKey : {"", "0123456789abcdef"}) {
        for (const int writes : {1, 2, 10}) {
            for (const LastWrite last : {LastWrite::Adds, LastWrite::Changes, LastWrite::Removes}) {
                for (const Damage damage : {Damage::Value, Damage::Node, Damage::Branch, Damage::Header}) {
                    SCOPED_TRACE(fmt::format(
                        "{}, {} writes, the last {} a record, damage to {}", cryptKey.empty() ? "plain" : "enciphered",
                        writes, std::array{"adds", "changes", "removes"}[int(last)],
                        std::array{"a value", "a node's header", "a branch", "the header"}[int(damage)]));
                    damageTheLastWrite(cryptKey, writes, last, damage);
                }
            }
        }
    }
}

// LMDB refuses a header whose magic number is damaged, though what it says of its tree (its root, last page and
// transaction) still fits the file and the other header. That tree is read all the same, and is the newest, so that
// damage to a page that only the older tree uses costs nothing more; so it is where both headers are refused.
TEST(Store, ARefusedHeaderStillGivesItsTree) {
    enum class Older { Sound, Value, Node, Leaf };
    for (const std::string cryptKey : {"", "0123456789abcdef"}) {
        for (const int writes : {1, 2, 10}) {
            for (const auto& [damage, both] : {std::pair{Older::Sound, false},
                                               {Older::Value, false},
                                               {Older::Node, false},
                                               {Older::Leaf, false},
                                               {Older::Sound, true},
                                               {Older::Leaf, true}}) {
                SCOPED_TRACE(fmt::format("{}, {} writes, {} refused, and in the older tree {}",
                                         cryptKey.empty() ? "plain" : "enciphered", writes,
                                         both ? "both headers" : "the newest header",
                                         std::array{"nothing", "a value", "a node's header", "its leaf"}[int(damage)]));
                writeAfterARebuild(cryptKey, writes, LastWrite::Changes);
                const support::StoredRecords newest = support::recordsIn(storeFile());
                const auto olderOnly = support::pagesOfTheOlderTreeOnly(storeFile());
                ASSERT_FALSE(olderOnly.empty());
                const support::TreePage& leaf = olderOnly.back();
                ASSERT_TRUE(leaf.leaf);
                const size_t newer = support::newerHeaderOf(storeFile());
                support::damageHeaderMagic(storeFile(), newer);
                if (both) support::damageHeaderMagic(storeFile(), 1 - newer);
                switch (damage) {
                    case Older::Sound: break;
                    case Older::Value:
                        ASSERT_TRUE(support::damageValueOn(storeFile(), leaf.page, *leaf.keys.begin()));
                        break;
                    case Older::Node:
                        ASSERT_TRUE(support::damageNodeOn(storeFile(), leaf.page, *leaf.keys.begin()));
                        break;
                    case Older::Leaf: support::damagePage(storeFile(), leaf.page); break;
                }

                const support::LogCapture log;
                openStore(cryptKey)->close();
                // Exact, with nothing said of a header that hides which tree is the newer.
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_TRUE(log.lines()[0].ends_with(damagedLine(0, 0, newest.size()))) << log.lines()[0];
                EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
            }
        }
    }
}

// A header's count of records is a claim, and the walks are evidence. Where they read the whole tree and every record
// verifies, nothing is dropped, whatever the newest header counts; where a page is lost too, a count that disagrees
// with the other header's by more than one write is damaged, and the line gives what the tree may have held at most,
// no more than the older tree's count and one write, or the damaged count where that is larger and possible.
TEST(Store, AHeadersCountIsNotBelievedAgainstTheWalks) {
    constexpr auto kCountDamaged = "; a header's count of its records is damaged";
    // A change that sets the count to all ones.
    constexpr int64_t kAllOnes = 0;
    enum class Header { Newest, Older };
    const struct {
        Header header;
        int64_t change;
        bool pageLost;
        /// Beyond the records lost, in what the line says is dropped at most; none when it gives a count.
        std::optional<int> atMostBeyond;
    } cases[] = {
        {Header::Newest, 3, false, {}},
        {Header::Newest, -3, false, {}},
        {Header::Newest, 1000, false, {}},
        {Header::Newest, kAllOnes, false, {}},
        {Header::Older, 3, false, {}},
        {Header::Older, kAllOnes, false, {}},
        // The newest tree's own mark counts its records, whatever either header says.
        {Header::Newest, 3, true, {}},
        {Header::Newest, -3, true, {}},
        {Header::Newest, kAllOnes, true, {}},
        {Header::Older, 3, true, {}},
        {Header::Older, -3, true, {}},
        {Header::Older, kAllOnes, true, {}},
    };
    for (int n = 0; n < 400; ++n) openStore()->setString(std::to_string(n), std::string(n % 90, 'v'));
    openStore()->close();
    // The two trees are one write apart and hold as many records.
    openStore()->setString("7", "changed");
    openStore()->close();
    const std::string bytes = *base::readFile(storeFile());
    const support::StoredRecords sound = support::recordsIn(storeFile());
    const size_t newer = support::newerHeaderOf(storeFile());
    for (const auto& test : cases) {
        SCOPED_TRACE(fmt::format("{} header's count {:+}{}", test.header == Header::Newest ? "the newest" : "the older",
                                 test.change, test.pageLost ? ", and a page of records lost" : ""));
        std::filesystem::remove(scratchFolder() / "s.kv.damaged");
        support::writeFile(storeFile(), bytes);
        const size_t header = test.header == Header::Newest ? newer : 1 - newer;
        const uint64_t count = support::headerCount(storeFile(), header);
        support::setHeaderCount(storeFile(), header, test.change == kAllOnes ? ~uint64_t{0} : count + test.change);
        std::set<std::string> lost;
        if (test.pageLost) {
            lost = support::damagePageOf(storeFile(), *std::next(sound.begin(), 200));
            ASSERT_GT(lost.size(), 3u);
        }

        const support::LogCapture log;
        openStore()->close();
        support::StoredRecords expected = sound;
        for (const std::string& key : lost) expected.erase(key);
        EXPECT_TRUE(support::recordsIn(storeFile()) == expected);
        if (test.header == Header::Older && !test.pageLost) {
            // The newest tree does not use the older header.
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            continue;
        }
        ASSERT_EQ(log.lines().size(), 1u);
        std::string line = damagedLine(lost.size() + test.atMostBeyond.value_or(0), 0, expected.size());
        if (test.atMostBeyond) line = asABound(line);
        if (test.header == Header::Newest) line += kCountDamaged;
        EXPECT_TRUE(log.lines()[0].ends_with(line)) << log.lines()[0] << "\nnot ending in\n" << line;
    }
}

// A header overwritten whole no longer says which of the two trees was written last. The tree that remains counts as
// the newest, and the line says that all it keeps may be one write old; a damaged header that still names the write
// before the other's takes nothing from it and is not said so. A transaction number is a claim: each tree's table of
// free pages ends in the number of the write that made it, so that numbers damaged, one or both, even turned round so
// that LMDB takes the older tree, cost nothing; where they still name consecutive writes, in the other order, a table
// may be the one damaged, and the line says that nothing tells. The newest header's root led to the older tree's, a
// page that its own table lists as freed, or to a page that only an older tree still whole in freed pages uses, is
// not believed: the newest tree is found by its root among the pages, and nothing is lost. The older header's led to
// the newest's is told apart by the newest's table, which lists the older root as freed and not its own.
TEST(Store, AHeaderThatNoLongerTellsTheNewerTreeIsSaidSo) {
    constexpr auto kUnknown =
        "; one of its two headers is damaged, and nothing tells whether the other was the newer: all that is kept may "
        "stand as it did one write before";
    enum class Header { Newer, Older };
    enum class Harm {
        Noise,
        Magic,
        LowerNumber,
        HigherNumber,
        MagicAndLowerNumber,
        NumberAboveTheOthers,
        BothNumbersSwapped,
        BothNumbersInverted,
        OthersRoot,
        MagicAndOthersRoot,
        OlderTreesRoot,
        MagicAndOthersFreeTableLooped
    };
    const struct {
        Header header;
        Harm harm;
        bool olderKept;
        bool unknown;
        /// All is taken one write older, and the record that the last write added is lost.
        bool allTaken = false;
    } cases[] = {
        // The older header names the commit before the newest tree's mark, and the lost page held that one or the one
        // before the older: no tree can be later than the newest.
        {Header::Newer, Harm::Noise, false, false},
        // The older tree, found by its mark among the pages one commit before the newest's, tells the order.
        {Header::Older, Harm::Noise, false, false},
        {Header::Older, Harm::Magic, false, false},
        {Header::Newer, Harm::LowerNumber, false, false},
        {Header::Newer, Harm::HigherNumber, false, false},
        // The numbers no longer tell which tree is the newer, but the trees' own marks do.
        {Header::Newer, Harm::MagicAndLowerNumber, false, false},
        {Header::Older, Harm::NumberAboveTheOthers, false, false},
        {Header::Newer, Harm::BothNumbersSwapped, false, false},
        {Header::Newer, Harm::BothNumbersInverted, false, false},
        {Header::Newer, Harm::OthersRoot, false, false},
        {Header::Older, Harm::OthersRoot, false, false},
        {Header::Newer, Harm::MagicAndOthersRoot, false, false},
        {Header::Newer, Harm::OlderTreesRoot, false, false},
        {Header::Older, Harm::MagicAndOthersFreeTableLooped, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(
            fmt::format("{} header, harm {}", test.header == Header::Newer ? "newer" : "older", int(test.harm)));
        std::filesystem::remove_all(scratchFolder());
        for (int n = 0; n < 300; ++n) openStore()->setString(std::to_string(n), std::string(n % 90, 'v'));
        openStore()->close();
        // Each open rebuilds the file alike, and its first commit's tree stays whole in pages that the second freed.
        openStore()->close();
        const uint64_t firstRoot = support::headerRoot(storeFile(), 1 - support::newerHeaderOf(storeFile()));
        const auto writer = openStore();
        writer->setString("added", "by the last write");
        writer->close();
        const support::StoredRecords newest = support::recordsIn(storeFile());
        const support::StoredRecords older = support::olderRecordsIn(storeFile());
        ASSERT_EQ(newest.size(), older.size() + 1);
        const size_t newer = support::newerHeaderOf(storeFile());
        const size_t header = test.header == Header::Newer ? newer : 1 - newer;
        const uint64_t numbers[] = {support::headerTransaction(storeFile(), header),
                                    support::headerTransaction(storeFile(), 1 - header)};
        switch (test.harm) {
            case Harm::Noise: support::damagePage(storeFile(), header); break;
            case Harm::Magic: support::damageHeaderMagic(storeFile(), header); break;
            // Below the other's by more than one, so that LMDB takes the other's tree and reads it whole.
            case Harm::LowerNumber: support::setHeaderTransaction(storeFile(), header, 0); break;
            case Harm::HigherNumber: support::setHeaderTransaction(storeFile(), header, 1000); break;
            // As if it had been written one write before the other's.
            case Harm::MagicAndLowerNumber:
                support::damageHeaderMagic(storeFile(), header);
                support::setHeaderTransaction(storeFile(), header, numbers[0] - 2);
                break;
            case Harm::NumberAboveTheOthers: support::setHeaderTransaction(storeFile(), header, numbers[1] + 1); break;
            case Harm::BothNumbersSwapped:
            case Harm::BothNumbersInverted:
                for (const size_t at : {0, 1}) {
                    const uint64_t number = test.harm == Harm::BothNumbersSwapped ? numbers[1 - at] : ~numbers[at];
                    support::setHeaderTransaction(storeFile(), at == 0 ? header : 1 - header, number);
                }
                break;
            case Harm::OthersRoot:
            case Harm::MagicAndOthersRoot:
                support::setHeaderRoot(storeFile(), header, support::headerRoot(storeFile(), 1 - header));
                if (test.harm == Harm::MagicAndOthersRoot) support::damageHeaderMagic(storeFile(), header);
                break;
            case Harm::OlderTreesRoot: support::setHeaderRoot(storeFile(), header, firstRoot); break;
            // The refused header has the other's table of free pages read, which then says nothing of the order.
            case Harm::MagicAndOthersFreeTableLooped:
                support::damageHeaderMagic(storeFile(), header);
                ASSERT_TRUE(support::loopFreeTable(storeFile(), 1 - header));
                break;
        }

        const support::LogCapture log;
        const auto store = openStore();
        EXPECT_EQ(store->getString("added"), test.olderKept ? std::nullopt : std::optional("by the last write"s));
        store->close();
        const support::StoredRecords& kept = test.olderKept ? older : newest;
        EXPECT_TRUE(support::recordsIn(storeFile()) == kept);
        EXPECT_EQ(log.count(damagedLine(test.allTaken, test.allTaken ? kept.size() : 0, kept.size()) +
                            (test.unknown ? kUnknown : "")),
                  1)
            << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_EQ(log.count(kUnknown), test.unknown ? 1 : 0);
    }
}

// The file keeps its header twice, and the two trees that they describe share the pages that hold the records.
TEST(Store, ADamagedHeaderOrBranchLosesNoRecord) {
    for (int n = 0; n < 400; ++n) openStore()->setString(std::to_string(n), std::string(n % 90, 'v'));
    openStore()->close();
    openStore()->close();
    const std::string bytes = *base::readFile(storeFile());
    const support::StoredRecords sound = support::recordsIn(storeFile());
    const auto pages = support::pagesWithoutRecords(storeFile());
    // Two headers, and at least the root of each tree.
    ASSERT_GE(pages.size(), 4u);
    for (const size_t page : pages) {
        SCOPED_TRACE(page);
        support::writeFile(storeFile(), bytes);
        support::damagePage(storeFile(), page);
        openStore()->close();
        EXPECT_TRUE(support::recordsIn(storeFile()) == sound);
    }
}

// The damaged file is set aside before its rebuilt one lands: a kill at any step of that leaves one of the two in
// place.
TEST(Store, AKillWhileADamagedOneIsRebuiltLosesNoRecord) {
    for (int n = 0; n < 300; ++n) openStore()->setString(std::to_string(n), std::string(n % 90, 'v'));
    openStore()->close();
    const auto target = *support::recordsIn(storeFile()).begin();
    ASSERT_TRUE(support::damageRecord(storeFile(), target));
    const std::string damaged = *base::readFile(storeFile());

    const support::LogCapture log;
    int cutBetween = 0, call = 0;
    for (;; ++call) {
        SCOPED_TRACE(fmt::format("killed at system call {}", call));
        for (const auto& entry : std::filesystem::directory_iterator(scratchFolder())) std::filesystem::remove(entry);
        support::writeFile(storeFile(), damaged);
        if (!support::killAtSystemCall(call, [] { openStore(); })) break;
        const auto left = base::readFile(storeFile());
        cutBetween += std::filesystem::exists(scratchFolder() / "s.kv.damaged") && (!left || left == damaged);

        // All but the damaged record.
        const auto store = openStore();
        int kept = 0;
        for (int n = 0; n < 300; ++n) {
            const auto value = store->getString(std::to_string(n));
            if (value) {
                ASSERT_EQ(*value, std::string(n % 90, 'v')) << n;
            }
            kept += value.has_value();
        }
        ASSERT_EQ(kept, 299);
        store->close();
    }
    // The open that ran to its end rebuilt the file, and some kills came after the damaged file was set aside and
    // before the rebuilt one landed.
    EXPECT_EQ(support::recordsIn(storeFile()).size(), 299u);
    EXPECT_GT(cutBetween, 0) << "over " << call << " system calls";
}

TEST(Store, AFullDiskFailsTheWriteAndKeepsTheOldValue) {
    auto store = openStore();
    store->setString("k", "old");
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit disk{std::filesystem::file_size(storeFile()) + 10'000, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &disk);
    const support::LogCapture log;
    EXPECT_FALSE(store->setString("k", std::string(100'000, 'x')));
    EXPECT_EQ(store->getString("k"), "old");

    disk.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &disk);
    EXPECT_TRUE(store->setString("other", "new"));
    store->close();
    EXPECT_EQ(openStore()->getString("k"), "old");
}

TEST(Store, ServesManyThreadsAndGrowsPastItsFirstMap) {
    const std::string big(10 << 20, 'x');
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&, key = std::to_string(t)] {
                EXPECT_TRUE(openStore()->setString("big" + key, big));
                for (int n = 0; n < 200; ++n) openStore()->setInt32(key, openStore()->getInt32(key).value_or(0) + 1);
            });
        }
    }
    openStore()->close();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(openStore()->getInt32(std::to_string(t)), 200);
}

// A header's root, last page and transaction number are claims that the pages can refute. The newest tree is found by
// its root among the pages, where its own table of free pages shows which pages it cannot use; a root of no page does
// not empty a tree that both headers count records in; and two headers that both say that no write was made while they
// name a tree do not pass for sound.
TEST(Store, AHeaderThatThePagesContradictIsNotBelieved) {
    enum class Harm {
        NewestRootNoPage,
        NewestRootToItsOwnLeaf,
        NewestLastPageInverted,
        BothNumbersZero,
        BothRootsNoPage,
        RootsSwapped,
        BothRootsOnePageOn,
        BothRootsZero,
        EqualNumbersAndAnOlderPageLost,
        OlderRootOnePageOnAndNewestRootLost,
        NewestRootNoPageAndFreeRootOnePageOn,
        NewestCountOneMoreAndASharedPageLost,
        FreeRootsSwapped,
        RootsSwappedAndASharedLeafLost,
        BothRootsToAnOlderTreeAndTheNewestLeafLost,
        NewestCountZeroAndItsRootLost,
        BothCountsOneMoreAndTheNewestRootLost,
        NewestCountOneMoreAndItsFirstLeafLost,
        BothRootsZeroAndASharedPageLost,
        MarkKeyDamagedCountOneMoreAndASharedPageLost,
        NewestFreeRootTheOldersAndASharedValuePageLost,
        NewestRootNoPageAndItsFirstLeafLost,
        FreeRootsSwappedAndTheOlderRootLost,
        NewestRootAsBeforeTheLastWrite,
        BothHeaderPagesLost,
        NewestFreeRootOnePageOnAndTheOlderRootLost,
        NewestNumberTwoLessAndItsFreeRootTheOlders,
        NewestNumberTheOldersAndItsFreeRootTheOlders,
        BothHeadersUnderNoise,
        NewestFirstLeafAnothersCopy
    };
    enum class Seal { Kept, Lost, OfTheCommitTwoBefore };
    constexpr uint64_t kNoPage = ~uint64_t{0};
    const struct {
        const char* name;
        int records;
        Harm harm;
        /// The records of the newest tree that the line says are dropped; all others are kept as the newest has them.
        size_t dropped;
        /// The store is rebuilt and not written after.
        bool rebuiltOnly = false;
        /// Of each value, where not of the record's number modulo 90.
        size_t valueSize = 0;
        /// Lost, as in a file written before the store sealed its headers, or as a kill between the last commit and its
        /// seal leaves it.
        Seal seal = Seal::Kept;
        /// The key that the last write adds.
        const char* added = "added";
        /// The keys that writes before it add, where there are: the last write then takes pages that earlier writes
        /// freed.
        std::vector<const char*> addedBefore = {};
    } cases[] = {
        {"the newest root of no page", 300, Harm::NewestRootNoPage, 0},
        {"the newest root led to a leaf of its own tree", 300, Harm::NewestRootToItsOwnLeaf, 0},
        {"the newest last page inverted", 300, Harm::NewestLastPageInverted, 0},
        {"both transaction numbers 0", 300, Harm::BothNumbersZero, 0},
        {"a one-record store, both roots of no page", 0, Harm::BothRootsNoPage, 0},
        {"the two roots swapped", 300, Harm::RootsSwapped, 0},
        {"both roots one page on", 300, Harm::BothRootsOnePageOn, 0},
        // Nothing tells which header was damaged, but the newest's table of free pages tells which tree is the newer.
        {"both roots led to the first header", 300, Harm::BothRootsZero, 0},
        // Right after a rebuild no table tells which tree is the newer, and both hold every record.
        {"equal numbers after a rebuild, a page of one tree lost", 300, Harm::EqualNumbersAndAnOlderPageLost, 0, true},
        // The older root leads to a leaf that reads whole, and whose size says nothing of the newest tree's. The newest
        // tree's first leaf, which holds its mark, is found among the pages, and the older tree gives what else it
        // holds: the line counts what the newest tree loses.
        {"the older root one page on, the newest root lost", 120, Harm::OlderRootOnePageOnAndNewestRootLost, 0, false,
         300},
        // The newest table of free pages no longer reads, and with it the table's word on which tree is the newer: the
        // newest tree is found by its own mark among the pages.
        {"the newest root of no page and its free-pages root one page on", 300,
         Harm::NewestRootNoPageAndFreeRootOnePageOn, 0},
        {"a small store, the newest root of no page and its free-pages root one page on", 3,
         Harm::NewestRootNoPageAndFreeRootOnePageOn, 0},
        // The newest tree's mark counts what the lost page held, whatever the header's count says.
        {"the newest count one more, a page that both trees use lost", 300, Harm::NewestCountOneMoreAndASharedPageLost,
         0},
        // Each table of free pages, led to the other header's, lists that header's root as freed by an earlier write,
        // which the last write took again: neither says anything of the other's root. The tables then say the older
        // tree is the newer, and the numbers the other way; both headers' seals give their numbers, and without the
        // seals the newest tree's mark gives its header's, so the tables are what is damaged, and the file reads as
        // sound.
        {.name = "the two free-pages roots swapped",
         .records = 119,
         .harm = Harm::FreeRootsSwapped,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the two free-pages roots swapped, no seal",
         .records = 119,
         .harm = Harm::FreeRootsSwapped,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // With the older tree's root lost, only the newest tree's mark is left: it names the newest header's number,
        // and the older header's table ends no later than that commit, as it would not had its write come after. The
        // tables are what is damaged, the numbers stand, and the newest tree is whole.
        {.name = "the two free-pages roots swapped and the older root lost, no seal",
         .records = 119,
         .harm = Harm::FreeRootsSwappedAndTheOlderRootLost,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // A power cut kept the last commit's header and not its root, whose page holds a branch as an earlier write
        // left it: a walk through it reaches records of pages that later writes took, some of which do not verify.
        // The mark counts what the newest tree holds, the older tree one commit before gives what the walks did not
        // reach, and as it holds no more records than the newest, none of those that did not verify is one dropped.
        // Nothing is left of either header or its seal: the trees found by their marks are all that the file shows,
        // the latest the newest, though nothing tells whether a later one lost its mark.
        {.name = "both header pages lost",
         .records = 119,
         .harm = Harm::BothHeaderPagesLost,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the newest root as it was before the last write",
         .records = 119,
         .harm = Harm::NewestRootAsBeforeTheLastWrite,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // Values that span pages leave the tree one leaf, its root: the root's page as it was before the last write
        // is a leaf of a tree from before both headers' commits, whose values are older still. Nothing of the newest
        // tree is left, and the older tree gives every record as it stood one write before.
        {.name = "the newest root as it was before the last write, values that span pages",
         .records = 40,
         .harm = Harm::NewestRootAsBeforeTheLastWrite,
         .dropped = 0,
         .valueSize = 3000,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the newest free-pages root one page on and the older root lost, no seal",
         .records = 119,
         .harm = Harm::NewestFreeRootOnePageOnAndTheOlderRootLost,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the newest free-pages root one page on and the older root lost, the seal of two commits before",
         .records = 119,
         .harm = Harm::NewestFreeRootOnePageOnAndTheOlderRootLost,
         .dropped = 0,
         .seal = Seal::OfTheCommitTwoBefore,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // The newest header's number, two less, names the commit before the older's, and its table of free pages is
        // the older's, so that the tables cannot tell either: LMDB takes the older tree, which reads whole and as its
        // header says. The newest root leads to a tree whose mark names another commit than its header's number, so
        // the file is not sound, and that tree's mark is the later.
        {.name = "the newest number two less and its free-pages root the older's",
         .records = 119,
         .harm = Harm::NewestNumberTwoLessAndItsFreeRootTheOlders,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the newest number two less and its free-pages root the older's, no seal",
         .records = 119,
         .harm = Harm::NewestNumberTwoLessAndItsFreeRootTheOlders,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // With the newest number set to the older's, no header's number names the newest tree's commit: the seal in
        // its page does, and the tree found by its mark is the newest.
        {.name = "the newest number the older's and its free-pages root the older's",
         .records = 119,
         .harm = Harm::NewestNumberTheOldersAndItsFreeRootTheOlders,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        {.name = "the newest number the older's and its free-pages root the older's, no seal",
         .records = 119,
         .harm = Harm::NewestNumberTheOldersAndItsFreeRootTheOlders,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // Noise over both headers, from the magic number to the transaction, leaves LMDB no header to lend the fields
        // that it checks: a new file's header lends them, the trees are found by their marks among the pages, and the
        // seals, past the noise, name the newest tree's commit.
        {.name = "both headers under noise, their seals kept",
         .records = 119,
         .harm = Harm::BothHeadersUnderNoise,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // The newest header leads to the older tree, whose mark is one commit before the newest's, found among the
        // pages: the newest gives what it holds, though a lost page leaves it no more than the older tree gives.
        {.name = "the two roots swapped, a leaf that both trees use lost",
         .records = 119,
         .harm = Harm::RootsSwappedAndASharedLeafLost,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // Both roots lead to the one leaf of the tree of two commits before, still whole in freed pages, and the newest
        // tree's one leaf is lost: the tree one write older, found by its mark, gives what it holds, and the seal of
        // the last commit counts what is lost.
        {.name = "a small store, both roots led to an older tree and the newest leaf lost",
         .records = 2,
         .harm = Harm::BothRootsToAnOlderTreeAndTheNewestLeafLost,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // The one leaf of a one-record store holds the record and the mark: nothing of the newest tree is left but its
        // header's count, and its seal counts the loss, whatever that count says. Without the seal the older tree's
        // mark bounds it.
        {"a one-record store, the newest count 0 and its root lost", 0, Harm::NewestCountZeroAndItsRootLost, 1},
        {"a one-record store, both counts one more and the newest root lost", 0,
         Harm::BothCountsOneMoreAndTheNewestRootLost, 1},
        {"a one-record store with no seal, the newest count 0 and its root lost", 0,
         Harm::NewestCountZeroAndItsRootLost, 1, false, 0, Seal::Lost},
        {"a one-record store with no seal, both counts one more and the newest root lost", 0,
         Harm::BothCountsOneMoreAndTheNewestRootLost, 1, false, 0, Seal::Lost},
        // The first leaf holds the mark. The seal counts what it held; without the seal, the older tree holds what it
        // held where the walks show the last write elsewhere, and otherwise all but one record that the write may have
        // added there.
        {"the newest count one more and its first leaf lost", 300, Harm::NewestCountOneMoreAndItsFirstLeafLost, 0},
        {"the newest count one more and its first leaf lost, no seal", 300, Harm::NewestCountOneMoreAndItsFirstLeafLost,
         0, false, 0, Seal::Lost},
        {"a small store, the newest count one more and its one leaf lost", 3,
         Harm::NewestCountOneMoreAndItsFirstLeafLost, 0},
        {"a small store, the newest count one more and its one leaf lost, no seal", 3,
         Harm::NewestCountOneMoreAndItsFirstLeafLost, 0, false, 0, Seal::Lost},
        {"a small store, the newest count one more and its one leaf lost, the seal of two commits before", 3,
         Harm::NewestCountOneMoreAndItsFirstLeafLost, 0, false, 0, Seal::OfTheCommitTwoBefore},
        {.name = "a small store whose last write changes a record, the newest count one more and its one leaf lost",
         .records = 3,
         .harm = Harm::NewestCountOneMoreAndItsFirstLeafLost,
         .dropped = 0,
         .added = "1"},
        {.name = "a small store whose last write changes a record, the newest count one more and its one leaf lost, "
                 "no seal",
         .records = 3,
         .harm = Harm::NewestCountOneMoreAndItsFirstLeafLost,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "1"},
        {.name = "the last write in the first leaf, the newest count one more and that leaf lost",
         .records = 300,
         .harm = Harm::NewestCountOneMoreAndItsFirstLeafLost,
         .dropped = 0,
         .added = "!first"},
        {.name = "the last write in the first leaf, the newest count one more and that leaf lost, no seal",
         .records = 300,
         .harm = Harm::NewestCountOneMoreAndItsFirstLeafLost,
         .dropped = 0,
         .seal = Seal::Lost,
         .added = "!first"},
        // Neither header leads to a tree, and the newest tree, found by its mark among the pages, gives all but the
        // records of the lost page.
        {"both roots led to the first header, a page that both trees use lost", 300,
         Harm::BothRootsZeroAndASharedPageLost, 0},
        {"the mark's key damaged, the newest count one more and a page that both trees use lost", 300,
         Harm::MarkKeyDamagedCountOneMoreAndASharedPageLost, 0},
        // The newest root is found by the seal of its commit, and without the seal, as the one page whose tree the
        // newest header's table of free pages leaves in use; the older tree gives what the lost leaf held.
        {"the newest root of no page and its first leaf lost", 300, Harm::NewestRootNoPageAndItsFirstLeafLost, 0},
        {"the newest root of no page and its first leaf lost, no seal", 300, Harm::NewestRootNoPageAndItsFirstLeafLost,
         0, false, 0, Seal::Lost},
        // The newest tree's first leaf holds a copy of another of its leaves, as a page left from an older tree does
        // where a power cut lost the last write's leaf: its keys lie outside the range that the branch gives it, so it
        // is no part of the tree there, the older tree gives what the first leaf held, and the newest tree's other
        // leaves give their own records.
        {.name = "the newest first leaf a copy of another leaf",
         .records = 119,
         .harm = Harm::NewestFirstLeafAnothersCopy,
         .dropped = 0,
         .added = "1",
         .addedBefore = {"zz", "added"}},
        // The older header's table lists the newest root, the one leaf, as free, as it was before the last write took
        // it: the leaf, which holds the newest mark, is the newest tree all the same.
        {"a small store, the newest free-pages root the older's, a page of a value that both trees use lost", 3,
         Harm::NewestFreeRootTheOldersAndASharedValuePageLost, 0, false, 3000},
    };
    const auto changeField = [](size_t header, size_t at, const auto& change) {
        std::string bytes = *base::readFile(storeFile());
        uint64_t field;
        std::memcpy(&field, bytes.data() + header * size_t(sysconf(_SC_PAGESIZE)) + at, sizeof field);
        field = change(field);
        std::memcpy(bytes.data() + header * size_t(sysconf(_SC_PAGESIZE)) + at, &field, sizeof field);
        support::writeFile(storeFile(), bytes);
    };
    constexpr size_t kFreeRootAt = 80;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(scratchFolder());
        for (int n = 0; n < test.records; ++n)
            openStore()->setString(std::to_string(n), std::string(test.valueSize ? test.valueSize : n % 90, 'v'));
        openStore()->close();
        const auto writer = openStore();
        // Writes that free pages for the later ones to take, as a store long in use has done.
        if (test.harm == Harm::NewestFreeRootTheOldersAndASharedValuePageLost) {
            for (int write = 0; write < 6; ++write) writer->setString("0", std::to_string(write));
        }
        for (const char* key : test.addedBefore) writer->setString(key, "by a write before");
        // As the file stands before the last commit, when its newest header's page holds the seal of the commit before.
        const std::string beforeTheLastWrite = *base::readFile(storeFile());
        if (test.rebuiltOnly) {
            writer->close();
            openStore()->close();
        } else {
            writer->setString(test.added, "by the last write");
            writer->close();
        }
        const support::StoredRecords newest = support::recordsIn(storeFile());
        const support::StoredRecords older = support::olderRecordsIn(storeFile());
        const size_t newer = support::newerHeaderOf(storeFile());
        if (test.seal == Seal::Lost) support::damageSeals(storeFile());
        if (test.seal == Seal::OfTheCommitTwoBefore) {
            std::string bytes = *base::readFile(storeFile());
            const size_t page = size_t(sysconf(_SC_PAGESIZE));
            bytes.replace(newer * page + page / 2, page / 2, beforeTheLastWrite, newer * page + page / 2, page / 2);
            support::writeFile(storeFile(), bytes);
        }
        switch (test.harm) {
            case Harm::NewestRootNoPage: support::setHeaderRoot(storeFile(), newer, kNoPage); break;
            case Harm::NewestRootToItsOwnLeaf:
                support::setHeaderRoot(storeFile(), newer, support::pagesOfTheLastWrite(storeFile()).back().page);
                break;
            case Harm::NewestLastPageInverted: {
                std::string bytes = *base::readFile(storeFile());
                constexpr size_t kLastPageAt = 136;
                for (size_t at = 0; at < sizeof(uint64_t); ++at) {
                    bytes[newer * size_t(sysconf(_SC_PAGESIZE)) + kLastPageAt + at] ^= char(0xff);
                }
                support::writeFile(storeFile(), bytes);
                break;
            }
            case Harm::OlderRootOnePageOnAndNewestRootLost:
                support::setHeaderRoot(storeFile(), 1 - newer, support::headerRoot(storeFile(), 1 - newer) + 1);
                support::damagePage(storeFile(), support::headerRoot(storeFile(), newer));
                break;
            case Harm::EqualNumbersAndAnOlderPageLost:
                support::setHeaderTransaction(storeFile(), 1 - newer, support::headerTransaction(storeFile(), newer));
                support::damagePage(storeFile(), support::pagesOfTheOlderTreeOnly(storeFile()).back().page);
                break;
            case Harm::BothNumbersZero:
                for (const size_t header : {0, 1}) support::setHeaderTransaction(storeFile(), header, 0);
                break;
            case Harm::NewestNumberTwoLessAndItsFreeRootTheOlders:
            case Harm::NewestNumberTheOldersAndItsFreeRootTheOlders: {
                const uint64_t older = support::headerTransaction(storeFile(), 1 - newer);
                support::setHeaderTransaction(
                    storeFile(), newer,
                    test.harm == Harm::NewestNumberTwoLessAndItsFreeRootTheOlders ? older - 1 : older);
                std::string bytes = *base::readFile(storeFile());
                const size_t page = size_t(sysconf(_SC_PAGESIZE));
                bytes.replace(newer * page + kFreeRootAt, sizeof(uint64_t), bytes, (1 - newer) * page + kFreeRootAt,
                              sizeof(uint64_t));
                support::writeFile(storeFile(), bytes);
                break;
            }
            case Harm::NewestRootNoPageAndFreeRootOnePageOn:
                changeField(newer, kFreeRootAt, [](uint64_t root) { return root + 1; });
                support::setHeaderRoot(storeFile(), newer, kNoPage);
                break;
            case Harm::FreeRootsSwapped:
            case Harm::FreeRootsSwappedAndTheOlderRootLost:
            case Harm::NewestFreeRootOnePageOnAndTheOlderRootLost: {
                const uint64_t roots[] = {support::headerRoot(storeFile(), 0), support::headerRoot(storeFile(), 1)};
                if (test.harm == Harm::NewestFreeRootOnePageOnAndTheOlderRootLost) {
                    changeField(newer, kFreeRootAt, [](uint64_t root) { return root + 1; });
                } else {
                    std::string bytes = *base::readFile(storeFile());
                    const size_t page = size_t(sysconf(_SC_PAGESIZE));
                    for (size_t at = 0; at < sizeof(uint64_t); ++at)
                        std::swap(bytes[kFreeRootAt + at], bytes[page + kFreeRootAt + at]);
                    support::writeFile(storeFile(), bytes);
                }
                ASSERT_EQ(support::headerRoot(storeFile(), 0), roots[0]);
                if (test.harm != Harm::FreeRootsSwapped) support::damagePage(storeFile(), roots[1 - newer]);
                const support::LogCapture log;
                openStore()->close();
                EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
                // The newest tree reads whole, and its header is the newest: nothing is lost, and the older tree is
                // of no more use.
                EXPECT_TRUE(log.lines().empty()) << log.lines().front();
                continue;
            }
            case Harm::BothHeadersUnderNoise: {
                constexpr size_t kMagicAt = 16, kHeaderEnd = 152;
                std::string bytes = *base::readFile(storeFile());
                const size_t page = size_t(sysconf(_SC_PAGESIZE));
                std::mt19937 noise(7);
                for (const size_t header : {0, 1}) {
                    for (size_t at = kMagicAt; at < kHeaderEnd; ++at) bytes[header * page + at] = char(noise());
                }
                support::writeFile(storeFile(), bytes);
                const support::LogCapture log;
                openStore()->close();
                EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
                EXPECT_EQ(log.count(damagedLine(0, 0, newest.size()) + "; a header's count of its records is damaged"),
                          1)
                    << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::BothHeaderPagesLost: {
                for (const size_t header : {0, 1}) support::damagePage(storeFile(), header);
                const support::LogCapture log;
                openStore()->close();
                EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
                EXPECT_EQ(log.count(damagedLine(0, 0, newest.size()) +
                                    "; a header's count of its records is damaged; one of its two headers is damaged, "
                                    "and nothing tells whether the other was the newer: all that is kept may stand as "
                                    "it did one write before"),
                          1)
                    << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::NewestRootAsBeforeTheLastWrite: {
                std::string bytes = *base::readFile(storeFile());
                const size_t page = size_t(sysconf(_SC_PAGESIZE)), root = support::headerRoot(storeFile(), newer);
                ASSERT_LT(root * page, beforeTheLastWrite.size());
                bytes.replace(root * page, page, beforeTheLastWrite, root * page, page);
                support::writeFile(storeFile(), bytes);
                const support::LogCapture log;
                openStore()->close();
                if (test.valueSize > 0) {
                    EXPECT_TRUE(support::recordsIn(storeFile()) == older);
                    EXPECT_EQ(log.count(damagedLine(0, older.size(), older.size())), 1)
                        << (log.lines().empty() ? "" : log.lines().back());
                    continue;
                }
                EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
                ASSERT_EQ(log.lines().size(), 1u);
                EXPECT_NE(log.lines()[0].find(", and 0 of its records could not be read"), std::string::npos)
                    << log.lines()[0];
                EXPECT_NE(log.lines()[0].find(fmt::format("({} are kept)", newest.size())), std::string::npos)
                    << log.lines()[0];
                continue;
            }
            case Harm::RootsSwappedAndASharedLeafLost: {
                // A leaf that both trees use, the last of the file's.
                std::set<size_t> own;
                for (const auto& pages :
                     {support::pagesOfTheLastWrite(storeFile()), support::pagesOfTheOlderTreeOnly(storeFile())}) {
                    for (const support::TreePage& page : pages) own.insert(page.page);
                }
                const std::string bytes = *base::readFile(storeFile());
                size_t shared = 0;
                for (const size_t page : support::pagesOfBothTrees(storeFile())) {
                    constexpr uint16_t kLeafPage = 0x02;
                    if (page >= 2 && !own.contains(page) &&
                        bytes[page * size_t(sysconf(_SC_PAGESIZE)) + 10] == kLeafPage)
                        shared = page;
                }
                ASSERT_NE(shared, 0u);
                const uint64_t roots[] = {support::headerRoot(storeFile(), 0), support::headerRoot(storeFile(), 1)};
                for (const size_t header : {0, 1}) support::setHeaderRoot(storeFile(), header, roots[1 - header]);
                support::damagePage(storeFile(), shared);
                const support::LogCapture log;
                openStore()->close();
                // What the newest tree held on that page is lost, and nothing else: the last write stands.
                const support::StoredRecords kept = support::recordsIn(storeFile());
                EXPECT_GT(kept.size(), newest.size() / 2);
                EXPECT_TRUE(std::ranges::all_of(
                    kept, [&](const auto& record) { return newest.at(record.first) == record.second; }));
                EXPECT_EQ(log.count(damagedLine(newest.size() - kept.size(), 0, kept.size())), 1)
                    << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::NewestCountOneMoreAndASharedPageLost: {
                support::setHeaderCount(storeFile(), newer, support::headerCount(storeFile(), newer) + 1);
                const std::set<std::string> lost = support::damagePageOf(storeFile(), *std::next(newest.begin(), 150));
                ASSERT_GT(lost.size(), 3u);
                const support::LogCapture log;
                openStore()->close();
                support::StoredRecords kept = newest;
                for (const std::string& key : lost) kept.erase(key);
                EXPECT_TRUE(support::recordsIn(storeFile()) == kept);
                EXPECT_EQ(log.count(damagedLine(lost.size(), 0, kept.size()) +
                                    "; a header's count of its records is damaged"),
                          1)
                    << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::NewestCountZeroAndItsRootLost:
            case Harm::BothCountsOneMoreAndTheNewestRootLost: {
                const bool both = test.harm == Harm::BothCountsOneMoreAndTheNewestRootLost;
                for (const size_t header : {newer, 1 - newer}) {
                    if (header == newer || both)
                        support::setHeaderCount(storeFile(), header,
                                                both ? support::headerCount(storeFile(), header) + 1 : 0);
                }
                support::damagePage(storeFile(), support::headerRoot(storeFile(), newer));
                const support::LogCapture log;
                openStore()->close();
                EXPECT_TRUE(support::recordsIn(storeFile()).empty());
                std::string line = damagedLine(test.dropped, 0, 0);
                if (test.seal == Seal::Lost) line = asABound(line);
                // A count of two records more than the one before is beyond one write.
                if (both || test.seal == Seal::Kept) line += "; a header's count of its records is damaged";
                EXPECT_EQ(log.count(line), 1) << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::NewestFirstLeafAnothersCopy:
            case Harm::NewestCountOneMoreAndItsFirstLeafLost:
            case Harm::NewestRootNoPageAndItsFirstLeafLost:
            case Harm::BothRootsToAnOlderTreeAndTheNewestLeafLost:
            case Harm::NewestFreeRootTheOldersAndASharedValuePageLost:
            case Harm::BothRootsZeroAndASharedPageLost:
            case Harm::MarkKeyDamagedCountOneMoreAndASharedPageLost: {
                std::set<std::string> lost;
                std::string clause;
                support::Settled expected;
                if (test.harm == Harm::NewestFreeRootTheOldersAndASharedValuePageLost) {
                    changeField(newer, kFreeRootAt, [&](uint64_t) {
                        uint64_t root;
                        const std::string bytes = *base::readFile(storeFile());
                        std::memcpy(&root, bytes.data() + (1 - newer) * size_t(sysconf(_SC_PAGESIZE)) + kFreeRootAt,
                                    sizeof root);
                        return root;
                    });
                    const std::string key = std::next(newest.begin())->first;
                    const auto page = support::overflowPageOf(storeFile(), key);
                    ASSERT_TRUE(page);
                    support::damagePage(storeFile(), *page);
                    lost = {key};
                    expected = {newest, 1, 0};
                    expected.records.erase(key);
                } else if (test.harm == Harm::NewestCountOneMoreAndItsFirstLeafLost ||
                           test.harm == Harm::NewestRootNoPageAndItsFirstLeafLost ||
                           test.harm == Harm::BothRootsToAnOlderTreeAndTheNewestLeafLost ||
                           test.harm == Harm::NewestFirstLeafAnothersCopy) {
                    const support::TreePage first = support::newestMarkLeaf(storeFile());
                    if (test.harm == Harm::NewestFirstLeafAnothersCopy) {
                        // The last leaf that both trees use, copied over the first with the first's page number.
                        std::set<size_t> own;
                        for (const auto& pages : {support::pagesOfTheLastWrite(storeFile()),
                                                  support::pagesOfTheOlderTreeOnly(storeFile())}) {
                            for (const support::TreePage& tree : pages) own.insert(tree.page);
                        }
                        std::string bytes = *base::readFile(storeFile());
                        const size_t page = size_t(sysconf(_SC_PAGESIZE));
                        size_t last = 0;
                        for (const size_t other : support::pagesOfBothTrees(storeFile())) {
                            constexpr uint16_t kLeafPage = 0x02;
                            if (other >= 2 && !own.contains(other) && bytes[other * page + 10] == kLeafPage)
                                last = other;
                        }
                        ASSERT_NE(last, 0u);
                        bytes.replace(first.page * page + sizeof(uint64_t), page - sizeof(uint64_t), bytes,
                                      last * page + sizeof(uint64_t), page - sizeof(uint64_t));
                        support::writeFile(storeFile(), bytes);
                    } else if (test.harm == Harm::NewestCountOneMoreAndItsFirstLeafLost) {
                        support::setHeaderCount(storeFile(), newer, support::headerCount(storeFile(), newer) + 1);
                        clause = "; a header's count of its records is damaged";
                    } else if (test.harm == Harm::NewestRootNoPageAndItsFirstLeafLost) {
                        support::setHeaderRoot(storeFile(), newer, kNoPage);
                    } else {
                        // The root of the tree of two commits before, which the newest header named before the last
                        // write.
                        const size_t page = size_t(sysconf(_SC_PAGESIZE));
                        ASSERT_GE(beforeTheLastWrite.size(), 2 * page);
                        uint64_t root;
                        std::memcpy(&root, beforeTheLastWrite.data() + newer * page + 128, sizeof root);
                        for (const size_t header : {0, 1}) support::setHeaderRoot(storeFile(), header, root);
                    }
                    if (test.harm != Harm::NewestFirstLeafAnothersCopy) support::damagePage(storeFile(), first.page);
                    lost = first.keys;
                    expected = support::settledWithout(newest, older, lost);
                } else {
                    if (test.harm == Harm::BothRootsZeroAndASharedPageLost) {
                        for (const size_t header : {0, 1}) support::setHeaderRoot(storeFile(), header, 0);
                    } else {
                        // A mark whose key reads otherwise still verifies as the mark, and counts what is lost.
                        support::damageMarkKey(storeFile());
                        support::setHeaderCount(storeFile(), newer, support::headerCount(storeFile(), newer) + 1);
                        clause = "; a header's count of its records is damaged";
                    }
                    // The older tree loses that page too.
                    lost = support::damagePageOf(storeFile(), *std::next(newest.begin(), 150));
                    ASSERT_GT(lost.size(), 3u);
                    expected = {newest, lost.size(), 0};
                    for (const std::string& key : lost) expected.records.erase(key);
                }
                const support::LogCapture log;
                openStore()->close();
                EXPECT_TRUE(support::recordsIn(storeFile()) == expected.records);
                // Where the last write changed the lost leaf, only its seal tells whether it added a record there:
                // without it, the loss is one at most.
                const std::set<std::string> written = support::differing(newest, older);
                const bool bound = test.seal != Seal::Kept && written.size() == 1 && lost.contains(*written.begin());
                // A count one more than the older tree's, where the last write changed a record, is what an added
                // one would make it: nothing then shows the count damaged.
                if (bound && older.contains(*written.begin())) clause.clear();
                std::string line =
                    damagedLine(bound ? 1 : expected.dropped, expected.taken, expected.records.size()) + clause;
                if (bound) line = asABound(line);
                EXPECT_EQ(log.count(line), 1) << (log.lines().empty() ? "" : log.lines().back());
                continue;
            }
            case Harm::BothRootsNoPage:
            case Harm::RootsSwapped:
            case Harm::BothRootsOnePageOn:
            case Harm::BothRootsZero: {
                const uint64_t roots[] = {support::headerRoot(storeFile(), 0), support::headerRoot(storeFile(), 1)};
                for (const size_t header : {0, 1}) {
                    const uint64_t root = test.harm == Harm::BothRootsNoPage      ? kNoPage
                                          : test.harm == Harm::RootsSwapped       ? roots[1 - header]
                                          : test.harm == Harm::BothRootsOnePageOn ? roots[header] + 1
                                                                                  : 0;
                    support::setHeaderRoot(storeFile(), header, root);
                }
                break;
            }
        }

        const support::LogCapture log;
        openStore()->close();
        if (test.harm == Harm::OlderRootOnePageOnAndNewestRootLost) {
            const support::StoredRecords kept = support::recordsIn(storeFile());
            ASSERT_FALSE(kept.empty());
            size_t dropped = 0;
            for (const auto& record : newest) dropped += !kept.contains(record.first);
            EXPECT_TRUE(std::ranges::all_of(
                kept, [&](const auto& record) { return newest.at(record.first) == record.second; }));
            std::smatch taken;
            const std::string line = log.lines().empty() ? "" : log.lines().back();
            EXPECT_TRUE(std::regex_search(
                line, taken,
                std::regex(fmt::format(R"(, and {} of its records could not be read and are dropped, (\d+) are taken )"
                                       R"(as they stood one write before \({} are kept\)$)",
                                       dropped, kept.size()))))
                << line;
            EXPECT_LT(std::stoul(taken[1].matched ? taken[1].str() : "0"), kept.size()) << line;
            continue;
        }
        const support::StoredRecords kept = test.dropped ? support::StoredRecords{} : newest;
        EXPECT_TRUE(support::recordsIn(storeFile()) == kept);
        EXPECT_EQ(log.count(damagedLine(test.dropped, 0, kept.size())), 1)
            << (log.lines().empty() ? "" : log.lines().back());
    }
}

// Whatever mix of header fields and pages is damaged, a store gives back no value that neither of its two trees held,
// opens a damaged file in silence only where it keeps the newest tree whole, and the records that its line says are
// dropped are those of the newest tree that it lost: as many, or where it says "at most", no fewer.
TEST(Store, RandomDamageToHeadersAndPagesNeverLies) {
    // Offsets in a header: the magic number, the version, the free pages' table's root, then the records' table's
    // depth, leaf pages, count and root, the last page and the transaction.
    constexpr size_t kFields[][2] = {{16, 4},  {20, 4},  {80, 8},  {94, 2}, {104, 8},
                                     {120, 8}, {128, 8}, {136, 8}, {144, 8}};
    constexpr int kTrials = 120;
    constexpr size_t kHeaderPages = 2;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::mt19937 random(20261231);
    for (const int records : {2, 300}) {
        SCOPED_TRACE(fmt::format("{} records", records + 1));
        std::filesystem::remove_all(scratchFolder());
        for (int n = 0; n < records; ++n) openStore()->setString(std::to_string(n), std::string(n % 90, 'v'));
        openStore()->close();
        const auto writer = openStore();
        writer->setString("added", "by the last write");
        writer->setString("1", "changed by the last write");
        writer->close();
        const std::string sound = *base::readFile(storeFile());
        const support::StoredRecords newest = support::recordsIn(storeFile());
        const support::StoredRecords older = support::olderRecordsIn(storeFile());
        const size_t pages = sound.size() / pageSize;
        for (int trial = 0; trial < kTrials; ++trial) {
            std::string bytes = sound;
            std::string form;
            for (int harm = 0, harms = 1 + int(random() % 3); harm < harms; ++harm) {
                const size_t header = random() % 2;
                const auto [at, size] = kFields[random() % std::size(kFields)];
                uint64_t value = 0, other = 0;
                std::memcpy(&value, bytes.data() + header * pageSize + at, size);
                std::memcpy(&other, bytes.data() + (1 - header) * pageSize + at, size);
                const uint64_t ways[] = {~value, value + 1, 0, ~uint64_t{0}, other};
                const size_t way = random() % std::size(ways);
                std::memcpy(bytes.data() + header * pageSize + at, &ways[way], size);
                form += fmt::format("header {} +{} way {}; ", header, at, way);
            }
            if (random() % 2 && pages > kHeaderPages) {
                const size_t page = kHeaderPages + random() % (pages - kHeaderPages);
                for (size_t at = page * pageSize; at < (page + 1) * pageSize; ++at) bytes[at] = char(random());
                form += fmt::format("noise over page {}", page);
            }
            SCOPED_TRACE(form);
            std::filesystem::remove_all(scratchFolder());
            std::filesystem::create_directories(scratchFolder());
            support::writeFile(storeFile(), bytes);

            const support::LogCapture log;
            openStore()->close();
            const support::StoredRecords kept = support::recordsIn(storeFile());
            for (const auto& [key, value] : kept) {
                const bool held = (newest.contains(key) && newest.at(key) == value) ||
                                  (older.contains(key) && older.at(key) == value);
                EXPECT_TRUE(held) << key;
            }
            size_t lost = 0;
            for (const auto& record : newest) lost += !kept.contains(record.first);
            const auto lines = log.lines();
            if (lines.empty()) {
                EXPECT_TRUE(kept == newest);
                continue;
            }
            std::smatch said;
            const std::regex dropped(R"(, and (at most )?(\d+) of its records could not be read)");
            if (!std::regex_search(lines.back(), said, dropped)) continue;  // starts empty, with nothing counted
            if (said[1].matched) {
                EXPECT_GE(std::stoul(said[2]), lost) << lines.back();
            } else {
                EXPECT_EQ(std::stoul(said[2]), lost) << lines.back();
            }
        }
    }
}

// The store writes a header and then its seal, with no flush between, so a power cut can keep the seal's sectors of the
// newest header's page and not the first ones, which the write before left: that page's header then names the commit
// two before, and its seal the last one. The file is not taken as sound, and the last write stands.
TEST(Store, AHeaderPageTornBeforeItsSealIsNotSound) {
    for (const size_t torn : {512, 1024, 2048}) {
        SCOPED_TRACE(torn);
        std::filesystem::remove_all(scratchFolder());
        const auto store = openStore();
        for (int n = 0; n < 8; ++n) ASSERT_TRUE(store->setString(std::to_string(n), std::string(20 + n, 'v')));
        const std::string before = *base::readFile(storeFile());
        ASSERT_TRUE(store->setString("3", "changed by the last write"));
        store->close();
        const std::string after = *base::readFile(storeFile());
        const support::StoredRecords newest = support::recordsIn(storeFile());
        const size_t page = support::newerHeaderOf(storeFile()) * size_t(sysconf(_SC_PAGESIZE));
        std::string bytes = after;
        bytes.replace(page, torn, before, page, torn);
        support::writeFile(storeFile(), bytes);

        const support::LogCapture log;
        openStore()->close();
        EXPECT_EQ(log.count("s.kv is damaged"), 1);
        EXPECT_TRUE(support::recordsIn(storeFile()) == newest);
    }
}
