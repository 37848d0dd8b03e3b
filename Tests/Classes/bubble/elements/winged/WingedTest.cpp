#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;

namespace {

const Legend kLegend = {{'A', {"red", "bat"}}, {'F', {"red", "butterfly"}}};

/// Lets the board come to rest and then tells the waiting bubbles so, as a level does. Returns how many waited.
int endSuspension(TestBoard& board, float screenMove = 0) {
    board.runUntilIdle();
    int waiting = 0;
    for (const BsBubbleObj* bubble : board->getBubbles()) {
        if (bubble->getAttribute(BsAttr::kSuspended).asInt() <= 0) continue;
        board->pushEvent({bubble->getID(), board->getTime(), BSE_Custom_Data{"suspend_end", {{"scr_move_duration", screenMove}}}});
        ++waiting;
    }
    return waiting;
}

}  // namespace

TEST(Bat, CarriesItsFallingBubbleToAFreeCell) {
    TestBoard board("g...b/A", kLegend);
    board.explode({0, 0});
    board.game.randoms = {1};  // of the cells on either side of the blue bubble
    EXPECT_EQ(endSuspension(board), 1);
    board.runFor(0.2f);
    ASSERT_NE(board.at({5, 0}), nullptr);
    EXPECT_TRUE(board.at({5, 0})->isExistsElementByTid(1001));
    EXPECT_EQ(endSuspension(board), 0);
    EXPECT_EQ(board.picture(), "....bA");
    EXPECT_EQ(board->findBubblesCount(board.index({5, 0})), 1);
}

TEST(Bat, PerchesBelowAFullRowAndBurstsOnAnEmptyBoard) {
    TestBoard board("bbbbbbbbbbb/g/A", kLegend);
    board.explode({0, 1});
    board.game.randoms = {3};
    endSuspension(board);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "bbbbbbbbbbb/...A");

    TestBoard empty("g/A", kLegend);
    empty.explode({0, 0});
    endSuspension(empty);
    empty.runUntilIdle();
    EXPECT_TRUE(empty->getBubbles().empty());
}

TEST(Butterfly, IsReleasedOnceAndBurstsAGroupOfAnySize) {
    TestBoard board("F.b.gg", kLegend);
    board.explode({0, 0});
    board.send({0, 0}, BSE_MatchColor_Data{BsBubColor_Red, 1});
    board.game.randoms = {1, 70};
    endSuspension(board, 0.5f);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..b");
    EXPECT_EQ(board.game.calls["func_butterfly_invoke"].size(), 1u);

    const auto calls = board.answers(BsEventType::Custom, 50);
    const BsActionAnimation& flight = calls.at(0).answer.actionAnimation;
    EXPECT_EQ(flight.params.at("radius"), 70.0f);
    EXPECT_NEAR(calls.at(1).time - calls[0].time, 0.5f + flight.duration, 1e-4);
    EXPECT_TRUE(calls[1].answer.destroy);
}

TEST(Butterfly, UsesItsPresetOnceAndFliesOnWhenTheTargetIsGone) {
    TestBoard board("..b.g.y");
    board.add({0, 0}, Stack{"red", Piece("butterfly", {}, {{"preset_att_grid", board.index({4, 0})}})});
    board.explode({0, 0});
    board.game.randoms = {0, 1};  // the radius, then the second of those that are left
    endSuspension(board);
    board.runFor(0.1f);
    board.explode({4, 0});
    board.runFor(0.1f);
    board.add({4, 0}, 'p');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..b.p");
}

TEST(Butterfly, LeavesSidewaysWithoutATarget) {
    TestBoard board("F", kLegend);
    board.explode({0, 0});
    board.game.randoms = {1};
    endSuspension(board);
    EXPECT_EQ(endSuspension(board), 0);
    EXPECT_LT(board.answers(BsEventType::Custom, 50).at(0).answer.actionAnimation.params.at("endX").asFloat(), -60);
}
