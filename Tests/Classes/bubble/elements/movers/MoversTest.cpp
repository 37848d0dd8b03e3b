/*
 * Checks elements that change places on the board: a gear that shifts the bubbles round it by one
 * cell, and a walker that eats its way along a path. Rounds start the movement, and the drop and
 * burst totals from running the board until idle show whether bubbles lost their hold or were
 * eaten on the way.
 */
#include <gmock/gmock.h>

#include "bubble/elements/movers/BsElm00034.h"
#include "support/board/TestBoard.h"

using namespace support;

namespace {

// Builds a round of kind 57 that carries a ready-made path, so a test can fix the cells and the
// passes to wait instead of leaving them to the walker. Every step has the same direction value,
// 5, so it suits steps to the lower right.
BSE_Round_Data walkOf(const TestBoard& board, const std::vector<std::pair<Cell, int>>& cellsAndPasses) {
    BsValueArray path;
    for (const auto& [cell, pass] : cellsAndPasses) {
        path.push_back(BsValueMap{{"next_grid", board.index(cell)}, {"next_dir", 5}, {"time", pass}});
    }
    return {0, {57}, {{"walk-path", path}}};
}

}  // namespace

TEST(Gear, CarriesItsNeighboursOneStepRound) {
    for (const auto& [tile, after] : {std::pair{"gear", ".br/vGg/..y"}, {"gear_ccw", ".gy/rG/.bv"}}) {
        // Five of the six cells round the gear are filled. The empty one at the lower right moves
        // on with the rest, and no bubble may drop while they are between cells.
        TestBoard board(".rg/bGy/.v", {{'G', {tile}}});
        board.round(34);
        EXPECT_EQ(board.runUntilIdle().dropped, 0);
        EXPECT_EQ(board.picture(), after);
    }
}

TEST(Gear, TurnsAnOffsetToTheNextOrPreviousOfItsRing) {
    using engine::Vec2;
    // Clockwise: left, left top, right top, right, right bottom, left bottom, and round again.
    const std::vector<Vec2> ring = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};
    // The axes are skewed: (1, 0) is right and (0, 1) is right top, so (-1, 1) is a neighbour but
    // (1, 1) is not. The modulo joins the last entry to the first in both directions.
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(BsElm00034::_nextDir(false, ring[i]), ring[(i + 1) % ring.size()]) << i;
        EXPECT_EQ(BsElm00034::_nextDir(true, ring[i]), ring[(i + ring.size() - 1) % ring.size()]) << i;
    }
    // Offsets outside the ring, the centre included, give a zero step.
    for (const Vec2& off : {Vec2{0, 0}, Vec2{2, 0}, Vec2{1, 1}}) {
        EXPECT_EQ(BsElm00034::_nextDir(false, off), Vec2(0, 0));
        EXPECT_EQ(BsElm00034::_nextDir(true, off), Vec2(0, 0));
    }
}

TEST(Walker, EatsTwoCellsEachRound) {
    TestBoard board("bbbbbb/Wrgy", {{'W', {"walker_r"}}});
    board.round(57);
    EXPECT_EQ(board.runUntilIdle().burst, 2);
    EXPECT_EQ(board.picture(), "bbbbbb/..Wy");
}

TEST(Walker, IsHeldWhileItWaitsAPass) {
    TestBoard board("bb/W/.r", {{'W', {"walker_r"}}});
    board.add({1, 1}, 'g');
    // One step from {0, 1} to the lower right, after one pass of waiting. The red bubble there is
    // eaten, and the walker must not drop in the meantime.
    board.send({0, 1}, walkOf(board, {{{1, 2}, 1}}));
    EXPECT_EQ(board.runUntilIdle().dropped, 0);
    EXPECT_EQ(board.picture(), "bb/.g/.W");
    EXPECT_NEAR(board.answers(BsEventType::Timer, 57).at(0).time, 14.0 / 15, TestBoard::kFrame + 1e-3);
    EXPECT_EQ(board.at({1, 2})->getAttribute(BsAttr::kDirection), "rb");
    EXPECT_TRUE(board.answers(BsEventType::Round, 57).at(0).answer.customAnimation.params.contains("grid_array"));
}

TEST(Walker, TurnsBothWaysAndGoesWithAShot) {
    TestBoard board("W", {{'W', {"walker_l"}}});
    // Sense 0 turns clockwise and 1 turns back: from l to lt, back to l, then on to lb and rb.
    for (const auto& [sense, name] : {std::pair{0, "lt"}, {1, "l"}, {1, "lb"}, {1, "rb"}}) {
        board.send({0, 0}, BsEventType::Turn, sense);
        board.runUntilIdle();
        EXPECT_EQ(board.at({0, 0})->getAttribute(BsAttr::kDirection), name);
    }
    board.shoot({1, 0}, 'r');
    EXPECT_EQ(board.runUntilIdle().burst, 2);
}
