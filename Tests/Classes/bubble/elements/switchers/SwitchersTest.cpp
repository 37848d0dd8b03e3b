/*
 * Covers elements that switch between two states or change colour from outside. Events and rounds
 * cause the switch, and shots and explosions then show whether the bubble can be matched or
 * destroyed in its present state. Messages the element must ignore are sent as well, so that an
 * unwanted reaction changes the outcome.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(Mirror, MatchesInTheAnnouncedColourOnly) {
    TestBoard board("Mr.Mr", {{'M', {"mirror"}}});
    board.send({3, 0}, BSE_Custom_Data{"mirror", {{"color", BsBubColor_Red}}});
    // Neither the message with another name nor the attribute change may replace the announced
    // red, or the right-hand match would fail.
    board.send({3, 0}, BSE_Custom_Data{"other", {{"color", BsBubColor_Blue}}});
    board.send({3, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, BsBubColor_Blue}}});
    board.shoot({0, 1}, 'r');
    board.shoot({3, 1}, 'r');
    board.runUntilIdle();
    // The left mirror was told no colour, so the shot and one red bubble make only two and stay.
    EXPECT_EQ(board.picture(), "Mr/r");
}

TEST(Ghost, HidesItsBubbleEveryOtherRound) {
    TestBoard board("SG", {{'S', {"red", "ghost"}}, {'G', {"red", "ghost_faded"}}});
    const auto expectHidden = [&](int hidden) {
        for (int column : {0, 1}) {
            EXPECT_EQ(board.colorAt({column, 0}), column == hidden ? 0 : BsBubColor_Red);
            // A hidden bubble has no colour and lets shots pass; the visible one has both the
            // other way round.
            EXPECT_EQ(board.at({column, 0})->getAttribute(BsAttr::kCrossable).asInt(), column == hidden);
        }
    };
    expectHidden(1);
    board.round(55);
    board.runUntilIdle();
    expectHidden(0);
    EXPECT_EQ(board.answers(ModifyAttribs, 1).at(0).answer.actionAnimation.params.at("opacity"), 128);
    // Unlike the round above, this event must not swap the two.
    board.send({0, 0}, StateSwitch);
    board.send({1, 0}, StateSwitch);
    board.runUntilIdle();
    expectHidden(0);

    board.explode({0, 0});
    board.explode({1, 0});
    board.runUntilIdle();
    // The hidden bubble survives the blast and the visible one does not.
    EXPECT_NE(board.at({0, 0}), nullptr);
    EXPECT_EQ(board.at({1, 0}), nullptr);
}

TEST(Turner, StepsItsBubbleEitherWay) {
    TestBoard board("TL", {{'T', {"red", "turner"}}, {'L', {"red", "turner_left"}}});
    board.round("turn_color");
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({0, 0}), BsBubColor_Green);
    EXPECT_EQ(board.colorAt({1, 0}), BsBubColor_Blue);
}

TEST(Shell, ShieldsItsBubbleWhileClosed) {
    TestBoard board("Sr.O", {{'S', {"red", "shell"}}, {'O', {"green", "shell_open"}}});
    // The closed shell keeps the blue away; this shows only later, when the bubble joins a red
    // match.
    board.send({0, 0}, BSE_ModifyAttribs_Data{{}, {{BsAttr::kColor, BsBubColor_Blue}}});
    board.shoot({0, 1}, 'r');
    EXPECT_EQ(board.runUntilIdle().burst, 0);
    EXPECT_EQ(board.colorAt({3, 0}), BsBubColor_Green);

    // Both shells change over: the right one closes and loses its colour, the left one opens and
    // can be matched.
    board.round(59);
    board.runUntilIdle();
    EXPECT_EQ(board.colorAt({3, 0}), 0);
    // The first shot is still at {0, 1}, so it, the new shot, {1, 0} and the opened bubble burst
    // as four.
    board.shoot({1, 1}, 'r');
    board.explode({3, 0});
    board.runUntilIdle();
    EXPECT_EQ(board.picture(), "");
    EXPECT_TRUE(board.answers(Explode, 1).empty());
}
