/*
 * Checks the helpers a texture merge uses for characters, atlas descriptions and maps of picture
 * names. Text is reduced to a set of code points and tested for cover, a plist leads to its
 * texture and its frame names, and name maps are joined, flattened and passed through JSON. The
 * atlas test works on files it writes into an emptied asset folder.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "support/Sandbox.h"
#include "texmerge/MergeUtils.h"

namespace {

TEST(MergeUtils, CharacterSets) {
    const mtp::CharSet abc{'a', 'b', 'c'};
    // The literal with \xff is split in two because a hex escape takes every hex digit that
    // follows, and b is one.
    const struct {
        const char* text;
        mtp::CharSet chars;
        bool inside;
    } cases[] = {
        {"", {}, true},  // nothing to cover
        {"a", {}, false},
        {"cab", abc, true},
        {"abd", abc, false},
        {"a\xff"
         "b",
         abc, true},  // ill-formed: only its ASCII counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mtp::isInCharSet(c.text, c.chars), c.inside);
    }
    mtp::CharSet chars;
    mtp::stringInsertToUtf32CodePoint("x\xe4\xb8\xad", chars);  // x and U+4E2D
    EXPECT_EQ(chars, (mtp::CharSet{'x', 0x4E2D}));
    EXPECT_EQ(mtp::codePointSetToUtf8String(chars), "x\xe4\xb8\xad");
    EXPECT_TRUE(mtp::isInCharSet("\xe4\xb8\xad", "ax\xe4\xb8\xad"));
}

TEST(MergeUtils, FindsTheTextureOfASourceAtlas) {
    support::useEmptyAssets();
    support::writeAsset("ui/atlas.plist", "<plist><dict/></plist>");
    support::writeAsset("ui/atlas.png", "png");
    support::writeAsset("ui/atlas.webp", "webp");
    // Without metadata the texture is sought beside the plist, and webp wins over png.
    const std::string webp = engine::FileUtils::getInstance()->fullPathForFilename("ui/atlas.webp");
    EXPECT_EQ(mtp::getExistTextureFullPathOfPlistName("ui/atlas.plist"), webp);

    support::writeAsset("ui/named.plist", R"(<plist version="1.0"><dict>
        <key>frames</key><dict><key>a.png</key><dict/><key>b.png</key><dict/></dict>
        <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>)");
    // The name in the metadata is joined to the plist's folder. No sheet.png is written here, so
    // the result does not depend on that file.
    EXPECT_EQ(mtp::getExistTextureFullPathOfPlistName("ui/named.plist"), "ui/sheet.png");
    EXPECT_EQ(mtp::getSpriteFramesNamesFromPlistFile("ui/named.plist"), (mtp::NameSet{"a.png", "b.png"}));
    EXPECT_EQ(mtp::getExistTextureFullPathOfPlistName("ui/none.plist"), "");
    EXPECT_TRUE(mtp::getSpriteFramesNamesFromPlistFile("ui/none.plist").empty());
}

TEST(MergeUtils, NameMapsAndTheirJson) {
    mtp::NameMap a{{"p1", {"x"}}};
    mtp::merge2MapFromMap(a, {{"p1", {"y"}}, {"p2", {"z"}}});
    EXPECT_EQ(a, (mtp::NameMap{{"p1", {"x", "y"}}, {"p2", {"z"}}}));
    mtp::NameMap2 byTexture{{"t1", {{"p1", {"x"}}}}};
    mtp::merge2MapFromMap_2(byTexture, {{"t1", {{"p1", {"y"}}, {"p2", {"z"}}}}, {"t2", {{"p3", {"w"}}}}});
    EXPECT_EQ(byTexture, (mtp::NameMap2{{"t1", {{"p1", {"x", "y"}}, {"p2", {"z"}}}}, {"t2", {{"p3", {"w"}}}}}));
    // The texture level is dropped, and frames of the same plist are united.
    EXPECT_EQ(mtp::getPlistFrames({{"t1", {{"p1", {"x"}}}}, {"t2", {{"p1", {"w"}}}}}),
              (mtp::NameMap{{"p1", {"w", "x"}}}));

    mtp::NameMap back{{"keep", {"k"}}};
    // 3 is no string and reads as an empty name; the value of "n" is no list, so it gets no entry.
    mtp::readJson2Map(base::Json::parse(R"({"p1": ["x", 3], "n": 5})"), back);
    EXPECT_EQ(back, (mtp::NameMap{{"keep", {"k"}}, {"p1", {"", "x"}}}));
    EXPECT_EQ(mtp::serializeMap2Json(a).dump(), R"({"p1":["x","y"],"p2":["z"]})");

    const std::string bytes("\0\xff\x10", 3);
    EXPECT_EQ(mtp::Base64String2ProtobufString(mtp::ProtobufString2Base64String(bytes)), bytes);
    EXPECT_EQ(mtp::Base64String2ProtobufString(""), "");
}

}  // namespace
