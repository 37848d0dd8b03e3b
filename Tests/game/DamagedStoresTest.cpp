// The key-value stores that the game writes, each damaged in one record's value and then in one page, after a launch
// that played a level: the store that opens next keeps every other record.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "kvstore/Store.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/StoreDamage.h"
#include "support/StoreFile.h"
#include "support/game/Game.h"

namespace {

namespace fs = std::filesystem;
using namespace support;

std::string idOf(const fs::path& file) {
    return file.stem().string();
}

/// Opens and closes the store as a launch would, which rebuilds its file.
void openAndClose(const fs::path& file) {
    kvstore::Store::open(idOf(file), file.parent_path())->close();
}

/// The synced store that a launch which played level 1 left, or no path when it is not there.
fs::path syncedStoreAfterALevel() {
    runInChildProcess([] { Game().run("level 1\nbot"); });
    for (const auto& entry : fs::recursive_directory_iterator(engine::FileUtils::getInstance()->getDataFolder())) {
        if (entry.path().filename() == "_sync_kelpo_data_default.kv") return entry.path();
    }
    return {};
}

/// The line of a damaged store that lost nothing and took nothing older.
std::string nothingLostLine(const std::string& name, size_t kept) {
    return fmt::format(
        "{} is damaged; it is kept as {}.damaged, and 0 of its records could not be read and are "
        "dropped, 0 are taken as they stood one write before ({} are kept)",
        name, name, kept);
}

TEST(DamagedStores, KeepEveryRecordThatVerifies) {
    runInChildProcess([] { Game().run("level 1\nbot"); });

    std::vector<fs::path> stores;
    for (const auto& entry : fs::recursive_directory_iterator(engine::FileUtils::getInstance()->getDataFolder())) {
        if (entry.path().extension() == ".kv") stores.push_back(entry.path());
    }
    // The stores that held records, and so were damaged.
    std::set<std::string> names;
    for (const fs::path& store : stores) {
        for (const bool wholePage : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", store.filename().string(), wholePage ? "a page" : "a record"));
            const fs::path folder = scratchFolder() / (wholePage ? "page" : "record");
            const fs::path file = folder / store.filename();
            fs::remove_all(folder);
            fs::create_directories(folder);
            fs::copy_file(store, file);
            openAndClose(file);
            const StoredRecords written = recordsIn(file);
            if (written.empty()) continue;
            names.insert(idOf(file));
            if (wholePage) {
                // More than a page, so that there is something to keep, and before and after the game's records, which
                // then lie in pages that the file's two trees share: each commit writes anew the first leaf, which
                // holds its mark, and the rebuild's last commit the last leaf.
                const auto filler = kvstore::Store::open(idOf(file), folder);
                for (int n = 0; n < 300; ++n)
                    filler->setString(fmt::format("{}filler {:03}", n % 2 ? '~' : ' ', n), std::string(40, 'f'));
                filler->close();
                openAndClose(file);
            }
            const StoredRecords sound = recordsIn(file);
            const auto& target = *std::next(written.begin(), written.size() / 2);
            std::set<std::string> lost{target.first};
            if (wholePage) {
                lost = damagePageOf(file, target);
                ASSERT_TRUE(lost.contains(target.first));
                ASSERT_LT(lost.size(), sound.size() / 2);
            } else {
                ASSERT_TRUE(damageRecord(file, target));
            }

            const LogCapture log;
            openAndClose(file);
            EXPECT_EQ(log.count(fmt::format("{} is damaged; it is kept as {}.damaged, and {} of its records",
                                            store.filename().string(), store.filename().string(), lost.size())),
                      1)
                << fmt::format("{}", log.lines());
            StoredRecords expected = sound;
            for (const std::string& key : lost) expected.erase(key);
            EXPECT_TRUE(recordsIn(file) == expected) << "of " << sound.size() << ", " << lost.size() << " lost";
        }
    }
    for (const char* name : {"_sync_kelpo_data_default", "_local_kelpo_data_default", "platform"})
        EXPECT_TRUE(names.contains(name)) << name << " among " << fmt::format("{}", names);
}

// A launch leaves each store as its last write made it, with its two trees one write apart, and the store that opens
// next keeps what the launch wrote: a record damaged beside the one written last, on the page that only the newest tree
// uses, is taken from the older tree, where it is the same, and with that whole page damaged only the record written
// last reads as it stood one write before.
TEST(DamagedStores, KeepTheLastLaunchsWritesWhenTheNewestTreeIsDamaged) {
    runInChildProcess([] { Game().run("level 1\nbot"); });

    std::set<std::string> records, pages;
    for (const auto& entry : fs::recursive_directory_iterator(engine::FileUtils::getInstance()->getDataFolder())) {
        if (entry.path().extension() != ".kv") continue;
        const fs::path& store = entry.path();
        const StoredRecords newest = recordsIn(store), older = olderRecordsIn(store);
        if (newest.empty()) continue;
        const auto written = pagesOfTheLastWrite(store);
        ASSERT_FALSE(written.empty()) << store.filename();
        const TreePage& leaf = written.back();
        ASSERT_TRUE(leaf.leaf) << store.filename();
        const auto beside = std::ranges::find_if(
            leaf.keys, [&](const std::string& key) { return older.contains(key) && older.at(key) == newest.at(key); });
        for (const bool wholePage : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", store.filename().string(), wholePage ? "its page" : "a record beside"));
            if (!wholePage && beside == leaf.keys.end()) continue;
            (wholePage ? pages : records).insert(idOf(store));
            const fs::path folder = scratchFolder() / "newest";
            const fs::path file = folder / store.filename();
            fs::remove_all(folder);
            fs::create_directories(folder);
            fs::copy_file(store, file);
            Settled expected{newest, 0, 1};
            if (wholePage) {
                damagePage(file, leaf.page);
                expected = settledWithout(newest, older, leaf.keys);
            } else {
                ASSERT_TRUE(damageValueOn(file, leaf.page, *beside));
            }

            const LogCapture log;
            openAndClose(file);
            EXPECT_EQ(log.count(fmt::format("{} is damaged; it is kept as {}.damaged, and {} of its records could not "
                                            "be read and are dropped, {} are taken as they stood one write before ({} "
                                            "are kept)",
                                            file.filename().string(), file.filename().string(), expected.dropped,
                                            expected.taken, expected.records.size())),
                      1)
                << fmt::format("{}", log.lines());
            const StoredRecords kept = recordsIn(file);
            EXPECT_TRUE(kept == expected.records);
            EXPECT_LE(differing(kept, newest).size(), wholePage ? 1u : 0u);
        }
    }
    for (const char* name : {"_sync_kelpo_data_default", "_local_kelpo_data_default", "platform"})
        EXPECT_TRUE(pages.contains(name)) << name << " among " << fmt::format("{}", pages);
    for (const char* name : {"_sync_kelpo_data_default", "platform"})
        EXPECT_TRUE(records.contains(name)) << name << " among " << fmt::format("{}", records);
}

// LMDB refuses a header whose magic number is damaged. In the synced store that a launch left, with that damage to its
// newest header and its older tree's leaf overwritten, the next launch still reads the newest tree through the header
// and keeps every record of the last launch as it wrote it.
TEST(DamagedStores, KeepTheLastLaunchsRecordsWhenTheNewestHeaderIsRefused) {
    const fs::path store = syncedStoreAfterALevel();
    ASSERT_FALSE(store.empty());
    const StoredRecords newest = recordsIn(store);
    ASSERT_FALSE(newest.empty());
    const auto olderOnly = pagesOfTheOlderTreeOnly(store);
    ASSERT_FALSE(olderOnly.empty());
    ASSERT_TRUE(olderOnly.back().leaf);
    const fs::path file = scratchFolder() / store.filename();
    fs::copy_file(store, file);
    damageNewerHeader(file);
    damagePage(file, olderOnly.back().page);

    const LogCapture log;
    openAndClose(file);
    const std::string name = file.filename().string();
    EXPECT_EQ(log.count(nothingLostLine(name, newest.size())), 1) << fmt::format("{}", log.lines());
    EXPECT_TRUE(recordsIn(file) == newest);
}

// In the synced store that a launch left, with its newest header's root or last page damaged and its older tree's leaf
// overwritten, the next launch finds the newest tree by its root among the pages and keeps every record of the last
// launch as it wrote it.
TEST(DamagedStores, KeepTheLastLaunchsRecordsWhenTheNewestHeaderLiesAndAnOlderPageIsLost) {
    const fs::path store = syncedStoreAfterALevel();
    ASSERT_FALSE(store.empty());
    const StoredRecords newest = recordsIn(store);
    ASSERT_FALSE(newest.empty());
    const auto olderOnly = pagesOfTheOlderTreeOnly(store);
    ASSERT_FALSE(olderOnly.empty());
    ASSERT_TRUE(olderOnly.back().leaf);
    const size_t newer = newerHeaderOf(store);
    const uint64_t root = headerRoot(store, newer);
    const struct {
        const char* name;
        uint64_t root;
    } cases[] = {
        {"a root of no page", ~uint64_t{0}},
        {"a root one page on", root + 1},
        {"the older tree's root", headerRoot(store, 1 - newer)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path file = scratchFolder() / store.filename();
        fs::remove_all(scratchFolder());
        fs::create_directories(scratchFolder());
        fs::copy_file(store, file);
        setHeaderRoot(file, newer, test.root);
        damagePage(file, olderOnly.back().page);

        const LogCapture log;
        openAndClose(file);
        const std::string name = file.filename().string();
        EXPECT_EQ(log.count(nothingLostLine(name, newest.size())), 1) << fmt::format("{}", log.lines());
        EXPECT_TRUE(recordsIn(file) == newest);
    }
}

}  // namespace

// The stores that a launch which played a level leaves, each damaged in the seeded forms of the store's judge that need
// no file from before the last write (pages with either header, both or whole header pages, and every cut): no line is
// untrue, no value kept is one that neither tree held, and a newest tree whose pages all read is kept whole.
TEST(DamagedStores, AfterALevelSayWhatTheyLostAndKeepNoValueThatNoTreeHeld) {
    runInChildProcess([] { Game().run("level 1\nbot"); });
    std::vector<WrittenStore> stores;
    for (const auto& entry : fs::recursive_directory_iterator(engine::FileUtils::getInstance()->getDataFolder())) {
        if (entry.path().extension() != ".kv" || recordsIn(entry.path()).empty()) continue;
        stores.push_back(writtenStore(entry.path().filename().string(), *base::readFile(entry.path())));
    }
    ASSERT_GE(stores.size(), 3u);
    const LogCapture quiet;
    // BUBBLE_STORE_DAMAGE_CASES sets how many cases, and BUBBLE_STORE_DAMAGE_SEED runs one alone, as for the store's
    // own judge.
    const char* asked = std::getenv("BUBBLE_STORE_DAMAGE_CASES");
    const char* seed = std::getenv("BUBBLE_STORE_DAMAGE_SEED");
    const bool trace = std::getenv("BUBBLE_STORE_DAMAGE_TRACE") != nullptr;
    DamageFigures figures = judgeDamage(stores, asked ? std::atol(asked) : 270, seed ? std::atol(seed) : -1, trace, 12);
    // The short form also runs a case of the long form whose newest header's number and root are damaged, the root
    // led to a freed tree of its page's parity, with its seal.
    if (!asked && !seed) figures += judgeDamage(stores, 0, 5399, trace, 0);
    std::printf("%s\n", figures.text().c_str());
    expectNoFault(figures);
}
