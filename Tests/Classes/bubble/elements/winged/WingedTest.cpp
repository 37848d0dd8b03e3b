/*
 * Sends winged elements off on small boards and checks where they end up and what they take along.
 * Bats and butterflies are set loose by blowing up a bubble, and the hungry bird by feeding it
 * shots. The random numbers that steer a flight are queued after the explosion but before the
 * board runs. Some tests stop the clock in mid-flight to look at the board or change it, then let
 * it run until idle.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;

namespace {

Legend legend() {
    return {{'A', {"red", "bat"}}, {'F', {"red", "butterfly"}}};
}

}  // namespace

TEST(Bat, CarriesItsFallingBubbleToAFreeCell) {
    TestBoard board("g...b/A", legend());
    board.explode({0, 0});
    // The free cells beside the blue bubble are columns 3 and 5, and draw 1 takes the second.
    board.game.randoms = {1};  // of the cells on either side of the blue bubble
    board.runFor(0.2f);
    // The new cell is already taken after 0.2 seconds, before the board is idle.
    ASSERT_NE(board.at({5, 0}), nullptr);
    EXPECT_TRUE(board.at({5, 0})->isExistsElementByTid(1001));
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "....bA");
    EXPECT_EQ(board->findBubblesCount(board.index({5, 0})), 1);
}

TEST(Bat, PerchesBelowAFullRowAndBurstsOnAnEmptyBoard) {
    TestBoard board("bbbbbbbbbbb/g/A", legend());
    board.explode({0, 1});
    // No cell is free in the full top row, so draw 3 lands the bat in column 3 of the row below.
    board.game.randoms = {3};
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "bbbbbbbbbbb/...A");

    TestBoard empty("g/A", legend());
    empty.explode({0, 0});
    empty.runUntilIdle();
    EXPECT_TRUE(empty->getBubbles().empty());
}

TEST(Butterfly, IsReleasedOnceAndBurstsAGroupOfAnySize) {
    TestBoard board("F.b.gg", legend());
    board.explode({0, 0});
    // The second event would also release the butterfly. Both are sent before the board runs, and
    // the invoke count must still be 1.
    board.send({0, 0}, BSE_MatchColor_Data{BsBubColor_Red, 1});
    // Draw 1 takes the second target, the green pair, and leaves the blue bubble. The 70 becomes
    // the flight's radius.
    board.game.randoms = {1, 70};
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..b");
    EXPECT_EQ(board.game.calls["func_butterfly_invoke"].size(), 1u);

    const auto calls = board.answers(BsEventType::Custom, 50);
    const BsActionAnimation& flight = calls.at(0).answer.actionAnimation;
    EXPECT_EQ(flight.params.at("radius"), 70.0f);
    EXPECT_TRUE(calls.at(1).answer.destroy);
}

TEST(Butterfly, UsesItsPresetOnceAndFliesOnWhenTheTargetIsGone) {
    TestBoard board("..b.g.y");
    board.add({0, 0}, Stack{"red", Piece("butterfly", {}, {{"preset_att_grid", board.index({4, 0})}})});
    board.explode({0, 0});
    board.game.randoms = {0, 1};  // the radius, then the second of those that are left
    board.runFor(0.1f);
    // Takes the preset target away while the butterfly is in the air. Blue and yellow are left,
    // and draw 1 sends it on to yellow.
    board.explode({4, 0});
    board.runFor(0.05f);
    // A new bubble in the preset cell must survive, which shows that the preset is not used a
    // second time.
    board.add({4, 0}, 'p');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..b.p");
}

TEST(Butterfly, LeavesSidewaysWithoutATarget) {
    TestBoard board("F", legend());
    board.explode({0, 0});
    board.game.randoms = {1};
    board.runUntilIdle();
    EXPECT_LT(board.answers(BsEventType::Custom, 50).at(0).answer.actionAnimation.params.at("endX").asFloat(), -60);
}

TEST(Butterfly, WaitsForTheScreenToMove) {
    TestBoard board("F.b", legend());
    board.explode({0, 0});
    board.send({0, 0}, BSE_Custom_Data{"suspend_end", {{"scr_move_duration", 0.5f}}});
    board.runUntilIdle();
    const auto calls = board.answers(BsEventType::Custom, 50);
    // The second answer comes after the scroll and the flight together, so the 0.5 seconds are
    // added to the flight's duration.
    EXPECT_NEAR(calls.at(1).time - calls[0].time, 0.5f + calls[0].answer.actionAnimation.duration, 1e-4);
}

TEST(HungryBird, SwallowsThreeShotsAndFliesOffFull) {
    TestBoard board("H", {{'H', {"hungry_bird"}}});
    for (int meal = 1; meal <= 3; ++meal) {
        board.shoot({0, 1}, 'r');
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), meal < 3 ? "H" : "") << meal;
    }
    const auto swallowed = board.answers(BsEventType::Dead, 1);
    ASSERT_EQ(swallowed.size(), 3u);
    // Each shot's own answer to its death carries the swallowing animation, whereas the flight of
    // the full bird is in its last collision answer.
    EXPECT_EQ(swallowed[0].answer.actionAnimation.id, 2);
    EXPECT_FLOAT_EQ(swallowed[0].answer.actionAnimation.duration, 0.3f);
    const auto full = board.answers(BsEventType::Collision, 10010).back().answer;
    EXPECT_TRUE(full.destroy);
    EXPECT_FLOAT_EQ(full.actionAnimation.duration, 10);
}
