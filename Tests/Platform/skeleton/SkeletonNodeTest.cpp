/*
 * Drives skeleton nodes as a scene does: files are written to the sandbox, a node is made from
 * them, and either the stage runs or the test calls the node directly, after which angles, draw
 * order and tracks are read back. The SkeletonNodes tests cover loading, ownership and the two
 * version namespaces, the EditorSkeleton tests cover nodes posed by a frame, and the last test
 * draws content files offscreen. Each test creates its Stage before it writes assets or makes
 * nodes.
 */
#include <gmock/gmock.h>

#include <string>

#include "SkeletonFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MissingAssets.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"
#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace skeleton {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// Bone 1 is "upper", the one that "swing" turns. The node must have a skeleton, as the pointer is
// not checked here.
float upperRotation(const SkeletonNode& node) {
    return node.getSkeleton()->bones()[1].rotation;
}

TEST(SkeletonNodes, TwoVersionsToldApartAtRunTime) {
    support::Stage stage;
    fixture::writeArmAssets();
    // Both are held as the shared base type, so that the casts below are decided at run time.
    engine::RefPtr<SkeletonNode> three = spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    engine::RefPtr<SkeletonNode> four = spine4::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    EXPECT_TRUE(three->hasSkeleton() && four->hasSkeleton());
    EXPECT_TRUE(dynamic_cast<spine::SkeletonAnimation*>(three.get()));
    EXPECT_FALSE(dynamic_cast<spine4::SkeletonAnimation*>(three.get()));
    EXPECT_TRUE(dynamic_cast<spine4::SkeletonAnimation*>(four.get()));
    // The timeline action of one version leaves nodes of the other alone.
    engine::RefPtr<engine::Action> action = spine4::SpineActionInstant::create({"swing", 0, true});
    action->startWithTarget(three.get());
    action->update(1);
    EXPECT_EQ(three->getCurrent(0), nullptr);
    action->startWithTarget(four.get());
    action->update(1);
    ASSERT_TRUE(four->getCurrent(0));
    EXPECT_EQ(four->getCurrent(0)->getAnimation()->name, "swing");
}

TEST(SkeletonNodes, PlaysOnEnteringTheScene) {
    support::Stage stage;
    fixture::writeArmAssets();
    auto* node = stage.add(spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas"));
    int completions = 0;
    node->setTrackCompleteListener(node->setAnimation(0, "swing", true), [&](TrackEntry*) { ++completions; });
    stage.run(1);
    // Upper turns 90 degrees in a second here, so a tolerance of 2 degrees allows about 0.022 s of
    // difference in frame timing.
    EXPECT_THAT(upperRotation(*node), FloatNear(90, 2));
    stage.run(3.5);
    // 4.5 s have run in all; passes of 2 s end at 2 s and 4 s.
    EXPECT_EQ(completions, 2);
    // The third pass is only 0.5 s old and has not reached its draw order key at 1 s, yet the
    // reversed order set in the pass before still stands.
    EXPECT_THAT(node->getDrawOrderSlots(),
                ElementsAre(std::pair<std::string, int>("lowerSlot", 1), std::pair<std::string, int>("upperSlot", 0)));
}

TEST(SkeletonNodes, FilesThatDoNotLoadLeaveTheNodeEmpty) {
    support::Stage stage;
    fixture::writeArmAssets(false);
    support::LogCapture log;
    EXPECT_FALSE(spine::SkeletonAnimation::createWithBinaryFile("none.skel", "arm.atlas")->hasSkeleton());
    EXPECT_FALSE(spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "none.atlas")->hasSkeleton());
    // The atlas is listed first although the skeleton was asked for first. The existing arm files
    // do not appear.
    EXPECT_THAT(engine::MissingAssets::list(), ElementsAre("atlas:none.atlas", "skeleton:none.skel"));
    EXPECT_FALSE(spine4::SkeletonRenderer::spineFileAvailable("arm.skel", "arm.atlas"));  // No gold region.
    fixture::writeArmAssets(true);
    // The same two names are asked for again after the rewrite, so the answer must follow the
    // present content of the files and not the earlier result.
    EXPECT_TRUE(spine4::SkeletonRenderer::spineFileAvailable("arm.skel", "arm.atlas"));
    // The test takes ownership here and lends the atlas to the reader as a plain pointer.
    spine::Atlas* atlas = Atlas::load("arm.atlas").release();
    spine::SkeletonBinary reader(atlas);
    std::unique_ptr<SkeletonData> data(reader.readSkeletonDataFile("arm.skel"));
    ASSERT_TRUE(data);
    ASSERT_EQ(atlas->getRegions().size(), 3u);
    EXPECT_EQ(atlas->getRegions()[2].name, "arm/gold");
    // 24 is the size in the atlas line, twice the width of 12 that the skeleton gives this
    // attachment.
    EXPECT_EQ(atlas->getRegions()[2].originalWidth, 24);
    // `reader` and `data` are destroyed after this, so their destructors must not touch the atlas.
    delete atlas;
}

