#include <glm/geometric.hpp>

#include <limits>

#include "Blasts.h"
#include "bubble/elements/seekers/BsElm10017.h"

using namespace support;
using enum BsEventType;

TEST(RingBomb, TakesTheShotAndSetsOffTheNextGenerationSooner) {
    TestBoard board("bBBgy", {{'B', {"ring_bomb"}}});
    board.shoot({0, 1}, 'r');
    EXPECT_EQ(runBlasts(board), (Blasts{{{0, 1}, 0}, {{0, 0}, 85}, {{2, 0}, 85}, {{3, 0}, 168}}));
    EXPECT_EQ(board.picture(), "....y");
}

TEST(RingBomb, ItsFuseHasAFloor) {
    TestBoard board("Bg", {{'B', {"ring_bomb"}}});
    board.send({0, 0}, BSE_Explode_Data{{{"round", 40}}});
    EXPECT_EQ(runBlasts(board).at({1, 0}), 30);
    EXPECT_EQ(board.answers(BsEventType::Explode, 1)[0].data.at("round"), 41);
}

TEST(RowBomb, SweepsTenCellsAcrossGapsAfterItsWindUp) {
    TestBoard board("Rb.g......y/.........p", {{'R', {Piece("row_bomb", {}, {{"爆炸前摇时长", 0.5}})}}});
    board.explode({0, 0});
    EXPECT_EQ(runBlasts(board), (Blasts{{{0, 0}, 0}, {{1, 0}, 565}, {{3, 0}, 695}, {{10, 0}, 1150}}));
    EXPECT_EQ(board.picture(), "");
}

TEST(BurstBomb, ReachesThreeCellsAlongItsLinesOnly) {
    TestBoard board("bgrpSbb/....yb", {{'S', {"burst_bomb"}}});
    board.explode({4, 0});
    EXPECT_EQ(
        runBlasts(board),
        (Blasts{
            {{4, 0}, 0}, {{3, 0}, 198}, {{4, 1}, 198}, {{5, 0}, 198}, {{6, 0}, 263}, {{2, 0}, 263}, {{1, 0}, 328}}));
    EXPECT_EQ(board.picture(), "b");
}

TEST(ClusterBomb, ReleasesThreeButterfliesAndTakesTheShot) {
    TestBoard board("C.bgyp", {{'C', {"cluster_bomb"}}});
    board.shoot({0, 1}, 'r');
    board.game.randoms = {0, 0, 1, 0, 3, 0};  // a target and a radius for each
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "....y");
    EXPECT_EQ(board.game.calls["func_butterfly_invoke"].size(), 3u);
    EXPECT_EQ(board.answers(BsEventType::Explode, 1).size(), 1u);
}

TEST(ChainLightning, PrefersUpThenSidewaysAndDrawsOnATie) {
    const struct {
        int random;
        Blasts expected;
    } cases[] = {
        {0, {{{4, 1}, 0}, {{4, 0}, 100}, {{3, 0}, 200}, {{2, 0}, 300}, {{1, 0}, 400}}},
        {1, {{{4, 1}, 0}, {{5, 0}, 100}, {{4, 0}, 200}, {{3, 0}, 300}, {{2, 0}, 400}}},
    };
    for (const auto& c : cases) {
        TestBoard board("ocbgrp/....L", {{'L', {"chain_lightning"}}});
        board.game.randoms = {c.random, c.random};
        board.explode({4, 1});
        EXPECT_EQ(runBlasts(board), c.expected);
    }
}

TEST(ChainLightning, HandsItsRemainingJumpsToTheNext) {
    TestBoard board("LbLgrpyvocb", {{'L', {"chain_lightning"}}});
    board.explode({0, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), ".........cb");
}

