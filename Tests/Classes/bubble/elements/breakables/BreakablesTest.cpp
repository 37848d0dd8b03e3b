#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

namespace {

Legend breakables() {
    return {{'F', {"foam"}}, {'R', {"red", "rock"}}, {'A', {"armour_2"}}, {'I', {"red", "ice"}}, {'B', {"balloon"}}};
}

}  // namespace

TEST(Breakables, AnswerAShot) {
    const struct {
        const char* before;
        Cell landing;
        char shot;
        const char* after;
    } cases[] = {
        {"Fb", {0, 1}, 'r', ".b/r"},  // foam pops
        {"Fb", {0, 0}, 'r', "rb"},    // and gives way to a bubble in its cell
        {"Rr", {0, 1}, 'r', "Rr/r"},  // rock hides its colour
        {"Rbb", {1, 1}, 'b', "r"},    // and breaks at a burst next door
        {"Ab", {0, 1}, 'r', "Ab"},    // armour eats the shot
        {"II", {0, 1}, 'r', "II/r"},  // a match cannot start on ice
        {"Irb", {1, 1}, 'r', "..b"},  // but passes into it
        {"//Bb", {0, 3}, 'r', ""},    // the balloon pops, and what it held falls
        {"//Bbb", {3, 2}, 'b', ""},   // it leaves once it holds nothing
        {"//Bbb", {3, 2}, 'r', "//Bbbr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TestBoard board(c.before, breakables());
        board.shoot(c.landing, c.shot);
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), c.after);
    }
}

TEST(Breakables, ABlastTakesAllButArmour) {
    TestBoard board("FRAIB", breakables());
    for (int column = 0; column < 5; ++column) board.explode({column, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "..A");
    EXPECT_TRUE(board.answers(Dead, 1).at(0).data.as<BSE_Dead_Data>().silent);
}

TEST(Armour, LosesOnePointForAWholeGroup) {
    TestBoard board("bAb/bb", breakables());
    board.shoot({1, 2}, 'b');
    board.runUntilIdle();
    ASSERT_EQ(board.picture(), ".A");
    EXPECT_EQ(board.at({1, 0})->getAttribute(BsAttr::kHitPoints), 1);
    board.explode({1, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "");
}

TEST(Rock, TakesEveryChangeButColour) {
    TestBoard board("R", breakables());
    board.send({0, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, 1}, {"mark", 7}}});
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({0, 0}), 0);
    EXPECT_EQ(board.at({0, 0})->getAttribute("mark"), 7);
}
