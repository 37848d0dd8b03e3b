// Whole plays of the real game through bubble-drive. Each launch is a process of its own on the test's data folder.

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "base/Json.h"
#include "support/Sandbox.h"

namespace {

/// Runs the script and returns what each `state` printed. `flags` go to bubble-drive as they stand.
std::vector<base::Json> launch(const std::string& script, int seed = 1, const std::string& flags = "") {
    // The scripts of one test share this folder, so a later launch goes on from the progress that
    // an earlier one saved under data. The script and output files are written anew each time, so
    // only the newest launch's output can be read.
    const auto folder = support::scratchFolder();
    const std::string output = folder / "output";
    const std::string command =
        fmt::format("'{}' --no-draw --seed {} {} --data '{}' --content '{}' < '{}' > '{}'", BUBBLE_DRIVE, seed, flags,
                    (folder / "data").string(), support::contentFolder().string(),
                    support::writeFile(folder / "script", script), output);
    // A failed exit is reported without stopping the test, which is why callers check the number
    // of states before they index them.
    EXPECT_EQ(std::system(command.c_str()), 0);

    std::vector<base::Json> states;
    std::ifstream lines(output);
    // The tool's standard output must hold one JSON value per line, since each line is parsed as
    // it stands.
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

    // The same script on the same data: if the first launch went from 100 gold to 150, this one
    // must end at 150 too, not 200.
    const auto second = launch("level 1\nstate\nbot\nwait 10\nstate\n");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]["lastLevel"].asInt(), 1);
    EXPECT_EQ(second[1]["status"].asString(), "won");
    EXPECT_EQ(second[1]["gold"].asInt(), first[1]["gold"].asInt());
}

TEST(LevelPlay, EachLaunchWinsItsLevelAtTheEndOf32BitsOfSeconds) {
    // 8 s before and 2 s after 2038-01-19 03:14:08 UTC, in 2040, and in 2106 past unsigned 32 bits too: one launch
    // each, on one install, which plays the next level.
    const int64_t instants[] = {2'147'483'640, 2'147'483'650, 2'222'164'800, 4'296'888'000};
    // Level n takes instant n - 1, so the upper bound has to match the length of the array.
    for (int level = 1; level <= 4; ++level) {
        const int64_t instant = instants[level - 1];
        SCOPED_TRACE(instant);
        const auto states =
            launch(fmt::format("level {}\nbot\nwait 10\nstate\n", level), 1, fmt::format("--clock {}", instant));
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["status"].asString(), "won");
        EXPECT_EQ(states[0]["lastLevel"].asInt(), level);
    }
}

TEST(LevelPlay, ALostLevelSavesNoProgressAndCanBeRetried) {
    // The 45 shots at one spot must outlast the level's moves, or the second state would still
    // read as playing. The two presses then turn down the offer of more moves and retry from the
    // panel that follows.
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
    // A level command straight after a tap leaves while the shot is in flight. The script also
    // ends on such a tap, so launch's exit check covers quitting in mid-shot.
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
    // The replay gets nothing from the first launch but what that left on disk, so it must run
    // second. It starts from another level and seed, so that an equal board can come only from the
    // recording.
    const auto recorded = launch(play + "console lps\n", 1);
    const auto replayed = launch("level 2\nconsole lp 5\nwait 60\nstate\n", 2);
    const auto unrecorded = launch(play, 2);
    ASSERT_EQ(recorded.size() + replayed.size() + unrecorded.size(), 3u);
    EXPECT_EQ(replayed[0]["boardHash"], recorded[0]["boardHash"]);
    EXPECT_EQ(replayed[0]["moves"], recorded[0]["moves"]);
    EXPECT_NE(unrecorded[0]["boardHash"], recorded[0]["boardHash"])
        << "the seed must matter for this to prove anything";
}

struct CampaignPlay {
    int level;
    int seed;
};

/// Each campaign level with a seed on which the bot wins it, as Tools/campaign.py --seeds-file writes them.
std::vector<CampaignPlay> campaignPlays() {
    std::vector<CampaignPlay> plays;
    std::ifstream lines(support::sourceFolder() / "Tests/game/campaign_seeds.txt");
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream words(line);
        CampaignPlay play{};
        // A line "12 7" gives level 12 with seed 7; a line without two numbers is dropped, and the
        // count check in the last test then falls short.
        if (words >> play.level >> play.seed) plays.push_back(play);
    }
    return plays;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CampaignPlay.
void PrintTo(const CampaignPlay& play, std::ostream* out) {
    *out << "level " << play.level << ", seed " << play.seed;
}

class Campaign : public testing::TestWithParam<CampaignPlay> {};

TEST_P(Campaign, TheBotWinsTheLevelWithNoExtraMovesAndNothingIsMissing) {
    // The binding goes by the order of the fields, so swapping them in the struct would still
    // compile and exchange level and seed.
    const auto [level, seed] = GetParam();
    const auto states = launch(fmt::format("level {}\nbot\nstate\n", level), seed);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["level"].asInt(), level);
    EXPECT_EQ(states[0]["status"].asString(), "won");
    EXPECT_TRUE(states[0]["missing"].asArray().empty()) << states[0]["missing"].dump();
}

// The names must be unique within the suite, so the seeds file may list each level only once.
INSTANTIATE_TEST_SUITE_P(Levels, Campaign, testing::ValuesIn(campaignPlays()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(Campaign, EveryLevelHasAWinningSeedAndTheNumbersPastTheLastOnePlay) {
    // The highest number that starts a file name; std::atoi gives 0 for a name without leading
    // digits, which leaves the maximum as it is.
    int last = 0;
    for (const auto& file : std::filesystem::directory_iterator(support::sourceFolder() / "Content/levels/campaign"))
        last = std::max(last, std::atoi(file.path().filename().c_str()));
    const auto plays = campaignPlays();
    ASSERT_EQ(static_cast<int>(plays.size()), last)
        << "run Tools/campaign.py --seeds-file Tests/game/campaign_seeds.txt";

    // With 100 campaign levels this plays 101 and 137, and each must report the number asked for.
    const auto states = launch(fmt::format("level {0}\nstate\nbot 3\nstate\nlevel {1}\nstate\n", last + 1, last + 37));
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["level"].asInt(), last + 1);
    EXPECT_EQ(states[0]["status"].asString(), "playing");
    EXPECT_GT(states[0]["bubbles"].asInt(), 0);
    EXPECT_NE(states[1]["boardHash"], states[0]["boardHash"]);
    EXPECT_LT(states[1]["moves"].asInt(), states[0]["moves"].asInt());
    EXPECT_EQ(states[2]["level"].asInt(), last + 37);
    EXPECT_GT(states[2]["bubbles"].asInt(), 0);
}

}  // namespace
