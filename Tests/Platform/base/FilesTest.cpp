#include "base/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "support/LogCapture.h"
#include "support/Sandbox.h"

TEST(SaveFile, AFailedSaveLeavesTheOldFileAndNoLitter) {
    const auto file = support::scratchFolder() / "save";
    ASSERT_TRUE(base::saveFile(file, "old"));
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit smallDisk{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &smallDisk);

    const support::LogCapture log;
    EXPECT_FALSE(base::saveFile(file, std::string(10'000, 'x')));
    EXPECT_EQ(base::readFile(file), "old");
    EXPECT_EQ(log.count(file.string()), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(ContainedPath, RefusesWhatLeavesItsFolder) {
    for (const char* name : {"a", "a/b/", "a..b/..c"}) EXPECT_TRUE(base::isContainedPath(name)) << name;
    for (const char* name : {"", "/a", "..", "a/../../b", "a\\..\\b"})
        EXPECT_FALSE(base::isContainedPath(name)) << name;
}
