#include <gmock/gmock.h>

#include <algorithm>

#include "LevelFiles.h"
#include "bubble/data/BubbleLoaderOsmian.h"
#include "bubble/data/MLevelData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/UnlimitedLevel.h"
#include "engine/core/FileUtils.h"
#include "support/Sandbox.h"
#include "support/board/TestBoard.h"
#include "support/levels/FixtureLevel.h"

using support::TestBoard;
using testing::ElementsAre;

namespace {

enum Tile { kBlue = 1, kRed, kYellow, kDrawn, kDrawnTwice, kDrawnAndYellow, kNoKind, kUnknown };

class CompiledLevels : public testing::Test {
protected:
    CompiledLevels() { engine::FileUtils::getInstance()->addSearchPath("bin"); }
};

class BubbleLoader : public CompiledLevels {
protected:
    BubbleLoader() {
        const char* files[] = {
            R"({"属性": {"颜色": "蓝"}})",
            R"({"属性": {"颜色": "红"}})",
            R"({"属性": {"颜色": "黄"}})",
            R"({"初始参数": {"rand_color": ""}})",
            R"({"初始参数": {"rand_color": "0,0"}})",
            R"({"初始参数": {"rand_color": "0,3"}})",
            "{}",
        };
        std::string table = "id,elm_tid,cfg-string\n";
        for (int tile = kBlue; tile <= kNoKind; ++tile) {
            table += fmt::format("{0},{1},{0}.json\n", tile, tile == kNoKind ? 0 : 1);
            support::writeAsset(fmt::format("{}.json", tile), files[tile - 1]);
        }
        support::writeAsset("rt_tiled_to_element_osmian.csv", table);
    }

    /// Fills the board with one row of cells, and returns their colours.
    std::vector<int> load(const level_files::Brief& brief, const std::vector<std::vector<int>>& cells) {
        level_files::writeCatalogue({{"a1", brief}}, "0,\"a,1\",\n");
        level_files::writeBoard("a1", cells);
        loader.emplace(board.get(), 0, 44);
        loader->createBubble(0, loader->getTotalBubbleForCreate() - 1);
        std::vector<int> colors;
        for (int column = 0; column < std::ssize(cells); ++column) colors.push_back(board.colorAt({column, 0}));
        return colors;
    }

    TestBoard board;
    std::optional<BubbleLoaderOsmian> loader;
};

TEST_F(BubbleLoader, DrawsInTheOrderThatReplaysNeed) {
    board.game.randoms = {
        0, 1, 3, 1, 2,  // the cells: blue, red, blue, red, yellow
        0, 0, 1,        // half of five cells is three picks: cell 0 redraws its own blue, and takes red
        5,              // cell 0 again, which has two already
        4, 0,           // cell 4 takes blue
        0,              // cell 0 picks its picture
        2, 1,           // cell 1 draws a second colour, yellow, and picks its picture
        0,              // cell 2 picks its picture
    };
    const std::vector<int> colors = load({{"随机颜色数组", "0,1,2"}, {"第二颜色数量", "50"}},
                                         {{kDrawn}, {kDrawnTwice}, {kDrawnAndYellow}, {kNoKind, kYellow}, {kRed}});
    EXPECT_THAT(colors, ElementsAre(1 | 2, 2 | 4, 1 | 4, 4, 2));
    EXPECT_EQ(board.game.randomsDrawn, 15);
    EXPECT_EQ(loader->getTotalBubbleForCreate(), 5);
}

TEST_F(BubbleLoader, ATileThatTheTableLacksStopsTheLevelWithALineNamingItsFileAndTheTable) {
    // Skipped, it would leave its bubble out of the board, or a bubble without its cover. So does a cell of tiles that
    // only lay their values over another's element, which alone make none.
    const struct {
        std::vector<int> cell;
        const char* line;
    } cases[] = {
        {{kUnknown}, "a1.lvdat2 lays tile 8 at cell 1,0, which rt_tiled_to_element_osmian.csv has no row for"},
        {{kRed, kUnknown}, "a1.lvdat2 lays tile 8 at cell 1,0, which rt_tiled_to_element_osmian.csv has no row for"},
        {{kNoKind},
         "a1.lvdat2 lays at cell 1,0 only tiles of no kind (7), which rt_tiled_to_element_osmian.csv "
         "gives no kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A level file is read once in a launch.
        support::runInChildProcess([&] {
            try {
                load({}, {{kBlue}, c.cell});
                ADD_FAILURE() << "the level was laid out";
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), c.line);
            }
        });
    }
}

TEST_F(BubbleLoader, AnEmptyPoolDrawsNothing) {
    EXPECT_THAT(load({}, {{kDrawnAndYellow}, {kBlue}}), ElementsAre(4, 1));
    EXPECT_EQ(board.game.randomsDrawn, 1);
}

TEST_F(BubbleLoader, APoolOfOneColorGivesNoSecondColor) {
    EXPECT_THAT(load({{"随机颜色数组", "1,1"}, {"第二颜色数量", "100"}}, {{kDrawn}}), ElementsAre(2));
    EXPECT_EQ(board.game.randomsDrawn, 3);
}

TEST_F(BubbleLoader, BriefListsHoldTileIdsMinusOne) {
    load({{"射击数组", "2,0,50,2147483647"}, {"充能颜色", "1,2"}}, {{1}});  // no tile has an id past the highest int
    std::vector<BsBubColor> colors{BsBubColor_Pink};
    loader->getShootColorList(colors);
    loader->getEnergyColorArray(colors);
    EXPECT_THAT(colors, ElementsAre(16, 4, 1, 0, 0, 2, 4));
}

