/*
 * Sets off cannons and blasters by explosions, shots and bare events, then checks which cells the
 * blasts reach and when, in milliseconds, or what picture is left.
 */
#include "../bombs/Blasts.h"

using namespace support;

TEST(LineCannon, FiresItsOwnWayWhenExploded) {
    TestBoard board("bCg..y", {{'C', {"cannon_r"}}});
    board.explode({1, 0});
    // The empty cells do not stop the blast: {5, 0} lies three cells past {2, 0} and is hit 150 ms
    // later, 50 ms a cell.
    EXPECT_EQ(runBlasts(board), (Blasts{{{1, 0}, 0}, {{2, 0}, 233}, {{5, 0}, 383}}));
}

TEST(LineCannon, FiresOnAlongTheShot) {
    TestBoard board("bgy/.Cp", {{'C', {"cannon_r"}}});
    board.shoot({2, 2}, 'r');
    // The shot sits at the lower right of the cannon in {1, 1}, so the blast goes on to the upper
    // left, {1, 0}, and spares the p at its right.
    EXPECT_EQ(runBlasts(board), (Blasts{{{2, 2}, 0}, {{1, 0}, 233}}));
    EXPECT_EQ(board.answers(BsEventType::Collision, 33)[0].answer.customAnimation.params.at("grid"),
              board.index({2, 2}));
}

TEST(LineCannon, CopesWithAVanishedShotAndNoDirection) {
    TestBoard board("bCg", {{'C', {Piece(33, {{BsAttr::kDirection, "up"}})}}});
    board.send({1, 0}, BSE_Collision_Data{-5});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "bCg");
    board.explode({1, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "b.g");
}

TEST(LineBlaster, FiresItsOwnWayWhateverStruckIt) {
    TestBoard board("yb.gBp", {{'B', {"blaster_l"}}});
    board.shoot({4, 1}, 'r');
    EXPECT_EQ(runBlasts(board), (Blasts{{{4, 1}, 0}, {{3, 0}, 400}, {{1, 0}, 413}, {{0, 0}, 420}}));
}

TEST(LineBlaster, TurnsThroughItsCycleAndFiresTheNewWay) {
    TestBoard board("bBg", {{'B', {"blaster_r"}}});
    // Turns add up, so the order of the pairs matters: sense 0 gives "r" from "rt" but "lt" from
    // "l".
    for (const auto& [sense, name] : {std::pair{1, "rt"}, {0, "r"}, {-1, "l"}, {0, "lt"}, {1, "l"}}) {
        board.send({1, 0}, BsEventType::Turn, sense);
        board.runUntilIdle();
        EXPECT_EQ(board.at({1, 0})->getAttribute(BsAttr::kDirection), name);
    }
    board.explode({1, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..g");
}
