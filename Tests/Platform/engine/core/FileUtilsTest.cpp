/*
 * Covers how file names become paths and what is kept on disk. Lookups go through an ordered list
 * of search paths and are remembered until purged; pictures and sounds may be replaced by files of
 * another format. Other tests guard the user's files against deletion and check that settings
 * survive an abrupt exit. The file tests share one FileUtils instance, so each sets up the folders
 * and search paths it needs.
 */
#include "engine/core/FileUtils.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/core/AudioPlayer.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/UserDefault.h"
#include "support/Sandbox.h"
#include "support/Time.h"

using namespace engine;
using support::writeFile;

// The framework builds a new fixture for each test, so the assets folder is set up anew before the
// test body runs.
struct FileUtilsTest : testing::Test {
    FileUtils& files = *FileUtils::getInstance();
    const std::filesystem::path assets = support::useEmptyAssets();
};

TEST_F(FileUtilsTest, EarlierSearchPathsShadowLaterOnes) {
    writeFile(assets / "泡.txt", "root");
    // The explicit length keeps the zero byte, at which a plain literal would end. A reader that
    // stops there would give 1 byte and not 3.
    writeFile(assets / "bin/泡.txt", std::string("b\0n", 3));
    const std::string patch = writeFile(support::scratchFolder() / "泡.txt", "patch");
    files.addSearchPath("bin");
    EXPECT_EQ(files.getStringFromFile("泡.txt"), "root");

    // "bin" is already in the list, behind the root; adding it with `true` puts it in front.
    files.addSearchPath("bin", true);
    EXPECT_EQ(files.fullPathForFilename("泡.txt"), "assets/bin/泡.txt");
    EXPECT_EQ(files.getFileSize("assets/bin/泡.txt"), 3);
    EXPECT_THAT(files.listFiles("bin"), testing::ElementsAre("泡.txt"));

    files.addSearchPath(support::scratchFolder(), true);
    EXPECT_EQ(files.fullPathForFilename("泡.txt"), patch);
    files.removeFile(patch);
    // The lookup just found the patch, but with that file removed it has to fall through to the
    // next search path.
    EXPECT_EQ(files.getContents("泡.txt"), std::string("b\0n", 3));

    files.setSearchPaths({"nowhere"});
    // A relative path gains the assets prefix and a closing slash, and the assets root stays last
    // without being listed.
    EXPECT_THAT(files.getSearchPaths(), testing::ElementsAre("assets/nowhere/", "assets/"));
    // An empty name, a folder and a missing file all give no contents, which differs from an empty
    // file's contents.
    for (const char* name : {"", "bin", "absent"}) EXPECT_FALSE(files.getContents(name)) << name;
}

TEST_F(FileUtilsTest, AnswersAgainWhatItFoundUntilPurged) {
    writeFile(assets / "bin/a.txt", "");
    writeFile(assets / "b.txt", "");
    const std::string patch = writeFile(support::scratchFolder() / "patch/c.txt", "");
    files.setSearchPaths({"bin", (support::scratchFolder() / "patch").string()});
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a.txt", "assets/bin/a.txt"},
        {"b.txt", "assets/b.txt"},
        {"c.txt", patch},
        {"assets/b.txt", "assets/b.txt"},
        {"d.txt", ""},
    };
    // The second pass repeats the lookups with nothing changed on disk, the failed one for "d.txt"
    // included.
    for (const char* pass : {"found", "remembered"}) {
        for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << pass << " " << c.name;
    }

    // This file now shadows the one found before, but the remembered answer stands until the
    // purge.
    writeFile(assets / "bin/b.txt", "");
    EXPECT_EQ(files.fullPathForFilename("b.txt"), "assets/b.txt");
    files.purgeCachedEntries();
    EXPECT_EQ(files.fullPathForFilename("b.txt"), "assets/bin/b.txt");
}

TEST_F(FileUtilsTest, DeletingTheWritableFolderSparesTheUsersOwnFiles) {
    // Placed in the folder before it becomes the data folder, so it stands for a file the game did
    // not write.
    const std::string mine = writeFile(support::scratchFolder() / "mine", "");
    ASSERT_TRUE(files.setDataFolder(support::scratchFolder()));
    ASSERT_TRUE(files.writeStringToFile("x", files.getWritablePath() + "save"));
    EXPECT_TRUE(files.removeDirectory(files.getWritablePath()));
    EXPECT_FALSE(files.isFileExist(files.getWritablePath() + "save"));
    EXPECT_TRUE(files.isFileExist(mine));
    EXPECT_FALSE(files.removeDirectory("assets/"));
    // A plain file is refused as a data folder.
    EXPECT_FALSE(files.setDataFolder(mine));
}

