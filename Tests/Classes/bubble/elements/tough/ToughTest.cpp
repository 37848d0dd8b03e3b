/*
 * Checks elements that need several hits, or that end by blowing themselves up when nothing holds
 * them. Each hit is read from the "blood" value in the recorded answer, and the final picture
 * shows what broke or fell. The lantern tests send the group number by hand first and then let a
 * real match produce it.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

namespace {

// Meant for hits that count; an ignored hit leaves the parameters empty and has no such value.
int bloodIn(const TestBoard::Answer& answer) {
    return answer.answer.customAnimation.params.at("blood").asInt();
}

}  // namespace

TEST(Firecracker, BlowsUpItsOwnBubbleWhenLeftHanging) {
    TestBoard board("bF", {{'F', {"firecracker"}}});
    // Moves the clock off zero, so the comparison of times below cannot pass just because both are
    // 0.
    board.runFor(0.5);
    // The ID is taken now because the bubble is gone by the time it is compared.
    const int bubble = board.at({1, 0})->getID();
    board.send({1, 0}, HangGroup);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "b");
    const auto blast = board.answers(HangGroup, 10027).at(0);
    const auto own = blast.answer.results.at(0).second.as<BSR_NewSkills_Data>().events.at(0);
    EXPECT_EQ(own.type, Explode);
    EXPECT_EQ(own.time, blast.time);
    EXPECT_EQ(own.target, bubble);
}

TEST(DoubleLantern, EachGroupWearsItOnce) {
    TestBoard board("bL", {{'L', {"double_lantern"}}});
    // The second hit from group 7 is ignored, so the count goes to 1, stays, and reaches 0 with
    // group 8.
    for (int group : {7, 7, 8}) board.send({1, 0}, BSE_NeighborMatchColor_Data{1, 1, group});
    board.runUntilIdle();
    const auto worn = board.answers(NeighborMatchColor, 10029);
    ASSERT_EQ(worn.size(), 3u);
    EXPECT_EQ(bloodIn(worn[0]), 1);
    EXPECT_TRUE(worn[1].answer.customAnimation.params.empty());
    EXPECT_EQ(bloodIn(worn[2]), 0);
    EXPECT_TRUE(worn[2].answer.destroy);
    EXPECT_EQ(board.picture(), "b");
}

TEST(DoubleLantern, ARealGroupTouchingItFourTimesWearsItOnce) {
    TestBoard board("bLb/bb", {{'L', {"double_lantern"}}});
    // The lantern's neighbours {0, 0}, {2, 0}, {0, 1} and {1, 1} all belong to the shot's group,
    // hence four messages for one loss.
    board.shoot({2, 1}, 'b');
    board.runUntilIdle();
    const auto worn = board.answers(NeighborMatchColor, 10029);
    ASSERT_EQ(worn.size(), 4u);
    EXPECT_EQ(bloodIn(worn[0]), 1);
    for (size_t i = 1; i < worn.size(); ++i) EXPECT_TRUE(worn[i].answer.customAnimation.params.empty());
    // Left alone it can only hang, so it blows itself up.
    EXPECT_EQ(board.answers(HangGroup, 10029).size(), 1u);
    EXPECT_EQ(board.picture(), "");
}

TEST(Boulder, BreaksAtTheSecondShot) {
    TestBoard board("bXb", {{'X', {"boulder_3"}}});
    board.shoot({2, 1}, 'r');
    board.runUntilIdle();
    EXPECT_EQ(bloodIn(board.answers(Collision, 10030).at(0)), 1);
    board.shoot({1, 2}, 'g');
    board.runUntilIdle();
    // The green shot lost its hold with the boulder and is gone; the red one still hangs from {2,
    // 0}.
    EXPECT_EQ(board.picture(), "b.b/..r");
}

TEST(GiantBubble, TakesAColourInViewEveryRoundAndBurstsWithIt) {
    TestBoard board("gX", {{'X', {"giant_red_3"}}});
    board.game.randoms = {1};  // green, of red and green
    board.round(10034);
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({1, 0}), BsBubColor_Green);
    // The shot, the recoloured giant and the green bubble on its far side make the three needed.
    board.shoot({2, 1}, 'g');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "");
}
