// The key-value stores that the game writes, each damaged in one record's value and then in one page, after a launch
// that played a level: the store that opens next keeps every other record.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>

#include "engine/core/FileUtils.h"
#include "kvstore/Store.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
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
                // More than a page, so that there is something to keep, and after the game's records, which then lie in
                // pages that the file's two trees share.
                const auto filler = kvstore::Store::open(idOf(file), folder);
                for (int n = 0; n < 300; ++n) filler->setString(fmt::format("~filler {:03}", n), std::string(40, 'f'));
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

}  // namespace
