#include "Blasts.h"

using namespace support;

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
