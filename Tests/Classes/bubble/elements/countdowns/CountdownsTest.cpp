/*
 * Plays rounds on a small board drawn as text and checks what two counting elements leave when
 * their count runs out.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

namespace {

void playRounds(TestBoard& board, int kind, int rounds) {
    // Each round settles before the next is sent, so a count never meets a half-finished board.
    for (int i = 0; i < rounds; ++i) {
        board.round(kind);
        board.runUntilIdle();
    }
}

}  // namespace

TEST(TimerBubble, TurnsToLastingStoneAtZero) {
    TestBoard board("T/g", {{'T', {"red", "timer_3"}}, {'S', {8}}});
    playRounds(board, 20003, 2);
    EXPECT_EQ(board.at({0, 0})->getAttribute(BsAttr::kHitPoints), 1);
    playRounds(board, 20003, 1);
    EXPECT_EQ(board.answers(Drop, 1).size(), 1u);
    // The green bubble still hangs below, so the single drop was the timer bubble's own red
    // element. The explosion then shows that the stone withstands a blast.
    board.explode({0, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "S/g");
}

TEST(Egg, LaysOnceAfterFiveRounds) {
    const struct {
        int draw;
        const char* after;
    } cases[] = {{1, "Eb/E"}, {0, "Eb/r"}};  // the lower left cell is beyond the wall
    for (const auto& c : cases) {
        TestBoard board("Eb/r", {{'E', {"egg"}}});
        board.game.randoms = {c.draw};
        // A round of kind 55 must not count: with it, the four below would make five and the egg
        // would lay early.
        board.send({0, 0}, BSE_Round_Data{0, {55}});
        playRounds(board, 10019, 4);
        EXPECT_EQ(board.picture(), "Eb/r");
        playRounds(board, 10019, 3);
        EXPECT_EQ(board.picture(), c.after);
        EXPECT_EQ(std::ranges::distance(board->getBubbles()), 3);
        EXPECT_EQ(board.game.randomsDrawn, 1);
    }
}
