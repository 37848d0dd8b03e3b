/*
 * Follows elements that pick a target elsewhere on the board and go there when their bubble is
 * hit. The random draws are fixed beforehand, so the target is known; the tests then read the
 * picture for what was struck, and the answers for when the flight began and when the hit came.
 * The flying bat tests also check that no cell ends up with two bubbles when several bats land
 * close together.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(Blaster, FiresAtTheColourOfTheShotOrAtADrawnOne) {
    TestBoard shot("Xbgbbr", {{'X', {24}}});
    shot.game.randoms = {12};
    shot.shoot({0, 1}, 'r');
    shot.runUntilIdle();
    EXPECT_EQ(shot.picture(), ".bgbb");
    // Two steps of jitter, and five cells of 60 at 500 a second.
    EXPECT_NEAR(shot.answers(Explode, 1).back().time - shot.answers(Custom, 24).at(0).time, 0.08 + 0.6, 1e-3);

    TestBoard blown("Xbgbbr", {{'X', {24}}});
    // A draw of 3 among three colours comes round to the first, blue. The second explosion adds no
    // further colour, so green and red remain.
    blown.game.randoms = {3};  // of blue, red and green
    blown.explode({0, 0});
    blown.explode({0, 0});
    blown.runUntilIdle();
    EXPECT_EQ(blown.picture(), "..g..r");
}

TEST(PaperPlane, StrikesABubbleAndItsNeighboursOnceFreed) {
    TestBoard board("Pr.gybg", {{'P', {"red", "paper_plane"}}});
    board.game.randoms = {1, 75};
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    // The plane struck {4, 0}: only from there are {3, 0} and {5, 0} its neighbours while {6, 0}
    // is spared.
    EXPECT_EQ(board.picture(), "......g");
    const auto flight = board.answers(Custom, 56).at(0);
    EXPECT_EQ(flight.answer.actionAnimation.params.at("radius"), 75.0f);
    EXPECT_NEAR(board.answers(Explode).back().time, flight.time + flight.answer.actionAnimation.duration + 0.1, 1e-3);
}

TEST(PaperPlane, LeavesTheBoardWhenNothingIsLeft) {
    TestBoard board("P", {{'P', {"red", "paper_plane"}}});
    board.game.randoms = {1};
    board.explode({0, 0});
    board.runUntilIdle();
    // A negative end position lies beyond the left edge of the board.
    EXPECT_LT(board.answers(Custom, 56).at(0).answer.actionAnimation.params.at("endX").asFloat(), 0);
    EXPECT_TRUE(board->getBubbles().empty());
}

TEST(ButterflyCage, ReleasesItsButterfliesWhenItsBubbleGoes) {
    TestBoard board("C.bgbgb", {{'C', {"red", "cage"}}});
    board.explode({0, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.answers(Explode, 50).size(), 3u);
    // Three of the five bubbles beyond the gap are taken, out of reach of the blast itself.
    EXPECT_EQ(std::ranges::distance(board->getBubbles()), 2);
}

TEST(FlyingBat, LandsAndSurroundsItselfWithItsBubble) {
    TestBoard board("Br.bgy", {{'B', {"red", "flying_bat"}}});
    board.game.randoms = {1};
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    // The bat lands on {4, 0}, the second of the three bubbles left. Its red copies replace the
    // bubbles on both sides and fill the two empty cells below.
    EXPECT_EQ(board.picture(), "...rrr/...rr");
}

TEST(FlyingBat, StaysForAMatchThatNoConditionNames) {
    // Slime lies on the same bubble. Three reds still match, but the bat must not take off, which
    // would show as an answer to a Custom event.
    TestBoard board("Br", {{'B', {"red", "slime", "flying_bat"}}});
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    EXPECT_TRUE(board.answers(Custom, 63).empty());
}

TEST(FlyingBat, TwoThatLandSideBySideShareNoCell) {
    TestBoard board("BG.yy", {{'B', {"red", "flying_bat"}}, {'G', {"green", "flying_bat"}}});
    board.game.randoms = {0, 0};
    board.explode({0, 0});
    board.explode({1, 0});
    board.runUntilIdle();
    // The red bat lands on {3, 0} and the green one on {4, 0}. Cells that both surround must end
    // with one bubble, here the green one's.
    EXPECT_EQ(board.picture(), "..rggg/..rgg");
    for (const BsBubbleObj* bubble : board->getBubbles())
        EXPECT_EQ(board->findBubblesCount(bubble->randomBubbleGrid()), 1);
}

TEST(FlyingBat, SetsNoCopyWhereABatIsAboutToSettle) {
    // Both fall with the green bubble; the flying bat lands on the blue one, beside the cell the other bat has taken.
    TestBoard board("g...b/BA", {{'B', {"red", "flying_bat"}}, {'A', {"yellow", "bat"}}});
    board.game.randoms = {0, 0};
    board.explode({0, 0});
    board.runUntilIdle();
    // {3, 0} is next to the landing cell but keeps the other bat; copies go only to {5, 0}, {3, 1}
    // and {4, 1}.
    EXPECT_EQ(board.picture(), "...Arr/...rr");
    for (const BsBubbleObj* bubble : board->getBubbles())
        EXPECT_EQ(board->findBubblesCount(bubble->randomBubbleGrid()), 1);
}