TEST(RingBombs, ExplodeTheirOwnRingOnlyATenthLater) {
    const struct {
        const char* tile;
        size_t ring;
        bool spares_neighbours;
    } cases[] = {{"halo_bomb", 12, true}, {"fuse_bomb", 6, false}};
    const Cell neighbours[] = {{4, 2}, {6, 2}, {4, 1}, {5, 1}, {4, 3}, {5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        TestBoard board("ggggggggggg/gggggggggg/gggggHggggg/gggggggggg/ggggggggggg", {{'H', {c.tile}}});
        board.explode({5, 2});
        const Blasts blasts = runBlasts(board);
        EXPECT_EQ(blasts.size(), c.ring + 1);
        for (const auto& [cell, ms] : blasts) EXPECT_EQ(ms, (cell == Cell{5, 2} ? 0 : 100)) << cell;
        for (const Cell& cell : neighbours) EXPECT_EQ(blasts.contains(cell), !c.spares_neighbours) << cell;
    }
}

TEST(RingBombs, BurstTheShotFirst) {
    TestBoard board("gHg", {{'H', {"fuse_bomb"}}});
    board.shoot({1, 1}, 'r');
    EXPECT_EQ(runBlasts(board), (Blasts{{{1, 1}, 0}, {{0, 0}, 100}, {{2, 0}, 100}}));
    EXPECT_EQ(board.picture(), "");
}

TEST(PaintBomb, PaintsItsRingAndPassesOnOnlyAColourItWasGiven) {
    // A given colour reaches the second bomb; a drawn one does not, so the second draws again: green of red, yellow and
    // green for the first, red of red and green for the second.
    const struct {
        BsValueMap blast;
        std::deque<int> randoms;
        const char* after;
        int drawn;
    } cases[] = {
        {{{"爆炸颜色", 8}}, {}, "ggggr/g", 0},
        {{}, {2, 0}, "grrrr/g", 2},
        {{{"爆炸颜色", 0}}, {2, 0}, "grrrr/g", 2},
        // Only an int is a colour: a text or a float that would read as green is none, and the bomb draws.
        {{{"爆炸颜色", "8"}}, {2, 0}, "grrrr/g", 2},
        {{{"爆炸颜色", 8.0}}, {2, 0}, "grrrr/g", 2},
        // Nor is an int that is no single colour of the eight: it painted the ring with bubbles of none.
        {{{"爆炸颜色", 3}}, {2, 0}, "grrrr/g", 2},
        {{{"爆炸颜色", 1 << 20}}, {2, 0}, "grrrr/g", 2},
        {{{"爆炸颜色", std::numeric_limits<int>::max()}}, {2, 0}, "grrrr/g", 2},
        {{{"爆炸颜色", -8}}, {2, 0}, "grrrr/g", 2},
    };
    for (const auto& c : cases) {
        TestBoard board("yPPgr/y", {{'P', {"paint_bomb"}}});
        board.game.randoms = c.randoms;
        board.send({1, 0}, BSE_Explode_Data{c.blast});
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), c.after);
        EXPECT_EQ(board.game.randomsDrawn, c.drawn);
        for (const BsBubbleObj* bubble : board->getBubbles())
            EXPECT_EQ(board->findBubblesCount(bubble->randomBubbleGrid()), 1);
    }
}

TEST(PaintBomb, TakesTheShotsColourAndStaysWithNoneInView) {
    TestBoard shot("P", {{'P', {"paint_bomb"}}});
    shot.shoot({0, 1}, 'r');
    shot.runUntilIdle();
    EXPECT_EQ(shot.picture(), "r/r");
    EXPECT_EQ(shot.answers(Explode, 1).at(0).cell, (Cell{0, 1}));

    TestBoard bare("P", {{'P', {"paint_bomb"}}});
    bare.explode({0, 0});
    bare.runUntilIdle();
    EXPECT_EQ(bare.picture(), "P");
}

TEST(StarBomb, StrikesUpToThreeOtherBubblesAfterTheStarsFlight) {
    TestBoard board("Sbg/yr", {{'S', {"star_bomb"}}});
    board.game.randoms = {1, 1, 1};  // g of b g y r, then y of b y r, then r of b r
    board.explode({0, 0});
    EXPECT_EQ(runBlasts(board), (Blasts{{{0, 0}, 0}, {{2, 0}, 1600}, {{1, 1}, 1600}, {{0, 1}, 1600}}));
    EXPECT_EQ(board.picture(), ".b");
    const BsEventReturn answer = board.answers(Explode, 10016).at(0).answer;
    EXPECT_EQ(answer.customAnimation.params.at("stars").asValueArray().size(), 3u);

    TestBoard alone("S", {{'S', {"star_bomb"}}});
    alone.explode({0, 0});
    alone.runUntilIdle();
    EXPECT_EQ(alone.picture(), "S");
}

TEST(AirStrike, WaitsForQuietThenBombsEveryBubbleOfTheShotsColour) {
    TestBoard board("Abyg", {{'A', {"air_strike"}}});
    board.game.randoms = {5};
    board.shoot({0, 1}, 'y');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), ".b.g");
    // Two cells of 60 at 300 a second, after five steps of 0.04 taken in double precision, which differs from
    // single precision by one step of the last bit here.
    const float strike = board.answers(Custom, 10017).at(0).time;
    const BsBoardLayout& layout = *board->getLayout();
    const float flight = glm::distance(layout.gridToBoard(BsGrid::indexToGrid(board.index({0, 0}))),
                                       layout.gridToBoard(BsGrid::indexToGrid(board.index({2, 0})))) /
                         BsElm10017::kBombSpeed;
    EXPECT_NEAR(flight, 0.4, 1e-4);
    EXPECT_EQ(board.answers(Explode, 1).back().time, flight + (strike + static_cast<float>(5 * 0.04)));

    TestBoard blown("Abyg", {{'A', {"air_strike"}}});
    blown.game.randoms = {2, 0};  // green, of blue, yellow and green
    blown.explode({0, 0});
    blown.explode({0, 0});
    blown.runUntilIdle();
    EXPECT_EQ(blown.picture(), ".by");
}

TEST(PaintBomb, RepaintsACellThatTheOtherBombHasJustPainted) {
    // The cell below both bombs gets a green bubble from the first; the old yellow one, moved in place, is found first
    // there until it dies. The second bomb must replace the green bubble and not the dying one again.
    TestBoard board("yPPgr/.y", {{'P', {"paint_bomb"}}});
    const Cell shared{1, 1};
    board.send({1, 0}, BSE_Explode_Data{{{"爆炸颜色", 8}}});
    board.send(shared, BSE_SetGrid_Data{board.index(shared)});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "ggggr/.g");
    for (const BsBubbleObj* bubble : board->getBubbles())
        EXPECT_EQ(board->findBubblesCount(bubble->randomBubbleGrid()), 1);
}
