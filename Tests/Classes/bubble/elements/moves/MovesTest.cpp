/*
 * Covers the elements that add or take away moves. Each reports its change to the game through one
 * named call, which the test board records, so the tests count the calls and read the amount from
 * them. The countdown and the flight time are read from the answers to rounds, matches and timers.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

namespace {

// The recorded calls are looked up by this name, so it must match the one the elements use.
constexpr char kAddMoves[] = "func_addStep";

}  // namespace

TEST(MovePiece, FliesOffWithItsBubbleAndChangesTheMovesWhenItArrives) {
    const struct {
        Piece piece;
        int delta;
    } cases[] = {{"moves_plus_5", 5},
                 {"moves_minus_3", -3},
                 {"moves_plus_1", 1},
                 {Piece("moves_plus_3", {}, {{"风格", "加9"}}), 0}};
    for (const auto& c : cases) {
        TestBoard board("Mb", {{'M', {"blue", c.piece}}});
        board.shoot({0, 1}, 'b');
        board.runUntilIdle();
        EXPECT_TRUE(board->getBubbles().empty());
        const auto& calls = board.game.calls[kAddMoves];
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].at("delta_count"), c.delta);
        // The match launches the piece and the timer marks its arrival 1.5 seconds later.
        const auto launch = board.answers(MatchColor, 10020).at(0);
        EXPECT_NEAR(board.answers(Timer, 10020).at(0).time, launch.time + 1.5, 1e-3);
    }
}

TEST(MoveThief, TakesThreeMovesEveryThirdRoundInView) {
    TestBoard board("bT", {{'T', {"move_thief"}}});
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        board.round(10024);
        board.runUntilIdle();
        shown.push_back(board.answers(Round, 10024).back().answer.customAnimation.params.at("cd").asInt());
    }
    // The third round takes the moves and already shows the reset count, so 3 appears where a 0
    // might be expected. Six rounds make two calls.
    EXPECT_EQ(shown, (std::vector<int>{2, 1, 3, 2, 1, 3}));
    const auto& calls = board.game.calls[kAddMoves];
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].at("delta_count"), -3);
    EXPECT_EQ(calls[0].at("gird_idx"), board.index({1, 0}));

    // The visible rows are the lowest ones.
    TestBoard low("T/b/b/b", {{'T', {"move_thief"}}}, {.maxVisibleRow = 2});
    // With two visible rows out of four, the thief in the top row is out of view, and three
    // rounds, enough for a theft in view, take nothing.
    for (int i = 0; i < 3; ++i) low.round(10024);
    low.runUntilIdle();
    EXPECT_TRUE(low.game.calls[kAddMoves].empty());
}

TEST(MoveBonus, GivesThreeMovesToAShotOrAnExplosion) {
    TestBoard board("Bb", {{'B', {"move_bonus"}}});
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    ASSERT_EQ(board.game.calls[kAddMoves].size(), 1u);
    EXPECT_EQ(board.game.calls[kAddMoves][0].at("delta_count"), 3);
    // The bonus goes at the first touch, while the red shot stays where it landed.
    EXPECT_EQ(board.picture(), ".b/r");
}
