/*
 * Tests the view of a board: how the layers convert positions and stack, how a shake moves the
 * bubbles, and how long a view lives and when it is drawn. StagedBoard supplies a board with its
 * layer and a stage that advances frames. Tests that look into a bubble's view install PlainView
 * before making the board, because viewAt casts to that type without a check.
 */
#include <gtest/gtest.h>

#include <limits>

#include "bubble/board/view/BsActionFactory.h"
#include "bubble/board/view/BsElmAnimFactory.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "engine/actions/Actions.h"
#include "engine/render/DrawNode.h"
#include "support/board/view/StagedBoard.h"

using namespace support;
using engine::Vec2;

namespace {

/// Registered first, so it keeps the place of the normal bubble's view.
struct PlainView : BsElmAnimNode {
    static void install() { BsElmAnimFactory::getInstance()->add<PlainView>(1); }

    void onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) override {
        playResultAnimation(answer);
    }
    void draw(engine::Renderer*, const engine::Mat4&, uint32_t) override { ++draws; }

    using BsElmAnimNode::element;
    int draws = 0;
};

PlainView* viewAt(const StagedBoard& board, Cell cell) {
    return static_cast<PlainView*>(board.viewAt(cell));
}

// The fourth column of the matrix is the translation actually used, so taking away the set
// position leaves the extra shift of a shake.
Vec2 bumpOf(const engine::Node* view) {
    return Vec2(view->getNodeToParentTransform()[3]) - view->getPosition();
}

}  // namespace

// Converting a float outside the range of int is undefined in C++, so the limits must be applied
// first. 2147483648 is one more than the highest int, and NaN, which compares with nothing, has to
// give 0.
TEST(BsBoardLayer, AFreeHeightBeyondAnIntStopsAtItsEnds) {
    StagedBoard board;
    const struct {
        float height;
        int pixels;
    } cases[] = {{340.7f, 340},
                 {2147483648.0f, std::numeric_limits<int>::max()},
                 {1e11f, std::numeric_limits<int>::max()},
                 {-1e11f, std::numeric_limits<int>::min()},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(BsBoardLayer::create(board.get(), {.emptyHeight = c.height})->getEmptyHeight(), c.pixels);
    }
}

TEST(BsBoardLayer, ConvertsThroughTheMovingLayer) {
    StagedBoard board;
    EXPECT_EQ(BsBoardLayer::create(board.get(), {.emptyHeight = 100})->getContentSize(), engine::Size(690, 2186));
    BsBoardLayer& layer = *board.layer();
    layer.setPosition(10, 0);
    layer.getTransformLayer()->setPosition(0, 500);
    layer.getTransformLayer()->setScale(2);
    // Cell {0, 0} lies at (30, -30) in the moving layer. Doubled and shifted by (10, 500) that
    // makes (70, 440).
    EXPECT_EQ(layer.gridToWorld({0, 0}), Vec2(70, 440));
    EXPECT_EQ(layer.worldToGrid(layer.gridToWorld({4, -3})), Vec2(4, -3));
    EXPECT_EQ(layer.getTransformLayerWorlsPos(), Vec2(10, 500));
    EXPECT_EQ(BsUtils::convertToWorldSpace(layer.getBubbleLayer(), {1, 2, 3}), engine::Vec3(12, 504, 6));
    EXPECT_EQ(BsUtils::convertToNodeSpace(layer.getBubbleLayer(), {12, 504, 6}), engine::Vec3(1, 2, 3));
}

// The fixed layers hold the moving one between them, and a drawing node for tracing lies above them all.
TEST(BsBoardLayer, StacksItsLayersWithTheTracingNodeOnTop) {
    StagedBoard board;
    const BsBoardLayer& layer = *board.layer();
    const auto& children = layer.getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], layer.getFixedBackgroundLayer());
    EXPECT_EQ(children[1], layer.getTransformLayer());
    EXPECT_EQ(children[2], layer.getFixedForegroundLayer());
    EXPECT_NE(dynamic_cast<const engine::DrawNode*>(children[3].get()), nullptr);
    const auto& moving = layer.getTransformLayer()->getChildren();
    ASSERT_EQ(moving.size(), 3u);
    EXPECT_EQ(moving[0], layer.getBubbleBackgroundLayer());
    EXPECT_EQ(moving[1], layer.getBubbleLayer());
    EXPECT_EQ(moving[2], layer.getBubbleForegroundLayer());
}

