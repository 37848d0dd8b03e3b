/*
 * Builds small boards on a stage, stirs them with an aim, a shot or a round step, and reads from
 * the resulting layers which timeline plays, which frame a sprite shows and how far a node is
 * turned. The helpers lead from a parent node to its tree layers, and from a layer to its
 * animation manager or a keyed node. The checks after an action depend on stage time having been
 * run first.
 */
#include <gmock/gmock.h>

#include "bubble/board/view/BsAimFollower.h"
#include "bubble_sdk/Utils/ui/BsTesmorLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "support/board/view/StagedBoard.h"

// The views whose scenes are driven by their behaviour trees.

using namespace support;
using engine::Node;

namespace {

// Looks at direct children only and keeps their order, so the callers' at(0) is the first tree
// layer under that parent.
std::vector<BsTesmorLayer*> treeLayersOn(const Node* parent) {
    std::vector<BsTesmorLayer*> layers;
    for (const auto& child : parent->getChildren()) {
        if (auto* layer = dynamic_cast<BsTesmorLayer*>(child.get())) layers.push_back(layer);
    }
    return layers;
}

/// The timeline that plays, or else the one that ended last.
std::string runningTimeline(const BsTesmorLayer* layer) {
    // The manager is looked up on the layer's first child, not on the layer itself; at(0) throws
    // if the layer has no children.
    const auto* player = sandove::VUZAnimationManager::fromNode(layer->getChildren().at(0).get());
    const std::string running = player->getRunningSequenceName();
    return running.empty() ? player->getLastCompletedSequenceName() : running;
}

Node* keyed(const BsTesmorLayer* layer, const std::string& key) {
    sandove::TesmorErrorInfo error;
    return layer->getTesmorVuzManger()->getNodeByKey(key, error);
}

std::string frameOf(Node* node) {
    // A null node or one that is no sprite yields an empty name, so a wrong key fails the
    // comparison instead of crashing.
    const auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
}

}  // namespace

TEST(DyeArrowView, ItsTreesPaintAimAndFireIt) {
    StagedBoard board(".A", {{'A', {"dye_arrow_red_r"}}});
    const BsTesmorLayer* arrow = treeLayersOn(board.viewAt({1, 0})).at(0);
    EXPECT_EQ(frameOf(keyed(arrow, "arrow")), "dye_arrow_red.png");
    EXPECT_EQ(runningTimeline(arrow), "待机");

    auto* follower = dynamic_cast<BsAimFollower*>(board.viewAt({1, 0}));
    follower->handleAim(board.grid({2, 0}));
    board.stage.run(1.2);
    EXPECT_EQ(runningTimeline(arrow), "瞄准");
    // The remainder folds whole turns away: a rotation of 270 or of -90 gives -90 here, so either
    // way round passes.
    EXPECT_NEAR(std::remainder(arrow->getRotation(), 360), -90, 0.01);
    follower->resetDirection();
    board.stage.step();
    EXPECT_EQ(runningTimeline(arrow), "待机");

    board.shoot({0, 0}, 'r');
    board.stage.step(2);
    const std::vector<BsTesmorLayer*> shots = treeLayersOn(board.layer()->getBubbleForegroundLayer());
    // Stops the test here if the count is wrong, because shots[0] is read next.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(frameOf(keyed(shots[0], "arrow")), "dye_arrow_red.png");
    EXPECT_EQ(keyed(shots[0], "rotate")->getRotation(), 90);
    EXPECT_EQ(runningTimeline(shots[0]), "发射");
    // The shot's tree asks for its removal once its timeline is over.
    board.stage.run(1);
    EXPECT_TRUE(treeLayersOn(board.layer()->getBubbleForegroundLayer()).empty());
}

TEST(SpitterView, ItsTreesPlayEachRoundsTimeline) {
    StagedBoard board("rA", {{'A', {"spitter"}}});
    const BsTesmorLayer* frog = treeLayersOn(board.viewAt({1, 0})).at(0);
    EXPECT_EQ(runningTimeline(frog), "待机");
    board.round(Piece("spitter").tid);
    board.stage.run(0.5);
    EXPECT_EQ(runningTimeline(frog), "准备吐球");
}
