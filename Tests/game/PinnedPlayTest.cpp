// One whole play of the real game, pinned: the bot plays the first campaign levels and levels of several element kinds
// through bubble-drive on one seed, and the boards it leaves must be those that Tests/game/pinned_play.txt holds. A
// change of the rules, of a level or of the bot's aim then shows as a change of that file, which says at its head how
// to write it anew.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "base/Json.h"
#include "support/Sandbox.h"
#include "support/levels/FixtureLevel.h"

namespace {

constexpr int kSeed = 7;
constexpr int kCampaignLevels = 5;
/// A level's states: at its start, after one of the bot's shots, after two, and at its end.
constexpr size_t kStates = 4;
constexpr const char* kPinFile = "Tests/game/pinned_play.txt";
constexpr const char* kRewrite = "BUBBLE_REWRITE_PINNED_PLAY";

/// Fixture levels of element kinds from each family: bombs, covers, seekers, collectables, blockers and movers.
constexpr const char* kKinds[] = {
    "kind_00013_ring_bomb",   "kind_00022_foam",  "kind_00031_mirror", "kind_00050_butterfly",
    "kind_00056_paper_plane", "kind_10004_fruit", "kind_10019_egg",    "kind_20001_ice",
};

constexpr const char* kHead =
    "# The pinned play of Tests/game/PinnedPlayTest.cpp: the boards that the bot leaves, on one seed, in the first\n"
    "# campaign levels and in fixture levels of several element kinds. A change of the rules, of these levels or of\n"
    "# the bot shows here. When the change is meant, write this file anew and commit it with the change:\n"
    "#\n"
    "#   BUBBLE_REWRITE_PINNED_PLAY=1 ctest --test-dir build -R PinnedPlay\n"
    "#\n"
    "# A line: the level; its boardHash at the start, after one of the bot's shots, after two and at the end; how it\n"
    "# ended and the moves that were left.\n";

/// Runs one launch of the game on `data` and returns what each `state` printed.
std::vector<base::Json> launch(const std::filesystem::path& data, const std::string& script) {
    const auto folder = support::scratchFolder();
    const std::string output = folder / "output";
    const std::string command = fmt::format("'{}' --no-draw --seed {} --data '{}' --content '{}' < '{}' > '{}'",
                                            BUBBLE_DRIVE, kSeed, data.string(), support::contentFolder().string(),
                                            support::writeFile(folder / "script", script), output);
    EXPECT_EQ(std::system(command.c_str()), 0) << script;

    std::vector<base::Json> states;
    std::ifstream lines(output);
    for (std::string line; std::getline(lines, line);) states.push_back(base::Json::parse(line));
    return states;
}

/// Plays each level, counted from 1, and returns a line for each with the names given.
std::vector<std::string> play(const std::filesystem::path& data, const std::vector<int>& levels,
                              const std::vector<std::string>& names) {
    std::string script;
    for (const int level : levels)
        script += fmt::format("level {}\nstate\nbot 1\nstate\nbot 1\nstate\nbot\nstate\n", level);
    const auto states = launch(data, script);
    EXPECT_EQ(states.size(), kStates * levels.size());

    std::vector<std::string> lines;
    for (size_t i = 0; i < levels.size() && kStates * (i + 1) <= states.size(); ++i) {
        const base::Json* state = &states[kStates * i];
        EXPECT_EQ(state[0]["level"].asInt(), levels[i]) << names[i];
        std::string line = names[i];
        for (size_t s = 0; s < kStates; ++s) line += " " + state[s]["boardHash"].asString();
        lines.push_back(fmt::format("{} {} {}", line, state[kStates - 1]["status"].asString(),
                                    state[kStates - 1]["moves"].asInt()));
    }
    return lines;
}

std::vector<std::string> pinnedLines() {
    std::vector<std::string> lines;
    std::ifstream file(support::sourceFolder() / kPinFile);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && !line.starts_with('#')) lines.push_back(line);
    }
    return lines;
}

TEST(PinnedPlay, TheBotLeavesThePinnedBoards) {
    std::vector<int> levels;
    std::vector<std::string> names;
    for (int level = 1; level <= kCampaignLevels; ++level) {
        levels.push_back(level);
        names.push_back(fmt::format("campaign_{:03}", level));
    }
    std::vector<std::string> played = play(support::scratchFolder() / "campaign", levels, names);

    // The fixtures are the levels of their own group, which the game takes on at its next launch.
    const auto data = support::scratchFolder() / "fixtures";
    launch(data, fmt::format("console setug {}\n", support::kFixtureGroup));
    levels.clear();
    names.clear();
    for (const char* kind : kKinds) {
        levels.push_back(support::useFixtureLevel(kind) + 1);
        names.push_back(kind);
    }
    for (auto& line : play(data, levels, names)) played.push_back(std::move(line));

    // Only "1" rewrites, so that a stray empty or "0" setting cannot turn the check into a skip.
    if (const char* rewrite = std::getenv(kRewrite); rewrite && std::string_view(rewrite) == "1") {
        std::ofstream file(support::sourceFolder() / kPinFile);
        file << kHead;
        for (const auto& line : played) file << line << '\n';
        GTEST_SKIP() << "wrote " << kPinFile << " anew";
    }
    const auto pinned = pinnedLines();
    ASSERT_EQ(pinned.size(), played.size()) << "see the head of " << kPinFile;
    for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], pinned[i]) << "see the head of " << kPinFile;
}

}  // namespace
