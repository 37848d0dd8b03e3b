/*
 * Pins down what obstacles do to the bubbles they cover, hold or swallow. Two tables run one
 * explosion or one red shot against many obstacles and compare what is left; the other tests
 * follow single obstacles through several hits. Chains also report each loss of layers to the
 * game, and those calls are checked beside the board.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;

namespace {

Legend legend() {
    return {{'S', {"stone"}},          {'C', {"blue", "cloud"}}, {'H', {"red", "glass"}}, {'1', {"red", "chain"}},
            {'3', {"red", "chain_3"}}, {'W', {"whirlpool"}},     {'B', {"lantern"}}};
}

}  // namespace

TEST(Obstacles, WhatAnExplosionLeaves) {
    const std::pair<Stack, int> cases[] = {
        {{"stone"}, 0},        {{"stone_blastproof"}, 1},  {{"red", "cloud"}, 0},
        {{"red", "glass"}, 1}, {{"red", "chain"}, 1},      {{"red", "chain_2"}, 2},
        {{"whirlpool"}, 1},    {{"whirlpool_fragile"}, 0}, {{"whirlpool_twin_fragile"}, 0},
        {{"lantern"}, 0},
    };
    for (const auto& [stack, elementsLeft] : cases) {
        TestBoard board("bXb", {{'X', stack}});
        board.explode({1, 0});
        board.runUntilIdle();
        EXPECT_EQ(board.at({1, 0}) ? board.at({1, 0})->getElementsValidCount() : 0, elementsLeft) << stack.back().tid;
    }
}

TEST(Obstacles, WhatAShotLeaves) {
    // The shot lands at {0, 1} and touches the first two cells, so "rr" before an obstacle always
    // bursts with it and the obstacle in the third cell is reached through the group.
    const std::pair<const char*, const char*> cases[] = {
        {"rrS", "..S"}, {"rrC", "..b"},  // a burst next door clears the cloud
        {"rrH", "..r"},                  // the glass takes the match
        {"Hb", "rb/r"},                  // and cracks at a touch
        {"rr1", "..r"},
    };
    for (const auto& [before, after] : cases) {
        TestBoard board(before, legend());
        board.shoot({0, 1}, 'r');
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), after) << before;
    }
}

TEST(IronChain, LosesALayerToEachMatchAndReportsIt) {
    TestBoard board("3", legend());
    // The third match takes the last layer and leaves the red bubble bare; it would need a further
    // match to burst.
    for (int left : {2, 1, 0}) {
        board.send({0, 0}, BSE_MatchColor_Data{BsBubColor_Red, 1});
        board.runUntilIdle();
        EXPECT_EQ(board.answers(BsEventType::MatchColor).back().answer.customAnimation.params.at("blood"), left);
    }
    EXPECT_EQ(board.picture(), "r");
    const BsValue report = BsValueMap{{"color", 2}, {"blood_drop", 1}, {"grid_index", board.index({0, 0})}};
    // A map equals any larger one, so the reports are compared both ways.
    EXPECT_EQ(board.game.calls["func_onIronChainBloodDrop"], BsValueArray(3, report));
    EXPECT_EQ(BsValueArray(3, report), board.game.calls["func_onIronChainBloodDrop"]);
}

TEST(IronChain, ABoosterBreaksEveryLayerAndTheBubble) {
    TestBoard board("33", legend());
    // The marker in the data makes either event go through all three layers at once, where a plain
    // one takes a single layer.
    board.send({0, 0}, BSE_Explode_Data{{{"标记x", true}}});
    board.send({1, 0}, BSE_MatchColor_Data{BsBubColor_Red, 1, {{"标记x", true}}});
    EXPECT_EQ(board.runUntilIdle().burst, 2);
    EXPECT_EQ(board.game.calls["func_onIronChainBloodDrop"].size(), 1u);
}

TEST(BigBall, CoversItsRingAndOnlyFalls) {
    TestBoard board("...b", {});
    const BsBubbleObj* ball = board.add({3, 2}, Stack{"big_ball"});
    EXPECT_EQ(ball->getOccAreas().size(), 6u);
    // The ball lies on the six cells round {3, 2} but not on that cell itself, so a lookup at the
    // centre finds nothing.
    EXPECT_EQ(board.at({3, 2}), nullptr);
    board.explode({2, 2});
    EXPECT_EQ(board.runUntilIdle().burst, 0);
    // The blue bubble is the ball's only hold. A blast on the ball's own cell did nothing, but
    // without this bubble it drops.
    board.explode({3, 0});
    EXPECT_EQ(board.runUntilIdle().dropped, 1);
}

TEST(Lantern, HoldsItsGroupAndPopsOnceAlone) {
    TestBoard board("b/g/Br", legend());
    // This cuts the lantern and the red bubble off from the top row, yet both stay up because the
    // lantern holds them.
    board.explode({0, 1});
    board.runUntilIdle();
    EXPECT_NE(board.at({1, 2}), nullptr);
    // Once the red bubble is gone the lantern has nothing left to hold and goes too.
    board.explode({1, 2});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "b");
}

TEST(Whirlpool, DrawsTheShotSilentlyIntoItsCell) {
    TestBoard board("W", legend());
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "W");
    EXPECT_TRUE(board.at({0, 0})->getAttribute("break_collision").asBool());
    const auto death = board.answers(BsEventType::Dead, 1).at(0).data.as<BSE_Dead_Data>();
    EXPECT_TRUE(death.silent);
    // The shot is drawn to the middle of the first cell, one radius from the left wall.
    EXPECT_EQ(death.animation.params.at("tar_pos_x"), TestBoard::kRadius);
}
