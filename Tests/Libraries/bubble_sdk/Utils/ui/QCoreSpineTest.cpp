/*
 * Checks skeleton nodes made from a small arm fixture: which skeleton data and atlas they share,
 * and how they play, mix, delay and end animations. The fixture's files are written anew in each
 * test, and the factories find them by name through the shared cache. Timing checks run the stage
 * for set spans, chosen around the lengths of the fixture's animations.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "Platform/skeleton/SkeletonFixture.h"
#include "bubble_sdk/Utils/ui/QCoreSpine.h"
#include "bubble_sdk/Utils/ui/SpineCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/stage/Stage.h"

namespace {

using testing::ElementsAre;

/// The arm of the skeleton fixture, also as a bubble skeleton on the shared bubble atlas.
void writeArm() {
    // The arm's own files come first, for the shared atlas is a copy of arm.atlas.
    skeleton::fixture::writeArmAssets();
    support::writeAsset("spine_bubble.atlas", engine::FileUtils::getInstance()->getStringFromFile("arm.atlas"));
}

TEST(QCoreSpine, BubbleSkeletonsShareOneParse) {
    support::Stage stage;
    writeArm();
    engine::RefPtr<QCoreSpine> first = QCoreSpine::createSpineBubble("arm", 0.5f);
    engine::RefPtr<QCoreSpine> second = QCoreSpine::createSpineBubble("arm", 1);
    ASSERT_TRUE(first->hasSkeleton());
    // Equal pointers show that the second node reused the first one's data. Neither scale nor
    // playback may therefore be kept in it, and a node does not own it.
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    EXPECT_EQ(first->getAtlas(), second->getAtlas());
    EXPECT_FALSE(first->ownsSkeletonData());
    EXPECT_FLOAT_EQ(first->getScale(), 0.5f);
    // A file that does not read is remembered as none, and its nodes stay empty.
    EXPECT_FALSE(QCoreSpine::createSpineBubble("wing", 1)->hasSkeleton());
    EXPECT_EQ(SpineCache::getInstance()->getSkeletonDataByName("wing.skel", first->getAtlas()), nullptr);
}

TEST(QCoreSpine, EachSharedFactoryUsesItsOwnAtlas) {
    support::Stage stage;
    skeleton::fixture::writeArmAssets();
    const std::string atlas = engine::FileUtils::getInstance()->getStringFromFile("arm.atlas");
    // Pairs each factory with the atlas file it must read; the file is written just before its
    // factory is called.
    const struct {
        QCoreSpine* (*create)(const std::string&, float);
        const char* atlas;
    } cases[] = {{QCoreSpine::createSpineBubble, "spine_bubble.atlas"},
                 {QCoreSpine::createSpineBubble2, "spine_bubble2.atlas"},
                 {QCoreSpine::createSpineUI, "spine_ui.atlas"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atlas);
        support::writeAsset(c.atlas, atlas);
        engine::RefPtr<QCoreSpine> node = c.create("arm", 2);
        ASSERT_TRUE(node->hasSkeleton());
        EXPECT_EQ(node->getAtlas(), SpineCache::getInstance()->getAtlasByName(c.atlas, false));
        EXPECT_FLOAT_EQ(node->getScale(), 2);
    }
}

TEST(QCoreSpine, AtlasRegionsBecomeSpriteFrames) {
    support::Stage stage;
    writeArm();
    // Passing true also registers the atlas regions as sprite frames, which can then be found by
    // name.
    SpineCache::getInstance()->getAtlasByName("arm.atlas", true);
    engine::SpriteFrame* gold = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("arm/gold.png");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->getOriginalSize(), engine::Size(24, 12));
}

TEST(QCoreSpine, SilentEventsReachTheCallback) {
    support::Stage stage;
    writeArm();
    auto* node = stage.add(QCoreSpine::createSpine("arm", 1));
    // Only events without a sound are handed to this callback; "step" has one, so the first run
    // hears nothing.
    std::vector<std::string> heard;
    node->play("lift", false, 0);  // Its event "step" carries a sound.
    node->setEventCallBack([&](spine::TrackEntry*, const char* name, spine::Event*) { heard.emplace_back(name); });
    stage.run(1.2);
    EXPECT_TRUE(heard.empty());
    node->play("swing", false, 0);  // Its event "hit" is silent.
    stage.run(1);
    EXPECT_THAT(heard, ElementsAre("hit"));
    node->setEventCallBack([&](spine::TrackEntry*, const char* name, spine::Event*) { heard.emplace_back(name); });
    node->playSpineAnim("swing", nullptr, false, false, 0);  // Starting it empties the callback.
    stage.run(1);
    EXPECT_THAT(heard, ElementsAre("hit"));
}

TEST(QCoreSpine, ADelayedAnimationRemovesItsNodeWhenDone) {
    support::Stage stage;
    writeArm();
    auto* node = stage.add(QCoreSpine::createSpine("arm", 1));
    int done = 0;
    // The animation waits 0.5 seconds, so nothing runs at 0.4 and "lift" runs at 0.6.
    node->playSpineAnim(
        "lift", [&] { ++done; }, true, false, 0.5f);
    stage.run(0.4);
    EXPECT_EQ(node->getRunningAnimName(0), nullptr);
    stage.run(0.2);
    EXPECT_STREQ(node->getRunningAnimName(0), "lift");
    // Held before the animation ends, since its end takes the node off the stage and the parent is
    // read afterwards.
    engine::RefPtr<QCoreSpine> held(node);
    stage.run(1.2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST(QCoreSpine, CrossFadesSetTheMixOfTheEntryTheyStartOrQueue) {
    support::Stage stage;
    writeArm();
    auto* node = stage.add(QCoreSpine::createSpine("arm", 1));
    // Both calls use track 1, so track 0 must stay empty. Each fade time belongs to its own entry:
    // 0.3 for the swing at once, 0.2 for the lift when its turn comes.
    node->crossFade("swing", false, 0.3f, 1);
    node->crossFadeQueued("lift", true, 0.2f, 1);
    ASSERT_STREQ(node->getRunningAnimName(1), "swing");
    EXPECT_FLOAT_EQ(node->getCurrent(1)->getMixDuration(), 0.3f);
    EXPECT_EQ(node->getCurrent(0), nullptr);
    stage.run(2.5);  // the swing lasts two seconds
    ASSERT_STREQ(node->getRunningAnimName(1), "lift");
    EXPECT_FLOAT_EQ(node->getCurrent(1)->getMixDuration(), 0.2f);
    EXPECT_TRUE(node->getCurrent(1)->getLoop());
}

TEST(QCoreSpine, RandomAndUnknownNames) {
    support::Stage stage;
    writeArm();
    engine::RefPtr<QCoreSpine> node = QCoreSpine::createSpine("arm", 1);
    std::set<std::string> played;
    // An empty prefix may choose any animation, while "l" fits only "lift". Each round reads the
    // name after the second call, and forty rounds make it very unlikely that a prefix being
    // ignored would go unnoticed.
    for (int i = 0; i < 40; ++i) {
        node->playRandom("");
        node->playRandom("l");
        played.insert(node->getRunningAnimName(0));
        EXPECT_FALSE(node->getCurrent(0)->getLoop());
    }
    EXPECT_THAT(played, ElementsAre("lift"));
    node->playRandom("zzz");  // Nothing begins so: what plays goes on.
    EXPECT_STREQ(node->getRunningAnimName(0), "lift");
    EXPECT_FLOAT_EQ(node->getAnimDuration("swing"), 2);
    // An unknown name has a duration of zero and is no error.
    EXPECT_FLOAT_EQ(node->getAnimDuration("zzz"), 0);
    // The reset clears the track, so no animation name is left.
    node->resetVar();
    EXPECT_EQ(node->getRunningAnimName(0), nullptr);
}

}  // namespace
