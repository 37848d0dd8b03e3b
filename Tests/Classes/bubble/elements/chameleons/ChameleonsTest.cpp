/*
 * Checks how bubbles take on new colours, either from a neighbour that bursts or by random draws
 * in a round step, comparing the resulting colour bits and the number of draws.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;

TEST(ClearBubble, TakesAllColoursOfTheFirstNeighbourToBurst) {
    TestBoard board("rXCg",
                    {{'X', {Piece(1, {{BsAttr::kColor, BsBubColor_Red | BsBubColor_Blue}})}}, {'C', {"clear_bubble"}}});
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    // By now the bubble has its colours, so a later green match must not alter them.
    board.send({3, 0}, BSE_MatchColor_Data{BsBubColor_Green, 1});
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({2, 0}), BsBubColor_Red | BsBubColor_Blue);
    EXPECT_EQ(board.at({2, 0})->getElementsValidCount(), 1);
}

TEST(ColourShifter, DrawsAsManyColoursAsItHas) {
    // Colours are bit masks. For "Syg" with own 1 | 2, index 2 of 1, 2, 4, 8 is 4, then index 2 of
    // 1, 2, 8 is 8, giving 4 | 8.
    const struct {
        int own;
        const char* board;
        int expected;
        int draws;
    } cases[] = {
        {2, "Sbg", 8, 1},          // the third of blue, red and green
        {2, "Sr", 2, 0},           // nothing else in view
        {1 | 2, "Syg", 4 | 8, 2},  // the third of four, then the third of the rest
        {1 | 2, "Sb", 1 | 2, 0},  {1 | 2 | 4, "Sg", 1 | 2 | 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        TestBoard board(c.board, {{'S', {Piece(1, {{BsAttr::kColor, c.own}}), "shifter"}}});
        board.game.randoms = {2, 2};
        board.round(53);
        board.runUntilIdle();
        EXPECT_EQ(board.colorAt({0, 0}), c.expected);
        EXPECT_EQ(board.game.randomsDrawn, c.draws);
    }
}

TEST(ColourShifter, RestsOutOfViewAndInOtherKindsRounds) {
    TestBoard board("S/b/S/g", {{'S', {"red", "shifter"}}}, {.maxVisibleRow = 3});
    // Each shifter has one reason to rest: the one in row 0 gets kind 53, which works in the test
    // above, and the one in row 2 gets 57.
    board.send({0, 0}, BSE_Round_Data{0, {53}});
    board.send({0, 2}, BSE_Round_Data{0, {57}});
    board.runUntilIdle();
    EXPECT_TRUE(board.answers(BsEventType::ModifyAttribs).empty());
}
