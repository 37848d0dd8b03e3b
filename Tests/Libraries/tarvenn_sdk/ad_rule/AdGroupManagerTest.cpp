/*
 * Checks how a user group becomes an ad folder name and how that folder reaches the front of the
 * engine's search paths, using a mapping file written into the test assets. The manager is one
 * shared object that keeps what it has parsed, so the order of writes, lookups and reloads inside
 * a test matters.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "support/Sandbox.h"
#include "tarvenn_sdk/TarVennClass/ad_rule/AdGroupManager.h"

namespace {

using ad::AdGroupManager;

std::string frontSearchPath() {
    return engine::FileUtils::getInstance()->getSearchPaths().front();
}

TEST(AdGroupFolders, WithoutAFileEveryGroupUsesTheDefaultUnderTheAdResources) {
    support::useEmptyAssets();
    EXPECT_EQ(AdGroupManager::getInstance()->getAdFolderNameByUserGroup(3), "ad_group_default");
    AdGroupManager::getInstance()->addAdSearchPathByUserGroup(3);
    // The engine reads relative search paths under its resource root.
    EXPECT_EQ(frontSearchPath(), "assets/Resources/ad/ad_group_default/");
}

TEST(AdGroupFolders, GroupsFindTheirMappingOrTheDefault) {
    support::useEmptyAssets();
    support::writeAsset("ad_group_config.json", R"({"default_folder": "ad_main", "group_mappings": {
        "5": {"folder_name": "ad_five"}, "-1": {"folder_name": "ad_minus"}, "7": {"folder_name": 7},
        "8": {"folder_name": ""}, "9": {"other": "x"}}})");
    auto* groups = AdGroupManager::getInstance();
    const struct {
        int group;
        const char* folder;
    } cases[] = {
        {5, "ad_five"}, {-1, "ad_minus"}, {6, "ad_main"}, {9, "ad_main"}, {7, ""}, {8, ""},
    };
    // Groups 7 and 8 have a folder_name, so they get an empty name and not the default, although
    // theirs is a number or empty. Group 9 has an entry without that key and falls back like the
    // unmapped 6.
    for (const auto& c : cases) EXPECT_EQ(groups->getAdFolderNameByUserGroup(c.group), c.folder) << c.group;
    groups->addAdSearchPathByUserGroup(5);
    EXPECT_EQ(frontSearchPath(), "assets/ad_five/");

    support::writeAsset("ad_group_config.json", R"({"default_folder": "", "group_mappings": {}})");
    EXPECT_EQ(groups->getAdFolderNameByUserGroup(6), "ad_main");  // read once
    EXPECT_TRUE(groups->reloadConfig());
    // An empty default_folder gives the built-in name, not an empty one.
    EXPECT_EQ(groups->getAdFolderNameByUserGroup(6), "ad_group_default");
}

TEST(AdGroupFolders, AFileThatIsNotJsonIsReadAgainAtEachLookup) {
    support::useEmptyAssets();
    support::writeAsset("ad_group_config.json", "{ broken");
    auto* groups = AdGroupManager::getInstance();
    EXPECT_EQ(groups->getAdFolderNameByUserGroup(5), "ad_group_default");
    support::writeAsset("ad_group_config.json", R"({"group_mappings": {"5": {"folder_name": "ad_five"}}})");
    // No reloadConfig is needed here, because a failed parse is not kept as the result.
    EXPECT_EQ(groups->getAdFolderNameByUserGroup(5), "ad_five");
    EXPECT_EQ(groups->getAdFolderNameByUserGroup(4), "ad_group_default");
}

}  // namespace