// Each pick of a second colour draws: a share of a billion held the level's start for minutes.
TEST_F(BubbleLoader, AShareOfSecondColorsBeyondTheWholeDrawsAsTheWholeDoes) {
    const std::vector<std::vector<int>> cells(40, {kDrawn});
    const auto drawsFor = [&](const char* share) {
        level_files::writeCatalogue({{"a1", {{"随机颜色数组", "0,1,2"}, {"第二颜色数量", share}}}}, "0,\"a,1\",\n");
        level_files::writeBoard("a1", cells);
        MLevelData::getInstance()->reloadData();
        board.game.generator.seed();
        board.game.randomsDrawn = 0;
        loader.emplace(board.get(), 0, 44);
        return board.game.randomsDrawn;
    };
    const int whole = drawsFor("100");
    EXPECT_GT(whole, 80);  // a cell and a second colour for each of the 40 picks
    EXPECT_EQ(drawsFor("1000000000"), whole);
}

TEST_F(CompiledLevels, AFixtureReachesTheBoardAsItWasDrawn) {
    const int level = support::useFixtureLevel("one_shot");
    TestBoard board("", {},
                    {.staggerIndex = UnlimitedLevel::getInstance()->getStaggerIndex(support::kFixtureGroup, level)});
    BubbleLoaderOsmian loader(board.get(), level, support::kFixtureGroup);
    loader.createBubble(0, 2);
    loader.createBubble(3, 6);
    EXPECT_EQ(board.picture(), "...rrrr/....rrr");

    std::vector<BsBubColor> shots;
    loader.getShootColorList(shots);
    EXPECT_THAT(shots, ElementsAre(BsBubColor_Red, BsBubColor_Red, BsBubColor_Red));
}

// Whether an element of the board stands at this cell. Asking which bubble covers the cell is not the same: the big
// ball stands at a cell that it leaves uncovered.
bool standsAt(TestBoard& board, int grid) {
    return std::ranges::any_of(board->getBubbles(), [&](const BsBubbleObj* bubble) {
        return std::ranges::any_of(bubble->getElements(),
                                   [&](const BsElementObj* e) { return e->getGridIndex() == grid; });
    });
}

// Builds every bubble of a level on an empty board and checks that each compiled cell got one.
void expectEveryCellStands(TestBoard& board, UnlimitedLevel* levels, int group, int level) {
    BubbleLoaderOsmian loader(board.get(), level, group);
    loader.createBubble(0, loader.getTotalBubbleForCreate() - 1);
    for (const MLevelBubInfo& cell : levels->getBubbleList(group, level)) {
        EXPECT_TRUE(board->getLayout()->isGridValid(cell.gridIndex));
        EXPECT_TRUE(standsAt(board, cell.gridIndex))
            << "cell " << BsGrid::indexToGrid(cell.gridIndex).x << "," << BsGrid::indexToGrid(cell.gridIndex).y
            << " in " << board.picture();
    }
}

// The compiler has its own idea of the grid and of what holds; the board must agree with it.
TEST_F(CompiledLevels, EveryCampaignLevelStands) {
    UnlimitedLevel* levels = UnlimitedLevel::getInstance();
    ASSERT_GT(levels->getLevelCount(0), 0);
    for (int level = 0; level < levels->getLevelCount(0); ++level) {
        SCOPED_TRACE(level + 1);
        TestBoard board("", {}, {.staggerIndex = levels->getStaggerIndex(0, level)});
        expectEveryCellStands(board, levels, 0, level);
        // Bursting one of two strays far below starts a drop pass, which may take only the other.
        const int row = levels->getLevelHeight(0, level) + 2;
        board.add({0, row}, 'r');
        board.add({5, row}, 'r');
        board.explode({0, row});
        EXPECT_EQ(board.runUntilIdle().dropped, 1);
    }
}

// Each kind's fixture, the big ball's among them, puts every drawn element on the board.
TEST_F(CompiledLevels, EveryFixtureLevelStands) {
    UnlimitedLevel* levels = UnlimitedLevel::getInstance();
    support::useFixtureLevel("one_shot");
    ASSERT_GT(levels->getLevelCount(support::kFixtureGroup), 0);
    for (int level = 0; level < levels->getLevelCount(support::kFixtureGroup); ++level) {
        SCOPED_TRACE(levels->getProperty(support::kFixtureGroup, level, "source").asString());
        TestBoard board("", {}, {.staggerIndex = levels->getStaggerIndex(support::kFixtureGroup, level)});
        expectEveryCellStands(board, levels, support::kFixtureGroup, level);
    }
}

using LuckyColor = CompiledLevels;

TEST_F(LuckyColor, IsOneOfTheFirstFiveOnTheBoard) {
    const std::pair<const char*, int> cases[] = {{"ybv", BsBubColor_Yellow}, {"vo", BsBubColor_Red}};
    for (const auto& [picture, color] : cases) {
        TestBoard board(picture);
        board.game.randoms = {7};
        SuperPropsModule::getInstance()->setLuckyColorFormBoard(board.get());
        EXPECT_EQ(SuperPropsModule::getInstance()->getLuckyColor(), color) << picture;
    }
}

}  // namespace
