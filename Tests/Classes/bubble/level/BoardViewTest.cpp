/*
 * Checks how the controller scrolls the board's layer, at the opening and after bubbles are gone.
 * Each test starts a move, runs the stage for a while and compares the layer's height with the
 * resting height that the fixture read at the start.
 */
#include <gmock/gmock.h>

#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "bubble/board/view/BsBoardLayer.h"
#include "bubble/level/BsBoardLayerController.h"
#include "support/board/view/StagedBoard.h"

namespace {

class BoardScroll : public testing::Test {
protected:
    support::StagedBoard board{"rr/b/g"};
    engine::Node* moved = board.layer()->getTransformLayer();
    BsBoardLayerController* controller = board.stage.add(BsBoardLayerController::create(board.layer(), moved));
    // Members are initialised in the order they are declared, so the stage, the layer and the
    // controller have to stand above this one.
    const float rest = controller->getBoardPositionY();
};

TEST_F(BoardScroll, ATapHurriesTheOpening) {
    const float offset = GameConfig::getInstance()->getFloat(GameConstant::kOpeningOffset);
    EXPECT_FLOAT_EQ(moved->getPositionY(), rest + offset);
    int done = 0;
    const float seconds = controller->openingshot([&] { ++done; }, false);
    // The scroll covers 600 points a second, and at speed 4 it needs a quarter of the time.
    EXPECT_FLOAT_EQ(seconds, offset / 600);
    controller->setSpeed(4);
    board.stage.run(seconds / 4 + 0.05);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(moved->getPositionY(), rest, 0.01);
}

TEST_F(BoardScroll, FollowsTheLowestRowAndPausesOnlyBeforeComingDown) {
    controller->openingshot({}, true);
    EXPECT_EQ(controller->moveToRightPlace(), 0);

    board.explode({0, 2});
    board.stage.step(2);
    EXPECT_FLOAT_EQ(controller->moveToRightPlace(), 0.4f);
    // The move itself lasts 0.4 seconds, yet the layer has not moved after 0.75 because a pause
    // comes first.
    board.stage.run(0.75);
    EXPECT_FLOAT_EQ(moved->getPositionY(), rest);
    board.stage.run(0.5);
    // Rows of touching circles lie one radius times the root of 3 apart, so the board came down by
    // one row.
    EXPECT_NEAR(moved->getPositionY(), rest - support::TestBoard::kRadius * std::sqrt(3), 1);

    moved->setPositionY(controller->getBoardPositionY() - 1200);
    // 1200 points at 600 a second take 2 seconds, and this way there is no pause.
    EXPECT_FLOAT_EQ(controller->moveToRightPlace(), 2);
    board.stage.run(2.05);
    EXPECT_NEAR(moved->getPositionY(), controller->getBoardPositionY(), 0.01);
}

}  // namespace
