/*
 * Serves an archive from a local server, lets the module download and unpack it, and checks the
 * files on disk and the verdict. The verdict is not returned but logged, so the fixture listens to
 * the log event and keeps the latest line.
 */
#include <gtest/gtest.h>

#include <set>

#include "bubble/app/HotAssetsModule.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "support/LoopbackServer.h"
#include "support/Time.h"
#include "support/Zip.h"

namespace {

class HotAssets : public testing::Test {
protected:
    // The tests read the verdict from the log, so logging has to be switched on before a deploy.
    HotAssets() { engine::UserDefault::getInstance()->setBoolForKey(CoreFunc::kLogSwitchKey, true); }

    void deploy(const support::LoopbackServer::Reply& reply, const std::string& address) {
        // The reply must be in place before startup sends its request. A failed wait ends only
        // this helper, and the test goes on to its own checks.
        server.reply("/assets.zip", reply);
        HotAssetsModule::getInstance()->startup(address);
        ASSERT_TRUE(support::waitUntil([] { return !HotAssetsModule::getInstance()->isBusy(); }));
    }

    static std::set<std::string> deployedFiles() {
        std::set<std::string> names;
        // The iterator throws if the folder is missing, so an empty result means that the folder
        // exists and holds nothing.
        for (const auto& entry : std::filesystem::directory_iterator(HotAssetsModule::getInstance()->getHotAssetDir()))
            names.insert(entry.path().filename());
        return names;
    }

    support::LoopbackServer server;
    std::string lastLine;
    // Declared after lastLine and therefore destroyed before it, since its callback writes to that
    // string.
    engine::ScopedListener listener{CoreFunc::kLogEvent, [this](engine::CustomEvent& event) {
                                        lastLine = static_cast<const std::vector<std::string>*>(event.userData)->at(0);
                                    }};
};

TEST_F(HotAssets, UnpacksFlatIntoItsOwnFolderAndRemembersTheAddress) {
    // Four entries leave two files: the folder entry makes none, the hidden file is skipped, and
    // the others lose their path, so ../../b.csv lands as b.csv inside the folder.
    deploy({.body = support::zipOf({{"ui/", ""}, {"ui/a.png", "a"}, {"../../b.csv", "b"}, {"ui/.hidden", "c"}})},
           server.url("/assets.zip"));
    EXPECT_EQ(deployedFiles(), (std::set<std::string>{"a.png", "b.csv"}));
    EXPECT_EQ(lastLine, "部署成功，重启app");

    deploy({.body = support::zipOf({{"c.png", "c"}})}, "");
    EXPECT_TRUE(deployedFiles().contains("c.png"));
}

TEST_F(HotAssets, ADeployThatWritesNothingIsAFailure) {
    using Reply = support::LoopbackServer::Reply;
    for (const auto& [reply, verdict] : {std::pair{Reply{.body = support::zipOf({{"ui/", ""}})}, "部署失败"},
                                         {Reply{.body = "no archive"}, "部署失败"},
                                         {Reply{.status = 404}, "zip下载失败"}}) {
        deploy(reply, server.url("/assets.zip"));
        EXPECT_TRUE(lastLine.starts_with(verdict)) << lastLine;
        EXPECT_TRUE(deployedFiles().empty());
    }
}

}  // namespace
