/*
 * Sets off elements that recolour other bubbles and compares the colours, and for the bomb and the
 * arrow also the times at which the dye arrives. Blasts, shots and rounds go in, the board runs
 * until idle, and the result is read from the picture or from the recorded answers.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(DyeBomb, SweepsTwoRingsAndSetsOffOtherBombs) {
    TestBoard board("bbbbbbbb/bbbbbbbb/bbbRbGbb", {{'R', {"dye_bomb_red"}}, {'G', {"dye_bomb_green"}}});
    board.explode({3, 2});
    board.runUntilIdle();

    // Both bombs dye {4, 2}: the forward search finds red's earlier answer, while the picture
    // shows green, which came later.
    const auto dyed = board.answers(ModifyAttribs);
    const auto right = *std::ranges::find(dyed, Cell{4, 2}, &TestBoard::Answer::cell);
    EXPECT_NEAR(right.time, 0.5333, 1e-3);
    EXPECT_EQ(right.answer.actionAnimation.params.at("rotate"), 180);
    // The outer ring's first cell is the last that red reaches, after green has been there.
    const auto late = std::ranges::find(dyed.rbegin(), dyed.rend(), Cell{4, 1}, &TestBoard::Answer::cell);
    EXPECT_NEAR(late->time, 0.5333 + 0.7, 1e-3);
    EXPECT_NEAR(board.answers(Explode, 32).at(1).time, 0.2333, 1e-3);
    EXPECT_EQ(board.picture(), "bbrrgggb/brrgrggb/brr.g.gg");
}

TEST(DyeArrow, PaintsAlongItsDirectionOrAwayFromTheShot) {
    const Legend legend{{'A', {"dye_arrow_red_r"}},
                        {'F', {"foam"}},
                        {'D', {"dye_bomb_green"}},
                        {'X', {{"dye_arrow_red_r", {{"方向", "up"}}}}}};
    // The red passes the gap and the foam and dyes {3, 0} and {5, 0}; the bubble behind the arrow
    // stays blue.
    TestBoard blown("bA.bFb", legend);
    blown.explode({1, 0});
    blown.runUntilIdle();
    EXPECT_EQ(blown.picture(), "b..rFr");
    EXPECT_NEAR(blown.answers(ModifyAttribs).at(0).time, 0.05 + 0.4333, 1e-3);

    // Hit from the right, the same tile paints to the left instead, so {7, 0} stays blue. The
    // green bomb at the far end goes off, but its two rings end before {3, 0}.
    TestBoard hit("D..bbA.b", legend);
    hit.shoot({6, 0}, 'y');
    hit.runUntilIdle();
    EXPECT_EQ(hit.picture(), "...rr..b");
    EXPECT_EQ(hit.answers(Collision, 10).at(0).answer.customAnimation.params.at("grid"), hit.index({6, 0}));

    // X has the same tile as A, but its parameter turns it upwards, so the blue bubble on its
    // right is not dyed.
    TestBoard lost("XbA", legend);
    lost.explode({0, 0});
    lost.send({2, 0}, BSE_Collision_Data{1});
    lost.runUntilIdle();
    EXPECT_EQ(lost.picture(), ".bA");
}

TEST(Painter, GivesTwoColoursToWhatIsBesideAndAbove) {
    TestBoard board("Pbbbr/g", {{'P', {"painter"}}});
    // Taken in pairs, the second draw counts among the colours left after the first: (0, 0) is
    // blue then red, (2, 1) is green then red, and (0, 1) is blue then green.
    board.game.randoms = {0, 0, 2, 1, 0, 1};  // of blue, red and green
    board.round(60);
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({1, 0}), BsBubColor_Blue | BsBubColor_Red);
    EXPECT_EQ(board.colorAt({2, 0}), BsBubColor_Green | BsBubColor_Red);
    EXPECT_EQ(board.colorAt({3, 0}), BsBubColor_Blue | BsBubColor_Green);
    EXPECT_EQ(board.colorAt({4, 0}), BsBubColor_Red);
    EXPECT_EQ(board.colorAt({0, 1}), BsBubColor_Green);

    // With blue as the only colour on the board there is no pair to give, so the bubbles stay as
    // they are.
    TestBoard plain("Pbb", {{'P', {"painter"}}});
    plain.round(60);
    plain.runUntilIdle();
    EXPECT_EQ(plain.picture(), "Pbb");
    plain.shoot({0, 1}, 'r');
    plain.runUntilIdle();
    EXPECT_EQ(plain.picture(), ".bb");
}
