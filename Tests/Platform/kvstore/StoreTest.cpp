#include "kvstore/Store.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <random>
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

TEST(Store, ADamagedFileIsSetAsideAndNeverCrashesOrLies) {
    constexpr int kKeys = 300;
    const auto valueOf = [](int n) { return std::string(n % 50 == 0 ? 6000 : 40, 'a' + n % 26); };
    for (int n = 0; n < kKeys; ++n) openStore()->setString(std::to_string(n), valueOf(n));
    openStore()->close();
    const std::string sound = *base::readFile(storeFile());

    std::mt19937 random(2);
    int setAside = 0, keptSome = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string damaged = sound;
        if (round % 5 == 0) damaged.resize(round == 0 ? 0 : random() % sound.size());
        // Every other round aims at the start of a page, where its structure is.
        size_t at = random() % sound.size() / (round % 2 ? 4096 : 1) * (round % 2 ? 4096 : 1) + random() % 24;
        for (const size_t end = at + 1 + random() % 64; at < std::min(end, damaged.size()); ++at)
            damaged[at] = random();
        support::writeFile(storeFile(), damaged);

        const support::LogCapture log;
        const auto store = openStore();
        const auto aside = scratchFolder() / "s.kv.damaged";
        if (log.count("s.kv is damaged") == 1) {
            ++setAside;
            EXPECT_TRUE(base::readFile(aside) == damaged);
            // What is kept is what was written, and the log counts what is not.
            int kept = 0;
            for (int n = 0; n < kKeys; ++n) {
                const auto value = store->getString(std::to_string(n));
                if (value) {
                    ASSERT_EQ(*value, valueOf(n)) << n;
                }
                kept += value.has_value();
            }
            if (log.count("starts empty") == 0) {
                EXPECT_EQ(log.count(fmt::format("({} are kept)", kept)), 1) << log.lines().back();
                keptSome += kept > 0;
            } else {
                EXPECT_EQ(kept, 0);
            }
        } else {
            // Damage to an unused page is none; damage to the newest root costs the last write.
            for (int n = 0; n < kKeys - 1; ++n) ASSERT_EQ(store->getString(std::to_string(n)), valueOf(n));
        }
        for (int n = 0; n < kKeys; n += 7) ASSERT_TRUE(store->setInt32(std::to_string(n), n)) << log.lines().back();
        store->close();
        std::filesystem::remove(aside);
    }
    EXPECT_GT(setAside, 50);
    EXPECT_GT(keptSome, 30);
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
