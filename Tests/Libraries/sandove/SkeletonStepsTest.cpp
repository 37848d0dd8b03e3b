/*
 * Checks how skeletons and baked animations are driven from behaviour trees, timeline values and
 * keyframe actions. The skeleton tests write the arm assets first and then load them as Spine 3 or
 * Spine 4 nodes, whose tracks, skins and bones show what a step did. The bake test registers a
 * model with the manager, plays it on a bake node, and reads the frame and the rate back.
 */
#include <gmock/gmock.h>

#include "Platform/skeleton/SkeletonFixture.h"
#include "TreesTest.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeNode.h"
#include "bake/VuzSpineBakeManage.h"
#include "sandove/actions/VuzBakeAnimationInstantAction.h"
#include "sandove/loaders/NodeLoaderLibrary.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"
#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"

namespace sandove {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Reads the second bone, so the skeleton must have at least two.
float upperRotation(const skeleton::SkeletonNode& node) {
    return node.getSkeleton()->bones()[1].rotation;
}

TEST_F(TreesTest, SkeletonStepsReachTheirVersionOnly) {
    skeleton::fixture::writeArmAssets();
    auto* three = spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    auto* four = spine4::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    // Both nodes join the tree's root and are registered under their keys, the names by which the
    // steps below find them.
    for (auto [key, skeleton] : {std::pair{"three", static_cast<engine::Node*>(three)}, {"four", four}}) {
        root->addChild(skeleton);
        manager->onAssignVUZTesmorVuzManagerTesmorName(manager.get(), key, key, skeleton);
    }
    // The first two steps fit their skeletons. The third sends a Spine 4 call to the Spine 3 node:
    // it must report one error and leave the swing of the first step playing.
    tree("pose", R"X(<sequence>
        <action call="setSpineSkelFrame('b1', 'three', 'swing', true)"/>
        <action call="setSpine4SkeletonSkin('b2', 'four', 'gold')"/>
        <action call="setSpine4SkelFrame('b3', 'three', 'lift', false)"/>
    </sequence>)X");
    run("pose");
    ASSERT_TRUE(three->getCurrent(0));
    EXPECT_EQ(three->getCurrent(0)->getAnimation()->name, "swing");
    EXPECT_TRUE(three->getCurrent(0)->getLoop());
    EXPECT_EQ(four->getSkeleton()->getSkin()->name, "gold");
    EXPECT_EQ(four->getSkeleton()->slots()[1].attachment->path, "arm/gold");
    EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("[three] 名字对应的节点不是骨骼")));
}

// The swing is really under way first, at 90 degrees after one second, so the empty track further
// down is the work of the frame value.
TEST(SkeletonTimelines, AFrameValuePosesAndLeavesNothingPlaying) {
    support::Stage stage;
    skeleton::fixture::writeArmAssets();
    engine::RefPtr<spine::SkeletonAnimation> node =
        spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    node->setAnimation(0, "swing", true);
    node->update(1);
    EXPECT_NEAR(upperRotation(*node), 90, 1e-3);
    node->setToSetupPose();
    sandove::handleSkeletonAnimation(node.get(), "lift");
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_NEAR(node->getSkeleton()->bones()[0].y, 0, 1e-4);  // Lift's first moment.
    // This name puts the empty animation on track 0, whereas a real name poses the bones and
    // leaves the track without an entry.
    sandove::handleSkeletonAnimation(node.get(), "Null");
    EXPECT_EQ(node->getCurrent(0)->getAnimation(), &skeleton::AnimationState::emptyAnimation());
}

TEST(SkeletonLoaders, EachVersionHasItsKind) {
    support::Stage stage;
    engine::RefPtr<sandove::NodeLoaderLibrary> library = sandove::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    sandove::NodeLoader* three = library->getNodeLoader("SkeletonAnimation");
    sandove::NodeLoader* four = library->getNodeLoader("SkeletonAnimation4");
    ASSERT_TRUE(three && four);
    EXPECT_NE(three, four);
}

// Frames count from 1: half a second at 30 frames a second gives 1 + 0.5 * 30 = 16. The action
// must go back to frame 1 whatever its own frame says, and the model's rate then reads 15 instead
// of 30.
TEST(BakeTimelines, AKeyframeActionPlaysFromTheStartAtSpeedOne) {
    support::Stage stage;
    auto* loader = bake::VuzSpineBakeManage::getInstance();
    auto* model = new bake::VuzAnimationBakeModel("hero", "walk");
    model->setTotalBakeFrame(10);
    model->setCurrentFrameRate(30);
    loader->startBake("hero");
    loader->setCurrentAnimationBakeModel("walk", model);
    engine::RefPtr<bake::VuzBakeNode> node = bake::VuzBakeNode::create("hero");
    node->setBakeFrame({"walk", 0.5f, false});
    ASSERT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 16.f);

    // Runs a clone, so the frame data has to survive the copy as well.
    const auto run = [&](engine::Node* target, const bake::VuzBakeNodeFrame& frame) {
        engine::RefPtr<engine::FiniteTimeAction> action = VuzBakeAnimationInstantAction::create(frame)->clone();
        action->startWithTarget(target);
        action->step(0);
    };
    run(node.get(), {"", 0, true});  // an empty name does nothing
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 16.f);
    engine::RefPtr<engine::Node> plain = engine::Node::create();
    // A node that is not a bake node must get through the action unharmed.
    run(plain.get(), {"walk", 0, true});
    run(node.get(), {"walk", 1e30f, true});  // the frame is not used, and may be beyond an int
    run(node.get(), {"walk", 7, true});
    EXPECT_FLOAT_EQ(node->getRealCurrentBakeFrame(), 1.f);
    EXPECT_EQ(model->getCurrentFrameRate(), 15);
    EXPECT_FALSE(node->IscurrentAnimationFinished());
    // One second is 15 frames, more than the 10 of the model, so a run without the loop flag would
    // have ended by now.
    node->updateSelfFunc(1.f, false);  // a loop of 10 frames at 15 a second has come round
    EXPECT_FALSE(node->IscurrentAnimationFinished());
    // The manager is a singleton; without this its model would stay for later tests in the same
    // process.
    bake::VuzSpineBakeManage::destoryInstance();
}

}  // namespace
}  // namespace sandove
