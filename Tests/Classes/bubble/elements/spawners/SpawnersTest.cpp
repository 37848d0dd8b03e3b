#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;
using testing::ElementsAre;

TEST(CloudLauncher, CoversTwoClearBubblesThatAreStillThereASecondLater) {
    TestBoard board("LCrgb", {{'L', {"cloud_launcher"}}, {'C', {"red", 26}}});
    board.game.randoms = {2, 0};
    board.round(35);
    board.runFor(0.9f);
    EXPECT_EQ(board.picture(), "LCrgb");
    board.explode({4, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "LCCg");

    for (int round = 0; round < 2; ++round) {
        board.round(35);
        board.runUntilIdle();
    }
    EXPECT_EQ(board.picture(), "LCCC");
    EXPECT_TRUE(board.answers(Round, 35).back().answer.results.empty());
}

TEST(Spitter, SpitsAPairEverySecondRoundOntoReservedCells) {
    TestBoard board(".Sr", {{'S', {"spitter"}}});
    board.round(58);
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), ".Sr");

    board.game.randoms = {0, 0};  // the colour, then the first free cell: the corner, whose index is 0
    board.round(58);
    board.runFor(0.5f);
    EXPECT_EQ(board.picture(), "?Sr/?");
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "rSr/r");
    // The release goes out empty, then again after each placeholder with the drops so far: the first placeholder's
    // drop comes twice, and the second time finds it gone.
    using Result = BsResponseType;
    std::vector<Result> results;
    std::vector<size_t> drops;
    const auto rounds = board.answers(Round, 58);
    for (const auto& [type, value] : rounds.back().answer.results) {
        results.push_back(type);
        if (type == Result::NewSkills) drops.push_back(value.as<BSR_NewSkills_Data>().events.size());
    }
    EXPECT_THAT(results, ElementsAre(Result::Timer, Result::NewSkills, Result::NewBubble, Result::NewSkills,
                                     Result::NewBubble, Result::NewSkills));
    EXPECT_THAT(drops, ElementsAre(0u, 1u, 2u));
    EXPECT_EQ(board.answers(Drop).size(), 2u);
}

TEST(Spitter, NeverSpitsAboveTheTopRow) {
    TestBoard board("S.r/rr", {{'S', {"spitter"}}});
    board.game.randoms = {0, 0, 0, 0};  // the walled-in cell, then the next candidate
    for (int round = 0; round < 2; ++round) {
        board.round(58);
        board.runUntilIdle();
    }
    EXPECT_EQ(board.picture(), "Srrr/rr");
}

TEST(Spawners, GoWithTheShotThatHitsThem) {
    TestBoard board("Lb.Sb", {{'L', {"cloud_launcher"}}, {'S', {"spitter"}}});
    board.shoot({0, 1}, 'r');
    board.shoot({3, 1}, 'r');
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), ".b..b");
}