TEST_F(FileUtilsTest, SubstitutesPicturesAndSoundsOnlyWhenSwitchedOn) {
    for (const char* name : {"a.webp", "b.webp", "b.astc", "c.png", "c.webp", "x.ogg"}) writeFile(assets / name, "");
    EXPECT_EQ(getReplacePath("a.png"), "");
    EXPECT_EQ(getFileNameToOgg("x.wav"), "x.wav");
    EngineConfig::setPictureReplaceWebp(true);
    EngineConfig::setPictureReplaceAstc(true);
    EngineConfig::setAndroidMp3ReplaceOgg(true);
    EXPECT_EQ(getReplacePath("a"), "assets/a.webp");
    // Where both exist, ASTC wins over WebP.
    EXPECT_EQ(getReplacePath("b.png"), "assets/b.astc");
    // A picture that exists under the name asked for is kept, even with a WebP beside it.
    EXPECT_EQ(getReplacePath("c.png"), "assets/c.png");
    EXPECT_EQ(getFileNameToOgg("x.wav"), "x.ogg");
    // Without an Ogg file to take its place the name comes back unchanged.
    EXPECT_EQ(getFileNameToOgg("y.mp3"), "y.mp3");

    // Only the file's own extension is replaced, never a folder's dot.
    for (const char* name : {"d.webp", "d.v2/pic.webp", "pic2.webp", "d.ogg", "d.v2/snd.ogg"})
        writeFile(assets / name, "");
    // The last dot belongs to the folder. Cutting there would find "d.webp", and below "d.ogg",
    // which were written to catch just that.
    EXPECT_EQ(getReplacePath("d.v2/pic"), "assets/d.v2/pic.webp");
    EXPECT_EQ(getReplacePath("./pic2"), "assets/./pic2.webp");
    EXPECT_EQ(getFileNameToOgg("d.v2/snd"), "d.v2/snd.ogg");

    std::vector<bool> loaded;
    for (const char* name : {"x.mp3", "y.mp3"})
        AudioPlayer::getInstance()->preload(name, [&](bool ok) { loaded.push_back(ok); });
    // The answers arrive with the next step and not inside the call. "x.mp3" succeeds because
    // "x.ogg" stands in for it.
    EXPECT_TRUE(loaded.empty());
    support::step();
    EXPECT_THAT(loaded, testing::ElementsAre(true, false));
}

TEST(UserDefault, ValuesOutliveAProcessThatEndsWithoutAFlushOrCleanUp) {
    // A third of a float is not a double; a long key exceeds what the store keeps as a key of its own.
    const std::string longKey(600, 'k');
    support::runInChildProcess([&] {
        UserDefault& settings = *UserDefault::getInstance();
        settings.setFloatForKey("f", 1.0f / 3);
        settings.setIntegerForKey("i", -7);
        settings.setBoolForKey("b", false);
        settings.setStringForKey(longKey, "长");
        settings.setStringForKey("empty", "");
        settings.setDataForKey("d", std::string("\0\1", 2));
        // Skips destructors and exit handlers, so what the parent reads must have been stored by
        // the setters themselves. The exit code carries a failed check out of the child.
        std::_Exit(testing::Test::HasFailure() ? 1 : 0);
    });
    UserDefault& settings = *UserDefault::getInstance();
    // The fallbacks differ from the stored values, so a lost value cannot pass for a kept one.
    EXPECT_EQ(settings.getFloatForKey("f", 9), 1.0f / 3);
    EXPECT_EQ(settings.getIntegerForKey("i", 9), -7);
    EXPECT_FALSE(settings.getBoolForKey("b", true));
    EXPECT_EQ(settings.getStringForKey(longKey, "fallback"), "长");
    // Shares its first 600 characters with the stored key, so a store that merely shortened long
    // keys would mix the two up.
    EXPECT_EQ(settings.getStringForKey(longKey + "x", "fallback"), "fallback");
    EXPECT_EQ(settings.getStringForKey("empty", "fallback"), "");
    EXPECT_EQ(settings.getDataForKey("d"), std::string("\0\1", 2));

    // What was never stored reads as the caller's fallback, whatever its type.
    EXPECT_EQ(settings.getIntegerForKey("never", -1), -1);
    EXPECT_EQ(settings.getFloatForKey("never", 0.5f), 0.5f);
    EXPECT_TRUE(settings.getBoolForKey("never", true));
    EXPECT_EQ(settings.getStringForKey("never", "fallback"), "fallback");
    settings.setDataForKey("d", "");
    // Empty data reads as absent, unlike the empty string above, which is a value of its own.
    EXPECT_EQ(settings.getDataForKey("d", "fallback"), "fallback");
}
