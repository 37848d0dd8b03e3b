/*
 * Plays special bubbles that turn into something else on small boards and checks what each leaves
 * behind. A board is built from a picture whose letters a legend maps to pieces, then a shot, a
 * blast or a bare event is sent and the board runs until idle. Only then are the picture, the
 * elements in a cell and the recorded answers read. Where an outcome is drawn, the random numbers
 * are queued beforehand.
 */
#include <gmock/gmock.h>

#include "support/board/TestBoard.h"

using namespace support;
using enum BsEventType;

TEST(ClearSwirl, TakesTheShotsColourAndBurstsItsGroupAMomentLater) {
    const struct {
        const char* board;
        const char* after;
    } cases[] = {{"Cb", ""}, {"Cr", "br/b"}};  // with one blue neighbour only a blue bubble is left
    for (const auto& c : cases) {
        TestBoard board(c.board, {{'C', {"clear_swirl"}}});
        board.shoot({0, 1}, 'b');
        board.runUntilIdle();
        EXPECT_EQ(board.picture(), c.after);
        const auto collision = board.answers(Collision, 10006).at(0);
        // The collision's second result is a timer that carries the collision's own time, and the
        // single Timer answer below shows that it goes off once.
        EXPECT_EQ(collision.answer.results.at(1).second.as<BSR_Timer_Data>().time, collision.time);
        EXPECT_EQ(board.answers(Timer, 10006).size(), 1u);
    }
}

TEST(ClearSwirl, IgnoresAShotThatIsGone) {
    TestBoard board("C", {{'C', {"clear_swirl"}}});
    // No bubble on this board has the id 12345, so the swirl finds no shot whose colour it could
    // take and must answer with no results.
    board.send({0, 0}, BSE_Collision_Data{12345});
    board.runUntilIdle();
    EXPECT_TRUE(board.answers(Collision, 10006).at(0).answer.results.empty());
}

TEST(SourBubble, LeavesABubbleOfTheGroupsColourWithAPieceWorthThreeMovesLess) {
    TestBoard board("bbS", {{'S', {"sour_bubble"}}});
    board.shoot({0, 1}, 'b');
    board.runUntilIdle();
    const BsBubbleObj* left = board.at({2, 0});
    // Stops the test here if the cell is empty, as the next lines go through the pointer.
    ASSERT_TRUE(left);
    EXPECT_EQ(left->getColor(), BsBubColor_Blue);
    EXPECT_TRUE(left->isExistsElementByTid(10020));

    TestBoard blown("S", {{'S', {"sour_bubble"}}});
    blown.explode({0, 0});
    blown.runUntilIdle();
    EXPECT_EQ(blown.picture(), "");
}

TEST(WrappedFruit, UnwrapsAFruitOfTheGroupOrABurstingOneOfADrawnColour) {
    TestBoard board("bbW", {{'W', {"wrapped_fruit"}}});
    board.shoot({0, 1}, 'b');
    board.runUntilIdle();
    ASSERT_TRUE(board.at({2, 0}));
    EXPECT_TRUE(board.at({2, 0})->isExistsElementByTid(10004));
    EXPECT_EQ(board.colorAt({2, 0}), BsBubColor_Blue);

    TestBoard blown("W", {{'W', {"wrapped_fruit"}}});
    blown.game.randoms = {2};  // green
    blown.explode({0, 0});
    blown.runUntilIdle();
    EXPECT_EQ(blown.picture(), "");
    // The fruit comes as the first result of the wrapping's own explosion, and the colour to check
    // is in its initial attributes.
    const auto fruit = blown.answers(Explode, 10032).at(0).answer.results.at(0).second.as<BSR_NewBubble_Data>();
    EXPECT_EQ(fruit.elements.at(0).initParams.attributes.at("颜色").value, BsBubColor_Green);
    EXPECT_EQ(blown.answers(Explode, 10004).size(), 1u);
    EXPECT_EQ(blown.game.calls["动画完成时刻"].size(), 1u);
}

TEST(SurpriseBox, TurnsIntoWhatItDraws) {
    // The first number drawn picks the element. Only the last case draws a second one, 1, which
    // picks green. A color of 0 means that the colour is not checked.
    const struct {
        std::deque<int> randoms;
        int becomes;
        int color;
    } cases[] = {{{2}, 14, 0}, {{6}, 10016, 0}, {{0, 1}, 10020, BsBubColor_Green}};
    for (const auto& c : cases) {
        TestBoard board("bbXg", {{'X', {"surprise_box"}}});
        board.game.randoms = c.randoms;
        board.shoot({0, 1}, 'b');
        board.runUntilIdle();
        const BsBubbleObj* box = board.at({2, 0});
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->isExistsElementByTid(c.becomes));
        EXPECT_FALSE(box->isExistsElementByTid(10037));
        if (c.color) {
            EXPECT_EQ(box->getColor(), c.color);
        }
    }
}