TEST(SkeletonNodes, NewDataKeepsTheAtlasItOwns) {
    support::Stage stage;
    fixture::writeArmAssets();
    engine::RefPtr<SkeletonNode> node = spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    Atlas* atlas = node->getAtlas();
    auto* data = SkeletonBinary::read(fixture::armFile(), "arm").release();
    // `true` hands the data to the node, hence the release() above. Only the skeleton data is
    // replaced; the atlas from the file stays with the node.
    ASSERT_TRUE(node->initWithData(data, true));
    EXPECT_EQ(node->getAtlas(), atlas);
    EXPECT_TRUE(node->ownsAtlas());
    EXPECT_EQ(atlas->getRegions().size(), 3u);
    ASSERT_TRUE(node->initWithData(data, true));  // The same data again is not freed under the node.
    EXPECT_EQ(node->getSkeletonData()->bones.size(), 3u);
}

TEST(SkeletonNodes, FileReloadingWaitsForBothNames) {
    support::Stage stage;
    fixture::writeArmAssets();
    engine::RefPtr<spine4::SkeletonAnimation> node = spine4::SkeletonAnimation::create();
    node->setDataFile("arm.skel");
    EXPECT_FALSE(node->hasSkeleton());
    // The second name completes the pair and starts the load at once. Giving the same name again
    // further down loads anew and drops the track that was set.
    node->setAtlasFile("arm.atlas");
    ASSERT_TRUE(node->hasSkeleton());
    EXPECT_TRUE(node->ownsSkeletonData() && node->ownsAtlas());
    node->setAnimation(0, "swing", true);
    node->setAtlasFile("arm.atlas");
    EXPECT_TRUE(node->hasSkeleton());
    EXPECT_EQ(node->getCurrent(0), nullptr);  // Loaded again, with fresh tracks.
}

TEST(EditorSkeleton, ShowsAFrame) {
    support::Stage stage;
    fixture::writeArmAssets();
    auto* node = stage.add(spine4::EditorSkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas"));
    EXPECT_THAT(node->getAnimationNames(), ElementsAre("swing", "lift"));
    EXPECT_THAT(node->getSkinNames(), ElementsAre("default", "gold"));
    EXPECT_FLOAT_EQ(node->getDuration("swing"), 2);
    EXPECT_FLOAT_EQ(node->getDuration("jump"), 0);
    EXPECT_FALSE(engine::Scheduler::getInstance()->isUpdateScheduled(node));  // Idle until told to play.
    const struct {
        SkeletonFrame frame;
        float rotation;
    } cases[] = {
        {{"swing", 0.5f, false}, 45},
        {{"swing", 5, false}, 0},     // Held at its end, 2 s.
        {{"swing", 4.5f, true}, 45},  // 0.5 s into the third pass.
        {{"swing", -1, true}, 0},     // Its first moment.
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.time);
        node->setFrame(c.frame);
        // No frame has run since setFrame(), so that call has to pose the bones itself.
        EXPECT_THAT(upperRotation(*node), FloatNear(c.rotation, 1e-3));
    }
    // Leaves upper at 90 degrees, so that the unknown name after it has a pose to undo: the node
    // goes to the empty animation and the setup pose instead of keeping the last frame.
    node->setFrame({"swing", 1, false});
    node->setFrame({"jump", 1, false});
    EXPECT_THAT(upperRotation(*node), FloatNear(0, 1e-4));
    EXPECT_EQ(node->getCurrent(0)->getAnimation(), &AnimationState::emptyAnimation());
    stage.run(1);
    EXPECT_THAT(upperRotation(*node), FloatNear(0, 1e-4));
}

TEST(EditorSkeleton, ReloadsAtItsScaleOnceBothPathsAreKnown) {
    support::Stage stage;
    fixture::writeArmAssets();
    engine::RefPtr<spine4::EditorSkeletonAnimation> node = spine4::EditorSkeletonAnimation::create();
    node->setAnimationScale(2);  // Only stored.
    node->setDataFile("arm.skel");
    node->setAtlasFile("arm.atlas");
    EXPECT_FALSE(node->hasSkeleton());  // The editor node stores paths without loading.
    // With both paths stored, a change of scale is what triggers the load.
    node->setAnimationScale(3);
    ASSERT_TRUE(node->hasSkeleton());
    // The file places upper at x = 10, and 10 * 3 = 30. The scale of 2 stored earlier would have
    // given 20.
    EXPECT_FLOAT_EQ(node->getSkeletonData()->bones[1].x, 30);
    EXPECT_THAT(node->getAnimationNames(), ElementsAre("swing", "lift"));
    EXPECT_FALSE(node->isAutoPlay());
}

