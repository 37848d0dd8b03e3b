/*
 * Checks elements that pass themselves on to neighbouring bubbles, and how far they shield the
 * bubble they sit on.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(Slimes, CreepOnInTheirOwnRoundsOnly) {
    for (const auto& [tile, kind] : {std::pair("slime", 64), {"tar", 20002}}) {
        SCOPED_TRACE(tile);
        TestBoard board("Srr", {{'S', {"red", tile}}});
        // Neither of these two rounds may spread the slime: one is of another kind, the other
        // names a different cell. Otherwise it would have got past the second bubble.
        board.send({0, 0}, BSE_Round_Data{0, {55}});
        board.send({0, 0}, BSE_Round_Data{0, {}, {{"grid", board.index({9, 0})}}});
        board.round(kind);
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), "SSr");
        EXPECT_EQ(board.at({0, 0})->getElementsValidCount(), 2);
    }
}

TEST(Slimes, OnlyTarShieldsItsBubble) {
    TestBoard board("STTTr", {{'S', {"red", "slime"}}, {'T', {"red", "tar"}}});
    board.explode({0, 0});
    board.send({1, 0}, Explode);
    // A plain explosion strips the tar and leaves the red bubble; with the marker both go.
    board.send({2, 0}, BSE_Explode_Data{{{"标记x", true}}});
    board.runUntilIdle();
    // The shot, {3, 0} and {4, 0} make three, but the tar takes the match for its bubble.
    board.shoot({3, 1}, 'r');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), ".r.r");
}

TEST(Splitter, HopsOntoTwoPlainNeighboursThatWillStay) {
    TestBoard board("rSF/rr", {{'S', {"red", "splitter"}}, {'F', {"foam"}}});
    board.game.randoms = {0, 0, 0, 0};  // clockwise from the right: foam, the doomed one, then two that will do
    board.explode({1, 0});
    // This neighbour is about to go, so the splitter must pass it over although it is still on the
    // board.
    board.explode({1, 1});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "SrF/S");
}

TEST(Germ, TurnsAShotThatStaysIntoOneMoreGerm) {
    TestBoard board("GG.Grr", {{'G', {"germ"}}});
    board.shoot({0, 1}, 'b');
    board.shoot({3, 1}, 'r');
    // At 0.9 seconds the blue shot is still itself; it turns later. The red shot bursts with its
    // two neighbours and never becomes a germ.
    board.runFor(0.9f);
    EXPECT_EQ(board.picture(), "GG.G/b");
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "GG.G/G");
    // The germ takes the shot's place and is not added on top of it.
    EXPECT_EQ(board->findBubblesCount(board.index({0, 1})), 1);
}
