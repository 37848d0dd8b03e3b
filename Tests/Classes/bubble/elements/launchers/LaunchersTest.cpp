#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(Catapult, WokenByAMatchThrowsTwoBubblesUnderTheLowestOnesAtTheNextRound) {
    TestBoard board("rCbgy", {{'C', {"catapult_red"}}});
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..bgy");
    // Each climb from two rows below goes up left to (c - 1, 1), then up right to (c, 0): the gaps are (1, 1), (2, 1)
    // and (3, 1). The first is dropped; the colours are the first and last of b, y and g.
    board.game.randoms = {0, 0, 2};
    EXPECT_EQ(board.round(10033), 1);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..bgy/..bg");
    EXPECT_EQ(board.answers(Timer, 10033).size(), 1u);
    EXPECT_TRUE(board.answers(Timer, 10033).at(0).answer.destroy);
}

TEST(Catapult, WithNoGapStillEnds) {
    TestBoard board("rC", {{'C', {"catapult_red"}}});
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    board.round(10033);
    board.runUntilIdle();
    EXPECT_EQ(board.answers(Timer, 10033).size(), 1u);
    EXPECT_TRUE(board->getBubbles().empty());
}

TEST(Fountain, ThrowsIntoTheNearestEmptyCellEveryRound) {
    TestBoard board("bFb", {{'F', {"fountain"}}});
    board.game.randoms = {0, 0};
    board.round(10036);
    board.runUntilIdle();
    // Right and then lower right come first around it.
    EXPECT_EQ(board.picture(), "bFb/.b");
    board.round(10036);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "bFb/bb");
    EXPECT_EQ(board.game.randomsDrawn, 2);
}

// Its colours come from the lowest row up to that row plus the visible rows, both included: here the top row's red
// counts, though the top row itself is beyond the two visible rows.
TEST(Fountain, TakesItsColoursFromOneRowMoreThanAreVisible) {
    TestBoard board("r/b/bF", {{'F', {"fountain"}}}, {.maxVisibleRow = 2});
    board.game.randoms = {1};  // the second of blue and red
    board.round(10036);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "r/b/bFr");
    EXPECT_EQ(board.game.randomsDrawn, 1);
}

TEST(Fountain, DrawsItsColourEvenWhenItCannotThrow) {
    TestBoard board("F", {{'F', {"fountain"}}});
    board.round(10036);
    board.runUntilIdle();
    EXPECT_EQ(board.game.randomsDrawn, 0);  // nothing in view has a colour
    TestBoard hidden("bF", {{'F', {"fountain"}}});
    hidden.send({1, 0}, BSE_Round_Data{0, {55}});
    hidden.runUntilIdle();
    EXPECT_EQ(hidden.game.randomsDrawn, 1);
    EXPECT_EQ(hidden.picture(), "bF");
}
