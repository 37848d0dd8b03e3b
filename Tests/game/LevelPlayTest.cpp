// Whole plays of the real game through bubble-drive. Each launch is a process of its own on the test's data folder.

#include <gmock/gmock.h>

#include <fstream>

#include "base/Json.h"
#include "support/Sandbox.h"

namespace {

/// Runs the script and returns what each `state` printed.
std::vector<base::Json> launch(const std::string& script, int seed = 1) {
    const auto folder = support::scratchFolder();
    const std::string output = folder / "output";
    const std::string command =
        fmt::format("'{}' --no-draw --seed {} --data '{}' --content '{}' < '{}' > '{}'", BUBBLE_DRIVE, seed,
                    (folder / "data").string(), support::contentFolder().string(),
                    support::writeFile(folder / "script", script), output);
    EXPECT_EQ(std::system(command.c_str()), 0);

    std::vector<base::Json> states;
    std::ifstream lines(output);
    for (std::string line; std::getline(lines, line);) states.push_back(base::Json::parse(line));
    return states;
}

std::string repeated(const std::string& lines, int times) {
    std::string script;
    while (times-- > 0) script += lines;
    return script;
}

TEST(LevelPlay, AWinByTouchesIsKeptAndPaysOnlyOnce) {
    const auto first = launch("level 1\nstate\nbot\nwait 10\nstate\n");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["lastLevel"].asInt(), 0);
    EXPECT_EQ(first[1]["status"].asString(), "won");
    EXPECT_EQ(first[1]["bubbles"].asInt(), 0);
    EXPECT_EQ(first[1]["gold"].asInt(), first[0]["gold"].asInt() + 50);

    const auto second = launch("level 1\nstate\nbot\nwait 10\nstate\n");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["lastLevel"].asInt(), 1);
    EXPECT_EQ(second[1]["status"].asString(), "won");
    EXPECT_EQ(second[1]["gold"].asInt(), first[1]["gold"].asInt());
}

TEST(LevelPlay, ALostLevelSavesNoProgressAndCanBeRetried) {
    const auto states = launch("level 5\nstate\n" + repeated("tap 20 830\nwait 4\n", 45) +
                               "state\npress btnClose\nwait 2\npress btnPlay\nwait 6\nstate\n");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[1]["status"].asString(), "lost");
    EXPECT_EQ(states[1]["moves"].asInt(), 0);
    EXPECT_EQ(states[2]["status"].asString(), "playing");
    EXPECT_EQ(states[2]["moves"].asInt(), states[0]["moves"].asInt());
    EXPECT_EQ(states[2]["lastLevel"].asInt(), 0);
}

TEST(LevelPlay, ALevelCanBeLeftInMidShotAndWhileBubblesFall) {
    const auto states = launch(
        "level 2\ntap 20 830\nlevel 4\nbot 3\ntap 320 500\nwait 0.3\nlevel 2\nbot\nwait 10\nstate\n"
        "level 4\ntap 20 830\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["status"].asString(), "won");
}

TEST(LevelPlay, AReplayUnderAnotherSeedEndsWithTheSameBoard) {
    const std::string bankedShotAndSwap =
        "down 300 400\nmove 100 600\nmove 40 700\nup 40 700\nwait 4\ntap 320 940\nwait 1\n";
    const std::string play = "level 5\n" + bankedShotAndSwap + "bot 2\n" +
                             repeated("tap 150 500\nwait 3\ntap 500 600\nwait 3\n", 2) + "state\n";
    const auto recorded = launch(play + "console lps\n", 1);
    const auto replayed = launch("level 2\nconsole lp 5\nwait 60\nstate\n", 2);
    const auto unrecorded = launch(play, 2);
    ASSERT_EQ(recorded.size() + replayed.size() + unrecorded.size(), 3u);
    EXPECT_EQ(replayed[0]["boardHash"], recorded[0]["boardHash"]);
    EXPECT_EQ(replayed[0]["moves"], recorded[0]["moves"]);
    EXPECT_NE(unrecorded[0]["boardHash"], recorded[0]["boardHash"])
        << "the seed must matter for this to prove anything";
}

}  // namespace
