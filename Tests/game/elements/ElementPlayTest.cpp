/*
 * Has the bot play each fixture level whose file name starts with kind_, as a test of its own, and
 * expects a changed board and no missing asset.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "engine/core/MissingAssets.h"
#include "support/Sandbox.h"
#include "support/game/Game.h"
#include "support/levels/FixtureLevel.h"

namespace {

/// Every fixture level that shows off an element kind.
std::set<std::string> kindFixtures() {
    // The set sorts the names, as a directory is listed in no particular order.
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(support::sourceFolder() / "Content/levels/fixtures")) {
        if (const std::string name = file.path().stem(); name.starts_with("kind_")) names.insert(name);
    }
    return names;
}

class ElementPlay : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ElementPlay, TheBotPlaysItThroughAndNothingIsMissing) {
    support::Game game;
    game.finishLoading();
    // openLevel takes a number one above the returned one: 0 would open level 1.
    game.openLevel(support::useFixtureLevel(GetParam()) + 1);
    const std::string before = game.state()["boardHash"].asString();
    game.run("bot\n wait 3");
    EXPECT_NE(game.state()["boardHash"].asString(), before);
    EXPECT_THAT(engine::MissingAssets::list(), testing::IsEmpty());
}

// The folder is read while tests are registered, before any body runs. The file stem becomes the
// test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ElementPlay, testing::ValuesIn(kindFixtures()),
                         [](const auto& info) { return info.param; });
