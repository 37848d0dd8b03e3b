#include "engine_ext/assets/BigFile.h"

#include <gtest/gtest.h>

#include "OldDevice.h"
#include "base/Strings.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

using support::writeFile;

struct BigFileTest : testing::Test {
    engine::FileUtils& files = *engine::FileUtils::getInstance();
    const std::filesystem::path assets = support::useEmptyAssets();
    const std::shared_ptr<OldDevice> device = OldDevice::install();

    static std::string enciphered(std::string bytes) {
        BigFile(false).rc4_crypt(bytes);
        return bytes;
    }

    void pack() {
        writeFile(assets / "p/1", enciphered("from a"));
        writeFile(assets / "b/1", enciphered("from b"));
        writeFile(assets / "plain", "plain");
        writeFile(assets / "bin/Data/mainData", enciphered(R"({"path": {"bin/x": {"fileName": "p/1"}, "lost": {}},
                                                                "decode": {"p/1": 1, "b/1": false}})"));
    }
};

TEST_F(BigFileTest, TheCipherStreamIsPinned) {
    EXPECT_EQ(base::toHex(enciphered("Plaintext")), "af1e23299c707de8e4");
}

TEST_F(BigFileTest, MapsAndDeciphersPackagedAssetsOnly) {
    pack();
    BigFile::getInstance();
    files.addSearchPath("bin", true);
    EXPECT_EQ(files.fullPathForFilename("x"), "assets/p/1");
    EXPECT_EQ(files.getContents("x"), "from a");
    EXPECT_EQ(files.getContents("plain"), "plain");
    EXPECT_FALSE(files.isFileExist("lost"));
    support::writeAsset("x", "patched");
    EXPECT_EQ(files.getContents("x"), "patched");
}

TEST_F(BigFileTest, TheCacheKeepsFilesOfOneNameApart) {
    pack();
    BigFile cached(true);
    files.setAssetMapper(&cached);
    EXPECT_EQ(files.getContents("p/1"), "from a");
    EXPECT_EQ(files.getContents("b/1"), "from b");
    writeFile(assets / "p/1", "");
    EXPECT_EQ(files.getContents("p/1"), "from a");
    cached.clearDataCache();
    EXPECT_EQ(files.getContents("p/1"), "");
    files.setAssetMapper(nullptr);
}

TEST_F(BigFileTest, AnIndexThatCannotBeReadMapsNothing) {
    pack();
    java::Runtime::install(nullptr);
    const support::LogCapture log;
    BigFile::getInstance();
    EXPECT_EQ(log.count("mainData"), 1);
    EXPECT_FALSE(files.isFileExist("bin/x"));
    EXPECT_EQ(files.getContents("plain"), "plain");
}
