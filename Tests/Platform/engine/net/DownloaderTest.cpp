/*
 * Downloads from a local server into a scratch folder and checks which files appear, in which
 * order the tasks end, and that a callback may delete the downloader.
 */
#include "engine/net/Downloader.h"

#include <gmock/gmock.h>

#include "base/Files.h"
#include "engine/core/FileUtils.h"
#include "support/LoopbackServer.h"
#include "support/Sandbox.h"
#include "support/Time.h"

using namespace engine;
using testing::ElementsAre;

TEST(Downloader, OnlyWholeFilesAppear) {
    support::LoopbackServer server;
    const std::string body(200'000, 'x'), folder = support::scratchFolder() / "new/";
    server.reply("/whole", {.body = body});
    server.reply("/empty", {});
    server.reply("/cut", {.body = body, .cutAfter = 1000});

    // One task at a time makes the tasks end in the order they were asked for.
    Downloader downloader({.maxActiveTasks = 1});
    std::vector<std::string> ends;
    int64_t mostReceived = 0;
    downloader.onProgress = [&](const auto&, int64_t received, int64_t) {
        mostReceived = std::max(mostReceived, received);
    };
    downloader.onSuccess = [&](const DownloadTask& task) { ends.push_back(task.identifier); };
    downloader.onError = [&](const auto& task, int status, const auto&) {
        // The status is joined to the name: "cut200" had its header before the body broke off, and
        // "unset0" had no answer at all.
        ends.push_back(task.identifier + std::to_string(status));
    };
    for (const std::string name : {"whole", "cut", "absent", "empty"})
        downloader.download({server.url("/" + name), folder + name, name});
    downloader.download({"", folder + "unset", "unset"});

    ASSERT_TRUE(support::waitUntil([&] { return ends.size() == 5; }));
    EXPECT_THAT(ends, ElementsAre("whole", "cut200", "absent404", "empty", "unset0"));
    // An empty body still makes a file, while a failed task leaves not even a partial one.
    EXPECT_THAT(FileUtils::getInstance()->listFiles(folder), ElementsAre("empty", "whole"));
    EXPECT_EQ(base::readFile(folder + "whole"), body);
    EXPECT_EQ(mostReceived, 200'000);
}

TEST(Downloader, ACallbackMayDestroyIt) {
    auto downloader = std::make_unique<Downloader>();
    int errors = 0;
    downloader->onError = [&](auto&&...) {
        downloader.reset();
        ++errors;
    };
    downloader->download({});
    downloader->download({});
    support::runFor(0.1);
    // The second task was waiting when the first error destroyed the downloader, so its error must
    // not arrive.
    EXPECT_EQ(errors, 1);
}
