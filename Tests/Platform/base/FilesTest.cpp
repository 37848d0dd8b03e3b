/*
 * Exercises saving so that a failure or a kill at any moment leaves something readable. A record
 * is kept as a file and a copy that carries a digest; reading compares the two, mends the one that
 * is damaged and logs it. Files named .saving-, a process number and a serial are saves in
 * progress, and the sweep removes those whose writer has ended. The tests bring about the bad
 * moments themselves, with damaged bytes, a file size limit, a second thread and kills at
 * successive system calls. Two path helpers are checked at the end.
 */
#include "base/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <fmt/format.h>

#include "base/Md5.h"
#include "support/Kills.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/SaveDamage.h"

namespace fs = std::filesystem;
using support::Damage;

namespace {

// Counts the direct entries of any kind, so a folder with contents is one.
int filesIn(const fs::path& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

/// A process number that nothing runs under now.
pid_t endedProcess() {
    const pid_t child = fork();
    // Leaves without running the exit handlers or flushing the buffers that the child inherited
    // from the test.
    if (child == 0) std::_Exit(0);
    // Until it is waited for, an ended child still holds its process number and would count as
    // existing.
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(SaveFile, AFailedSaveLeavesTheOldFileAndNoLitter) {
    const auto file = support::scratchFolder() / "save";
    ASSERT_TRUE(base::saveFile(file, "old"));
    // A write past the size limit raises this signal, which ends the process by default. Ignored,
    // it lets the write fail with an error that the save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit smallDisk{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &smallDisk);

    const support::LogCapture log;
    EXPECT_FALSE(base::saveFile(file, std::string(10'000, 'x')));
    EXPECT_EQ(base::readFile(file), "old");
    EXPECT_EQ(log.count(file.string()), 1);
    // The old file is the sole entry, so the partly written one is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(SaveRecord, ADamagedFileOrCopyGivesWayToTheOther) {
    const auto file = support::scratchFolder() / "record";
    const auto copy = base::keptCopyOf(file);
    for (const Damage damage : {Damage::Garble, Damage::Halve}) {
        for (const fs::path& damaged : {file, copy}) {
            SCOPED_TRACE(fmt::format("{} {}", support::nameOf(damage), damaged.filename().string()));
            ASSERT_TRUE(base::saveRecord(file, "first save"));
            // A full save renews both file and copy, so each round starts from a sound pair, and
            // the older text would show if it were read.
            ASSERT_TRUE(base::saveRecord(file, "second save"));
            support::damageFile(damaged, damage);

            const support::LogCapture log;
            EXPECT_EQ(base::readRecord(file), "second save");
            EXPECT_EQ(log.count(damaged.string()), 1);
            // Mended by the first read.
            EXPECT_EQ(base::readRecord(file), "second save");
            // Still one line after two reads: the second found nothing left to mend.
            EXPECT_EQ(log.lines().size(), 1);
            // Read directly, without the help of the copy, to show that the file itself is right
            // again.
            EXPECT_EQ(base::readFile(file), "second save");
        }
    }
    ASSERT_TRUE(base::saveRecord(file, "second save"));
    fs::remove(file);
    EXPECT_EQ(base::readRecord(file), "second save");
    EXPECT_EQ(base::readFile(file), "second save");
    fs::remove(file);
    fs::remove(copy);
    EXPECT_EQ(base::readRecord(file), std::nullopt);
}

TEST(SaveRecord, AKillBetweenTheTwoWritesLosesOnlyTheLastChange) {
    const auto file = support::scratchFolder() / "record";
    ASSERT_TRUE(base::saveRecord(file, "first save"));
    // Writes the file alone, so its copy still holds the first save. Only the copy has a digest to
    // prove itself, so a file that differs from a sound copy is taken for the damaged one.
    ASSERT_TRUE(base::saveFile(file, "second save"));
    const support::LogCapture log;
    EXPECT_EQ(base::readRecord(file), "first save");
    EXPECT_EQ(log.count(file.string()), 1);
}

TEST(SaveRecord, AFileWithoutASoundCopyIsReadAsItIs) {
    const auto file = support::scratchFolder() / "record";
    ASSERT_TRUE(base::saveFile(file, "saved before copies were kept"));
    EXPECT_EQ(base::readRecord(file), "saved before copies were kept");

    // Copies that do not vouch for themselves: a digest of other bytes, no line break, nothing.
    const std::string record = "the record";
    for (const std::string& copy :
         {base::md5Hex("other") + "\n" + record, base::md5Hex(record) + record, std::string()}) {
        // A sound copy is the digest in hexadecimal, a line break and the record. Each of these
        // breaks that form, so it must not overrule the file.
        ASSERT_TRUE(base::saveFile(file, record));
        ASSERT_TRUE(base::saveFile(base::keptCopyOf(file), copy));
        EXPECT_EQ(base::readRecord(file), record);
    }
    // The ending is added to the full name, and the file's own extension stays.
    EXPECT_EQ(base::keptCopyOf(fs::path("a/b.dat")), fs::path("a/b.dat.kept"));
}

TEST(SaveRecord, ACopyThatCannotBeWrittenIsRemovedAndTheFileStands) {
    const auto file = support::scratchFolder() / "record";
    ASSERT_TRUE(base::saveRecord(file, "first save"));
    std::signal(SIGXFSZ, SIG_IGN);
    // Room for the record but not for its copy, which is the digest's line longer.
    const rlimit smallDisk{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &smallDisk);

    const support::LogCapture log;
    // The record's 4,090 bytes fit into 4,096; with 32 digits and a line break before them, the
    // copy would need 4,123.
    EXPECT_TRUE(base::saveRecord(file, std::string(4090, 'x')));
    // Left in place, the copy of the first save would still match its own digest and overrule the
    // newer file at the next read.
    EXPECT_FALSE(fs::exists(base::keptCopyOf(file)));
    EXPECT_EQ(base::readRecord(file), std::string(4090, 'x'));
}

TEST(StraySaves, OnlyThoseOfEndedProcessesAreRemoved) {
    const fs::path folder = support::scratchFolder();
    // This process's own number, with a serial that none of its saves has reached, stands for an earlier process that
    // ran under the same number.
    const std::string ended[] = {fmt::format(".saving-{}-3", endedProcess()),
                                 fmt::format(".saving-{}-4000000000", getpid())};
    // The parent process is still running; the other names lack a process number or a serial, or
    // have another form altogether.
    const std::string kept[] = {fmt::format(".saving-{}-1", getppid()),    ".saving-x-1", ".saving--1",
                                fmt::format(".saving-{}", endedProcess()), "record",      ".saving-"};
    for (const std::string& name : kept) support::writeFile(folder / name, "");
    for (const std::string& name : ended) support::writeFile(folder / name, "");

    base::removeStraySaves(folder);
    for (const std::string& name : ended) EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_EQ(filesIn(folder), static_cast<int>(std::size(kept)));
    // A folder that does not exist is passed over without an exception.
    base::removeStraySaves(folder / "missing");
}

TEST(StraySaves, ANameOfTheirFormReachesNothingElse) {
    const fs::path root = support::scratchFolder();
    const fs::path folder = root / "saves";
    fs::create_directories(folder / fmt::format(".saving-{}-1", endedProcess()) / "inside");
    support::writeFile(root / "elsewhere", "kept");
    const fs::path link = folder / fmt::format(".saving-{}-2", endedProcess());
    fs::create_symlink(root / "elsewhere", link);

    base::removeStraySaves(folder);
    // Looks at the link and not at its target: the link goes, and the file it points to stays.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(base::readFile(root / "elsewhere"), "kept");
    EXPECT_EQ(filesIn(folder), 1) << "a folder of that name, with what it holds";
}

TEST(StraySaves, ThoseThatThisProcessIsWritingAreLeftAlone) {
    const fs::path folder = support::scratchFolder();
    const std::string bytes(128 * 1024, 'x');
    std::atomic<bool> done = false;
    std::atomic<int> failed = 0;
    std::thread saver([&] {
        // Adds 1 for each save that returns false. A sweep that took a file in mid-save would make
        // its renaming fail and show up here.
        for (int save = 0; save < 100; ++save) failed += !base::saveRecord(folder / "record", bytes);
        done = true;
    });
    int sweeps = 0;
    // Sweeps without pause until the last save has ended, so the two overlap throughout.
    for (; !done; ++sweeps) base::removeStraySaves(folder);
    saver.join();
    EXPECT_EQ(failed, 0) << "over " << sweeps << " sweeps";
    EXPECT_EQ(base::readRecord(folder / "record"), bytes);
}

TEST(StraySaves, KillsInMidSaveLeaveAReadableRecordAndNoStrayOnceReopened) {
    const fs::path folder = support::scratchFolder();
    const auto file = folder / "record";
    const std::string next(100'000, 'n');
    // Reads that fall between a save's two writes take the copy, and say so.
    const support::LogCapture quiet;
    int call = 0;
    // Kills the save one system call later in each round, until it finishes before the kill comes.
    // That ends the loop and leaves the count of killed rounds in call.
    for (;; ++call) {
        SCOPED_TRACE(fmt::format("killed at system call {}", call));
        // Each round begins from the old text, so whatever the kill leaves must read as the old or
        // the new one in full.
        ASSERT_TRUE(base::saveRecord(file, "old"));
        if (!support::killAtSystemCall(call, [&] { base::saveRecord(file, next); })) break;

        base::removeStraySaves(folder);
        EXPECT_EQ(filesIn(folder), 2) << "the record and its copy";
        const auto bytes = base::readRecord(file);
        EXPECT_TRUE(bytes == "old" || bytes == next) << bytes.value_or("nothing").substr(0, 20);
    }
    EXPECT_EQ(base::readRecord(file), next);
    // Each of the two writes opens, writes and renames at the least.
    EXPECT_GE(call, 6);
}

TEST(ContainedPath, RefusesWhatLeavesItsFolder) {
    for (const char* name : {"a", "a/b/", "a..b/..c"}) EXPECT_TRUE(base::isContainedPath(name)) << name;
    // An absolute path or a step upwards is refused, also with backslashes as separators, and even
    // where the path would end inside the folder again, as a\..\b does.
    for (const char* name : {"", "/a", "..", "a/../../b", "a\\..\\b"})
        EXPECT_FALSE(base::isContainedPath(name)) << name;
}

// A dot in a folder's name or at the start of the file's name begins no extension, while a dot at
// the very end is cut as an empty one.
TEST(WithoutExtension, CutsOnlyTheFilesOwnExtension) {
    const struct {
        const char* path;
        const char* stem;
    } cases[] = {
        {"a/b.png", "a/b"},
        {"a.b.png", "a.b"},
        {"d.v2/pic", "d.v2/pic"},
        {"./pic2", "./pic2"},
        {"d.v2/.hidden", "d.v2/.hidden"},
        {"a/b.", "a/b"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base::withoutExtension(c.path), c.stem) << c.path;
}
