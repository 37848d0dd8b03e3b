#include "engine_ext/storage/DataSave.h"

#include <gmock/gmock.h>

#include "OldDevice.h"
#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "engine/core/TaskPool.h"
#include "engine/core/UserDefault.h"
#include "engine/core/ZipReader.h"
#include "engine_ext/storage/StorageFolders.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/Zip.h"

namespace fs = std::filesystem;
using support::runInChildProcess;
using support::writeFile;
using testing::ElementsAre;

struct DataSaveTest : testing::Test {
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const std::string origin = files.getOriginWritablePath();
    const fs::path config = support::useEmptyAssets() / "data_sync_config.json";

    DataSaveTest() {
        writeFile(config,
                  R"({"enableOldDataConvert": true, "insyncExactFiles": ["exact"], "insyncContainsFiles": ["cache"],
                              "insyncKVList": ["device"]})");
        DataSave::install();
    }
    static DataSave& registry() { return *DataSave::getInstance(); }
    static engine::UserDefault& settings() { return *engine::UserDefault::getInstance(); }
};

TEST_F(DataSaveTest, NamedSpacesAreListedOnceAndKeptApart) {
    runInChildProcess([] {
        registry().SyncSpace("a", "key")->setIntegerForKey("n", 1);
        registry().InsyncSpace("a")->setIntegerForKey("n", 2);
        registry().convertKVInt("device", 3);
    });
    EXPECT_EQ(registry().SyncSpace(), registry().SyncSpace("kelpo_data_default"));
    EXPECT_EQ(registry().SyncSpace("a", "key")->getIntegerForKey("n"), 1);
    EXPECT_EQ(registry().InsyncSpace("a")->getIntegerForKey("n"), 2);
    EXPECT_EQ(registry().InsyncSpace()->getIntegerForKey("device"), 3);
    EXPECT_THAT(registry().SyncSpace()->getVectorForKey("__kelpodata__all_space__"),
                ElementsAre("kelpo_data_default", "a"));
}

TEST_F(DataSaveTest, OldValuesOfEveryKindGoWhereTheirKeySays) {
    // Only "device" is named as staying on this device.
    registry().convertKVBool("device", true);
    EXPECT_TRUE(registry().InsyncSpace()->getBoolForKey("device"));
    registry().convertKVDouble("device", 2.25);
    EXPECT_EQ(registry().InsyncSpace()->getDoubleForKey("device"), 2.25);
    registry().convertKVFloat("f", 1.5f);
    registry().convertKVString("s", "x");
    EXPECT_EQ(registry().SyncSpace()->getFloatForKey("f"), 1.5f);
    EXPECT_EQ(registry().SyncSpace()->getStringForKey("s"), "x");
    bool found = true;
    registry().InsyncSpace()->getStringForKey("s", {}, &found);
    EXPECT_FALSE(found);
    registry().SyncSpace()->getDoubleForKey("device", 0, &found);
    EXPECT_FALSE(found);
}

TEST_F(DataSaveTest, ASpaceKeepsWideNumbersAndRestoresItsBackup) {
    DataSaveSpace& space = *registry().SyncSpace();
    constexpr int64_t kWide = int64_t{1} << 40;
    EXPECT_TRUE(space.setInt64ForKey("n", kWide));
    bool found = false;
    EXPECT_EQ(space.getInt64ForKey("n", 0, &found), kWide);
    EXPECT_TRUE(found);

    EXPECT_TRUE(space.backupMMKV());
    space.removeKey("n");
    EXPECT_EQ(space.getInt64ForKey("n", -1, &found), -1);
    EXPECT_FALSE(found);
    EXPECT_TRUE(space.restoreMMKV());
    EXPECT_EQ(space.getInt64ForKey("n", -1), kWide);
}

TEST_F(DataSaveTest, AnExportCarriesTheFoldersOfTheDefaultSpaces) {
    registry().SyncSpace()->persistFile("save", "1");
    for (const char* kind : {"sync", "local"}) {
        for (const char* part : {"mmkv", "document"}) {
            EXPECT_TRUE(fs::is_directory(Utils::getRootDir() / kind / part / "kelpo_data_default")) << kind << part;
        }
    }
    const auto [exported, archive] = registry().getSyncData();
    ASSERT_TRUE(exported);
    std::vector<std::string> names;
    const auto reader = engine::ZipReader::fromBytes(archive);
    for (const auto& entry : reader.entries()) names.push_back(entry.name);
    EXPECT_THAT(names, testing::IsSupersetOf({"mmkv/", "mmkv/kelpo_data_default/", "document/",
                                              "document/kelpo_data_default/", "document/kelpo_data_default/save"}));
    EXPECT_TRUE(std::ranges::any_of(names, [](const std::string& name) {
        return name.starts_with("mmkv/kelpo_data_default/") && !name.ends_with("/");
    }));
}