TEST(EditorSkeleton, AutoPlayPlaysOnFromTheFrame) {
    support::Stage stage;
    fixture::writeArmAssets();
    auto* node = stage.add(spine4::EditorSkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas"));
    node->setFrame({"swing", 0.5f, true});
    node->setAutoPlay(true);
    // Turning auto play on must not restart the animation: the pose is still that of 0.5 s, and
    // another 0.5 s brings it to the 90 degree key.
    EXPECT_THAT(upperRotation(*node), FloatNear(45, 1e-3));
    stage.run(0.5);
    EXPECT_THAT(upperRotation(*node), FloatNear(90, 3));
    node->setAutoPlay(false);
    const float frozen = upperRotation(*node);
    stage.run(0.5);
    // Compared without a tolerance of its own, since a stopped node should not move at all while
    // the stage runs.
    EXPECT_FLOAT_EQ(upperRotation(*node), frozen);
}

TEST(EditorSkeleton, NullFrameActionEmptiesWithoutPlaying) {
    support::Stage stage;
    fixture::writeArmAssets();
    auto* node = stage.add(spine4::EditorSkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas"));
    node->setFrame({"swing", 1, true});
    // The name "Null" makes the action empty the track. It must not schedule updates on the idle
    // editor node, whereas the "swing" action below does.
    engine::RefPtr<engine::Action> action = spine4::SpineActionInstant::create({"Null", 0, true});
    action->startWithTarget(node);
    action->update(1);
    EXPECT_EQ(node->getCurrent(0)->getAnimation(), &AnimationState::emptyAnimation());
    EXPECT_FALSE(engine::Scheduler::getInstance()->isUpdateScheduled(node));
    engine::RefPtr<engine::Action> play = spine4::SpineActionInstant::create({"swing", 0, true});
    play->startWithTarget(node);
    play->update(1);
    EXPECT_TRUE(engine::Scheduler::getInstance()->isUpdateScheduled(node));
}

TEST(SkeletonContent, TheBatAndTheRainbowShellDraw) {
    support::Stage stage(support::Stage::kOffscreenGL, {400, 200});
    // This test reads content files from "bin" instead of the fixture's arm, so the names, region
    // counts and colours below depend on those files.
    engine::FileUtils::getInstance()->addSearchPath("bin");
    auto* bat = stage.add(spine::SkeletonAnimation::createWithBinaryFile("spine_bat.skel", "spine_bubble.atlas"));
    auto* star =
        stage.add(spine::SkeletonAnimation::createWithBinaryFile("spine_prop_star_exp.skel", "spine_prop.atlas"));
    ASSERT_TRUE(bat->hasSkeleton());
    ASSERT_TRUE(star->hasSkeleton());
    bat->setPosition(100, 90);
    bat->setScale(2);
    star->setPosition(300, 100);
    star->setColor({255, 90, 90});
    bat->setAnimation(0, "fly_start", true);
    star->setAnimation(0, "in", false);
    // Queued behind "in" with a delay of 0, so it follows when "in" is over, which the check of
    // the current track expects within 0.55 s.
    star->addAnimation(0, "idle", true, 0);
    stage.run(0.55);
    EXPECT_EQ(bat->drawnRegions(), 3);
    EXPECT_EQ(star->drawnRegions(), 8);
    EXPECT_EQ(star->getCurrent(0)->getAnimation()->name, "idle");
    // Set SKELETON_SHOT to a file path to keep the picture; unset, nothing is written.
    if (const char* shot = std::getenv("SKELETON_SHOT")) stage.saveScreenshot(shot);
    // The bat's purple body lies above its bone; the star is tinted red.
    const auto body = stage.pixel(100, 90 + 20 + 14 * 2 - 10);
    // The point read is at y = 90 + 20 + 28 - 10 = 128, which is 38 above the bat's position.
    EXPECT_GT(body.b, body.g);
    const auto centre = stage.pixel(300, 100);
    // The tint keeps red whole and cuts green to 90/255, so red must lead clearly.
    EXPECT_GT(centre.r, centre.g + 60);
}

}  // namespace
}  // namespace skeleton
