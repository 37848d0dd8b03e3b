/*
 * Shoots coloured bubbles at small boards to check how a group is found, how its burst spreads in
 * time and how a turn changes colours. The shot starts the search from its own cell; a group of
 * three or more gets match events ring by ring, while a smaller one is reported as a miss. One
 * test calls the search directly to look at the events before they are sent.
 */
#include <gmock/gmock.h>

#include "bubble/board/BsElementFactory.h"
#include "bubble/board/BsElmBase.h"
#include "bubble/board/BsKind.h"
#include "bubble/board/BsMethod_MatchColor.h"
#include "bubble/elements/BsInitializer.h"
#include "support/board/TestBoard.h"

using namespace support;

TEST(NormalBubble, AShotBurstsThreeOrMoreAndOtherwiseReportsAMiss) {
    BsInitializer::registerLogic();
    // Runs after the normal registration and gives the covering element of K plain base behaviour,
    // so the cases depend on the search and not on a particular obstacle.
    BsElementFactory::getInstance()->add<BsElmBase>(BsKind::kBlocker);
    Piece wide("red");
    wide.params.occupiedGrid = {{0, 0}, {1, 0}};
    const Legend legend{{'2', {{1, {{BsAttr::kColor, BsBubColor_Red | BsBubColor_Blue}}}}},
                        {'K', {"red", BsKind::kBlocker}},
                        {'W', {wide}}};
    const struct {
        const char* board;
        char shot;
        int burst;
    } cases[] = {
        {"r", 'r', 0},    {"rr", 'r', 3},  {"rgrr", 'r', 0},
        {"rb", '2', 3},   {"g2r", 'r', 3}, {"W", 'r', 0},  // a wide bubble counts once
        {"gKrr", 'r', 0},                                  // this cover starts no search,
        {"rKr", 'r', 4},                                   // but joins one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        TestBoard board(c.board, legend);
        board.shoot({0, 1}, c.shot);
        EXPECT_EQ(board.runUntilIdle().burst, c.burst);
        EXPECT_EQ(board.game.calls["match_miss"].size(), c.burst == 0 ? 1u : 0u);
        if (c.burst == 0) {
            EXPECT_EQ(board.at({0, 1})->getAttribute(BsAttr::kShot), true);
        }
    }
}

TEST(NormalBubble, TheBurstRipplesOutwardsAndTellsTheNeighbours) {
    TestBoard board("rrrrg");
    board.shoot({0, 1}, 'r');
    board.runUntilIdle();
    // Time depends on the distance from the shot, so both bubbles that touch it share 0.083. The
    // steps between rings shrink: 0.083, then 0.079, then 0.075.
    const std::pair<Cell, float> expected[] = {
        {{0, 1}, 0}, {{0, 0}, 0.083f}, {{1, 0}, 0.083f}, {{2, 0}, 0.162f}, {{3, 0}, 0.237f}};
    const auto matches = board.answers(BsEventType::MatchColor);
    ASSERT_EQ(matches.size(), std::size(expected));
    for (size_t i = 0; i < matches.size(); ++i) {
        EXPECT_EQ(matches[i].cell, expected[i].first);
        EXPECT_NEAR(matches[i].time, expected[i].second, 1e-4);
    }
    const auto told = board.answers(BsEventType::NeighborMatchColor).back();
    EXPECT_EQ(told.cell, (Cell{4, 0}));
    // The green neighbour is told when the last red bubble, the one it touches, bursts.
    EXPECT_EQ(told.time, matches.back().time);
    EXPECT_EQ(board.game.calls["func_onMatchColorStart"], BsValueArray{5});
    EXPECT_DOUBLE_EQ(BsMethod_MatchColor::getRippleStep(28), 0.03);
}

TEST(NormalBubble, AnEmptyStartCellCountsTowardsTheGroup) {
    TestBoard board("rr");
    std::vector<BsEvent> events;
    std::vector<int> ids;
    BsMethod_MatchColor::generateSkillsEventList(board.get(), 1, 0, board.index({0, 1}), BsBubColor_Red, 3, events,
                                                 ids);
    // Two bubbles alone are below the three a burst needs. The empty start cell makes up the
    // number but gets no event of its own.
    EXPECT_EQ(events.size(), 2u);
}

TEST(NormalBubble, ATurnStepsThroughFourColours) {
    // Sense 0 goes red, green, yellow, blue and back to red; sense 1 goes the other way. Purple is
    // outside the cycle and stays.
    for (const auto& [sense, expected] : {std::pair{0, "gybrp"}, {1, "brgyp"}}) {
        TestBoard board("rgybp");
        for (int column = 0; column < 5; ++column) board.send({column, 0}, BsEventType::Turn, sense);
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), expected);
    }
}