TEST(BsBoardLayer, AShakePushesOutwardsAndSettles) {
    PlainView::install();
    Piece wide("red");
    wide.params.occupiedGrid = {{0, 0}, {1, -1}};
    StagedBoard board("rWrr", {{'W', {wide}}});
    board.stage.step();
    // The shake starts at the wide bubble, which has no direction to be pushed in and stays. The
    // neighbours at 60 units move 4 apart to either side, and the bubble at 120 units is out of
    // reach.
    board.layer()->makeShake(board.grid({1, 0}), 2, 100, 600);
    board.stage.step();
    // 60 units of 100 away: two fifths of the strength, for one frame.
    EXPECT_NEAR(bumpOf(board.viewAt({0, 0})).x, -4, 1e-3);
    EXPECT_NEAR(bumpOf(board.viewAt({2, 0})).x, 4, 1e-3);
    EXPECT_EQ(bumpOf(board.viewAt({1, 0})), Vec2(0));
    EXPECT_EQ(bumpOf(board.viewAt({3, 0})), Vec2(0));
    board.stage.run(15);
    EXPECT_EQ(bumpOf(board.viewAt({0, 0})), Vec2(0));

    board.viewAt({0, 0})->addSpeed({100, 0});
    // These frames cover ten seconds in coarse steps. A bump that gained from a long step would
    // not be back at exactly zero.
    for (int frame = 0; frame < 50; ++frame) board.stage.stepBy(0.2f);
    EXPECT_EQ(bumpOf(board.viewAt({0, 0})), Vec2(0)) << "long frames must not feed the bump";
}

TEST(BsElmAnimNode, PlaysItsLastAnimationBeforeItGoes) {
    PlainView::install();
    BsActionFactory::getInstance()->registerCreateFunc(3, [](const BsActionAnimation& animation, const auto&) {
        return engine::MoveBy::create(animation.duration, Vec2(100, 0));
    });
    StagedBoard board("r");
    const engine::WeakRef<PlainView> view = viewAt(board, {0, 0});
    // The dying bubble plays action 3 for one second. Halfway the view has already lost its
    // element but has moved 50 of the 100 units, from 30 to about 80. After 1.1 seconds it is
    // gone, which the weak reference can show because it does not keep the view alive.
    board.send({0, 0}, BSE_Dead_Data{{3, 1.0f}});
    board.stage.run(0.5);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->element(), nullptr);
    EXPECT_NEAR(view->getPositionX(), 80, 5);
    board.stage.run(0.6);
    EXPECT_FALSE(view);
}

TEST(BsElmAnimNode, MayEndBeforeItsElement) {
    PlainView::install();
    StagedBoard board("r");
    board.stage.step();
    // The view goes first here, so the element must forget it and not keep a dangling pointer.
    board.viewAt({0, 0})->removeFromParent();
    EXPECT_EQ(board.at({0, 0})->getElements()[0]->getAnimation(), nullptr);
}

TEST(BsElmAnimNode, IsDrawnOnlyNearTheScreen) {
    PlainView::install();
    StagedBoard board("rr");
    // Bubbles are 60 units apart, so the limit lies half a bubble beyond the left edge: at -31 the
    // view is wholly outside, at -29 a sliver still shows.
    viewAt(board, {0, 0})->setPositionX(-31);
    viewAt(board, {1, 0})->setPositionX(-29);
    board.stage.step();
    EXPECT_EQ(viewAt(board, {0, 0})->draws, 0);
    EXPECT_EQ(viewAt(board, {1, 0})->draws, 1);
}