TEST_F(DataSaveTest, ASpaceHoldsDataAndDocuments) {
    DataSaveSpace& space = *registry().SyncSpace();
    bool found = true;
    EXPECT_EQ(space.getDataForKey("d", "YWJj", &found), "abc");
    EXPECT_FALSE(found);
    space.setStringForKey("d", "abc");
    EXPECT_THROW(space.getDataForKey("d"), std::runtime_error);

    std::string read, part;
    bool saved = true;
    space.persistFile("a", "0123456789", {});
    space.persistFile("no/folder", "", [&](bool ok) { saved = ok; });
    space.readFile("a", [&](std::string content) { read = content; });
    engine::TaskPool::getInstance()->finishPendingWork();
    EXPECT_FALSE(saved);
    EXPECT_EQ(read, "0123456789");
    EXPECT_EQ(files.getStringFromFile("a"), read);
    EXPECT_TRUE(space.readPartialFile("a", part, 7, 3));
    EXPECT_EQ(part, "789");
    EXPECT_FALSE(space.readPartialFile("a", part, 8, 3));
    EXPECT_TRUE(space.removeFile("a"));
    EXPECT_THAT(space.listAllFiles(), ElementsAre("no/folder"));
}

TEST_F(DataSaveTest, OldFilesMoveOnceToTheSpaceThatTheConfigurationNames) {
    for (const char* name : {"a/b.txt", "exact", "x/cache.1", "TTCache/c"}) writeFile(origin + name, name);
    writeFile(origin + "_game_data/sync/document/kelpo_data_default/a/b.txt", "replaced");
    runInChildProcess([&] { files.getWritablePath(); });
    writeFile(origin + "later", "");

    EXPECT_EQ(files.getWritablePath(), origin + "_game_data/sync/document/kelpo_data_default/");
    EXPECT_EQ(base::readFile(files.getWritablePath() + "a/b.txt"), "a/b.txt");
    EXPECT_EQ(base::readFile(files.getInsyncPath() + "exact"), "exact");
    EXPECT_EQ(base::readFile(files.getInsyncPath() + "x/cache.1"), "x/cache.1");
    EXPECT_TRUE(fs::exists(origin + "TTCache/c") && fs::exists(origin + "later") && !fs::exists(origin + "exact"));
}

TEST_F(DataSaveTest, WithoutTheConfigurationNothingMovesOrExports) {
    fs::remove(config);
    EXPECT_EQ(files.getWritablePath(), origin);
    EXPECT_EQ(files.getInsyncPath(), origin);
    EXPECT_FALSE(registry().getSyncData().first);
}

TEST_F(DataSaveTest, OldValuesMoveOnFirstReadEvenWhenTheyEqualTheProbe) {
    auto& old = OldDevice::install()->preferences;
    old = {{"zero", 0}, {"probe", -999999}, {"off", false}, {"real", 0.5f}, {"data", std::string("YWJj")},
           {"set", 1},  {"deleted", 1}};
    settings().setIntegerForKey("set", 2);
    settings().deleteValueForKey("deleted");
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(settings().getIntegerForKey("zero", 5), 0);
        EXPECT_EQ(settings().getIntegerForKey("probe"), -999999);
        EXPECT_FALSE(settings().getBoolForKey("off"));
        EXPECT_EQ(settings().getFloatForKey("real"), 0.5f);
        EXPECT_EQ(settings().getDataForKey("data"), "abc");
        EXPECT_EQ(settings().getIntegerForKey("set"), 2);
        EXPECT_EQ(settings().getIntegerForKey("deleted", read), read);
        EXPECT_TRUE(old.empty());
    }
}

TEST_F(DataSaveTest, ACommittedImportReplacesSyncedDataOnly) {
    const support::LogCapture log;
    settings().setIntegerForKey("level", 7);
    registry().SyncSpace()->persistFile("save", "seven");
    const auto [exported, archive] = registry().getSyncData();
    ASSERT_TRUE(exported);
    settings().setIntegerForKey("level", 8);
    registry().SyncSpace()->persistFile("newer", "");
    registry().InsyncSpace()->setIntegerForKey("local", 1);

    EXPECT_FALSE(registry().loadSyncData(support::zipOf({{"stale", ""}, {"../escaped", ""}})));
    ASSERT_TRUE(registry().loadSyncData(archive));
    EXPECT_EQ(settings().getIntegerForKey("level"), 8);
    ASSERT_TRUE(registry().commitSyncData());
    engine::TaskPool::getInstance()->finishPendingWork();

    EXPECT_EQ(settings().getIntegerForKey("level"), 7);
    EXPECT_THAT(registry().SyncSpace()->listAllFiles(), ElementsAre("save"));
    EXPECT_EQ(registry().InsyncSpace()->getIntegerForKey("local"), 1);
    for (const char* gone : {"sync/stale", "escaped", "droped"})
        EXPECT_FALSE(fs::exists(Utils::getRootDir() / gone)) << gone;
}

TEST_F(DataSaveTest, AFailedOrInterruptedCommitKeepsTheData) {
    runInChildProcess([] {
        DataSaveSpace* space = registry().SyncSpace();
        EXPECT_FALSE(registry().commitSyncData());
        EXPECT_TRUE(space->setIntegerForKey("level", 7));
    });
    fs::rename(Utils::getSyncDir(), Utils::getDropedDir());
    EXPECT_EQ(settings().getIntegerForKey("level"), 7);
}
