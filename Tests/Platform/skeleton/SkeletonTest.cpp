/*
 * Tests the runtime below the nodes: the bytes of armFile() become SkeletonData, from which a Rig
 * builds a pose and an animation state that are stepped by hand. Several file tests alter those
 * bytes and expect a refusal, while the pose and track tests step to chosen times and compare with
 * values worked out from the arm's keys. Time moves by the given steps alone, so no frame rate
 * affects the results. A replaced entry ends one step after the change, which some of the
 * expectations count on.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonBinary.h"
#include "support/LogCapture.h"

namespace skeleton {
namespace {

using testing::ElementsAre;
using testing::FloatNear;

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one. Null is passed on when the read fails.
std::unique_ptr<SkeletonData> arm() {
    auto data = SkeletonBinary::read(fixture::armFile(), "arm");
    EXPECT_TRUE(data) << SkeletonBinary::lastError();
    return data;
}

/// A skeleton with its state, stepped as a node steps them.
struct Rig {
    // The order of these members matters, as they are initialised from top to bottom: mixes and
    // skeleton are built from *data, and state from mixes.
    std::unique_ptr<SkeletonData> data = arm();
    AnimationStateData mixes{*data};
    Skeleton skeleton{*data};
    AnimationState state{mixes};
    std::vector<std::string> heard;

    Rig() {
        // The listener captures `this`, so a Rig has to stay where it was built.
        state.setEventListener([this](TrackEntry* entry, const Event& event) {
            heard.push_back(entry->getAnimation()->name + ":" + event.getData().getName());
        });
    }
    // The order is fixed: update() moves the tracks' time, apply() writes the local pose for that
    // time, and updateWorldTransform() derives world positions from it.
    void step(float seconds) {
        state.update(seconds);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    // The index from findBone() is used unchecked, so the name must be one of the arm's bones.
    const Skeleton::Bone& bone(const char* name) { return skeleton.bones()[data->findBone(name)]; }
};

TEST(SkeletonFile, ReadsTheArmInFileOrder) {
    auto data = arm();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getAnimations().size(), 2u);
    EXPECT_EQ(data->getAnimations()[0]->getName(), "swing");
    EXPECT_FLOAT_EQ(data->getAnimations()[0]->getDuration(), 2);
    EXPECT_EQ(data->getAnimations()[1]->getName(), "lift");
    EXPECT_EQ(data->events[1].getAudioPath(), "sounds/step");
    EXPECT_EQ(data->skins[0].find(1, "lowerPic")->path, "arm/lower");
    EXPECT_EQ(data->skins[0].find(0, "upperPic")->path, "upperPic");  // No path: the attachment's own name.
}

TEST(SkeletonFile, EveryTruncationGivesNoDataAndOneLine) {
    const std::string whole = fixture::armFile();
    // Each proper prefix is tried, from no bytes to all but the last. A single byte too many is
    // refused as well, so a file must end exactly where its content does.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        support::LogCapture log;
        EXPECT_FALSE(SkeletonBinary::read(std::string_view(whole).substr(0, size), "arm.skel"));
        EXPECT_EQ(log.count("Skeleton arm.skel is not read"), 1);
    }
    support::LogCapture log;
    EXPECT_FALSE(SkeletonBinary::read(whole + "x", "arm.skel"));
    EXPECT_EQ(log.count("bytes follow its end"), 1);
}

TEST(SkeletonFile, InconsistentFilesGiveNoData) {
    const std::string whole = fixture::armFile();
    // The first "upper" in the file is the bone's name. Skipping its 5 letters gives the position
    // of its parent index.
    const size_t upperParent = whole.find("upper") + 5;
    // The lengths are passed because the byte strings contain zeros. Bone 5 does not come before
    // upper, which is bone 1, and four ff bytes read as -1, the parent value of the root.
    const struct {
        const char* what;
        size_t at;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"magic", 0, "XSKL", "it is not a skeleton file"},
        {"version", 4, std::string("\x02\0\0\0", 4), "its version is not 1"},
        {"a parent after its bone", upperParent, std::string("\x05\0\0\0", 4),
         "a bone's parent is not an earlier bone"},
        {"a second root", upperParent, std::string("\xff\xff\xff\xff", 4), "a bone's parent is not an earlier bone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string broken = whole;
        broken.replace(c.at, c.bytes.size(), c.bytes);
        support::LogCapture log;
        EXPECT_FALSE(SkeletonBinary::read(broken, "arm.skel"));
        EXPECT_EQ(SkeletonBinary::lastError(), c.error);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(SkeletonFile, AnEventOrSlotOutOfRangeGivesNoData) {
    std::string broken = fixture::armFile();
    // The last event key of "lift" names event 1; make it 9.
    const size_t at = broken.size() - (4 + 4 + 4 + 2);
    // The last key ends with its event index, an int, a float and the two length bytes of an empty
    // string, so `at` is the low byte of the index. The arm has just events 0 and 1.
    broken[at] = 9;
    support::LogCapture log;
    EXPECT_FALSE(SkeletonBinary::read(broken, "arm.skel"));
    EXPECT_EQ(SkeletonBinary::lastError(), "a event index is out of range");
}

TEST(SkeletonPose, BonesFollowTheirParents) {
    Rig rig;
    // Nothing has been stepped yet, so a new Skeleton must already have world positions: 0 + 10 +
    // 20 = 30.
    EXPECT_THAT(rig.bone("lower").worldX, FloatNear(30, 1e-4));
    rig.state.setAnimation(0, "swing", true);
    // Upper turns 0 -> 90 -> 0 over 2 s; 4.5 s is 0.5 s into the third pass.
    const struct {
        float step;
        float angle;
    } angles[] = {{0, 0}, {0.5f, 45}, {0.5f, 90}, {0.5f, 45}, {3, 45}};
    // The steps add up, so the angles are checked at 0, 0.5, 1, 1.5 and 4.5 s.
    for (const auto& a : angles) {
        rig.step(a.step);
        SCOPED_TRACE(rig.state.getCurrent(0)->getTrackTime());
        EXPECT_THAT(rig.bone("upper").rotation, FloatNear(a.angle, 1e-3));
    }
    rig.skeleton.setToSetupPose();
    rig.state.setAnimation(0, "swing", false);
    rig.step(1);
    // Upper stands at (10, 0) and is turned by 90 degrees, which takes lower's offset of (20, 0)
    // to (0, 20) and lower itself to (10, 20).
    EXPECT_THAT(rig.bone("lower").worldX, FloatNear(10, 1e-3));
    EXPECT_THAT(rig.bone("lower").worldY, FloatNear(20, 1e-3));
    rig.step(5);  // Not looping: held at its end.
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(0, 1e-3));
}

TEST(SkeletonPose, DrawOrderAndSkins) {
    Rig rig;
    rig.state.setAnimation(0, "swing", true);
    rig.step(0.9f);
    EXPECT_THAT(rig.skeleton.drawOrder(), ElementsAre(0, 1));
    // 0.9 + 0.2 = 1.1 s passes the draw order key at 1 s.
    rig.step(0.2f);
    EXPECT_THAT(rig.skeleton.drawOrder(), ElementsAre(1, 0));
    EXPECT_EQ(rig.skeleton.slots()[1].attachment->path, "arm/lower");
    EXPECT_TRUE(rig.skeleton.setSkin("gold"));
    EXPECT_EQ(rig.skeleton.slots()[1].attachment->path, "arm/gold");
    EXPECT_EQ(rig.skeleton.slots()[0].attachment->path, "upperPic");  // From the default skin.
    // An unknown skin is refused and the one in use stays on.
    EXPECT_FALSE(rig.skeleton.setSkin("silver"));
    EXPECT_EQ(rig.skeleton.slots()[1].attachment->path, "arm/gold");
    rig.skeleton.setToSetupPose();
    EXPECT_THAT(rig.skeleton.drawOrder(), ElementsAre(0, 1));
}

TEST(SkeletonTracks, CompletionEachLoopAndEventsEachPass) {
    Rig rig;
    int completions = 0;
    rig.state.setAnimation(0, "swing", true)->setCompleteListener([&](TrackEntry*) { ++completions; });
    rig.step(0);
    rig.step(0.5f);  // Event at 0.5 s is reached.
    EXPECT_THAT(rig.heard, ElementsAre("swing:hit"));
    rig.step(1.6f);  // 2.1 s: one pass done.
    EXPECT_EQ(completions, 1);
    // Passes end at 4 s and 6 s, and "hit" falls at 2.5 s and 4.5 s; the next would be at 6.5 s.
    rig.step(4);  // 6.1 s: two more passes, two more events.
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(rig.heard.size(), 3u);
}

TEST(SkeletonTracks, AnAnimationOfNearlyNoLengthLoopsABoundedNumberOfPasses) {
    Rig rig;
    for (auto& animation : rig.data->animations) {
        if (animation->name == "lift") animation->duration = 1e-30f;  // more passes in a second than a long holds
    }
    int completions = 0;
    rig.state.setAnimation(0, "lift", true)->setCompleteListener([&](TrackEntry*) { ++completions; });
    rig.step(0);
    rig.step(1);
    EXPECT_GT(completions, 0);
    // One second holds about 1e30 passes of this length, so reporting each of them would never
    // finish.
    EXPECT_LE(completions, 65);
}

TEST(SkeletonTracks, OnceCompletesOnceAndQueuedFollows) {
    Rig rig;
    int completions = 0, ends = 0;
    TrackEntry* lift = rig.state.setAnimation(0, "lift", false);
    lift->setCompleteListener([&](TrackEntry*) { ++completions; });
    lift->setEndListener([&](TrackEntry*) { ++ends; });
    TrackEntry* swing = rig.state.addAnimation(0, "swing", false, 0);
    // A delay of 0 is replaced by the moment the entry before it ends: lift lasts 1 s and no mix
    // is set, which gives 1.
    EXPECT_FLOAT_EQ(swing->getDelay(), 1);
    rig.step(0.5f);
    EXPECT_THAT(rig.bone("root").y, FloatNear(50, 1e-3));
    EXPECT_THAT(rig.heard, ElementsAre("lift:step"));
    rig.step(1);  // 1.5 s: lift completed at 1 s, swing is 0.5 s in.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ends, 0);  // Lift leaves once the change to swing has been shown whole.
    rig.step(0);
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(rig.state.getCurrent(0), swing);
    // The 0.5 s by which the step overshot lift's end is carried into swing, which puts it right
    // on its "hit" key.
    EXPECT_THAT(swing->getTrackTime(), FloatNear(0.5f, 1e-5));
    EXPECT_THAT(rig.heard, ElementsAre("lift:step", "swing:hit"));
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(45, 1e-3));
}

TEST(SkeletonTracks, MixingFadesFromTheOldAnimation) {
    Rig rig;
    // The mix is set for the change from swing to lift, in that order.
    rig.mixes.setMix("swing", "lift", 0.5f);
    rig.state.setAnimation(0, "swing", true);
    rig.step(1);  // Upper at 90.
    TrackEntry* lift = rig.state.setAnimation(0, "lift", false);
    EXPECT_FLOAT_EQ(lift->getMixDuration(), 0.5f);
    rig.step(0.25f);
    // Half way: swing is at 1.25 s (upper 67.5), faded half to setup (0) => 33.75; lift at 0.25 s gives 25, halved.
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(33.75f, 1e-3));
    EXPECT_THAT(rig.bone("root").y, FloatNear(12.5f, 1e-3));
    // The 0.5 s fade is now complete: nothing of swing is left, and root has the full 50 of lift
    // at 0.5 s.
    rig.step(0.25f);
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(0, 1e-3));
    EXPECT_THAT(rig.bone("root").y, FloatNear(50, 1e-3));
}

TEST(SkeletonTracks, EmptyAnimationAndClearing) {
    Rig rig;
    int ends = 0;
    rig.state.setAnimation(0, "swing", true)->setEndListener([&](TrackEntry*) { ++ends; });
    rig.step(1);
    // Track 0 with a mix of 0 s, so swing is dropped without a fade.
    rig.state.setEmptyAnimation(0, 0);
    rig.skeleton.setToSetupPose();
    rig.step(0);  // Advancing by 0 applies the empty animation: the setup pose stands.
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(0, 1e-4));
    rig.step(0);
    // Swing's end is reported by the second step, after the change has been applied once.
    EXPECT_EQ(ends, 1);
    EXPECT_THAT(rig.bone("upper").rotation, FloatNear(0, 1e-4));
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation(), &AnimationState::emptyAnimation());
    rig.state.clearTracks();
    // Unlike the empty animation, which is an entry of its own, a cleared track has no current
    // entry.
    EXPECT_EQ(rig.state.getCurrent(0), nullptr);
    // An unknown name gives no entry, so a listener can be chained only to a name that exists.
    EXPECT_EQ(rig.state.setAnimation(0, "nothing", true), nullptr);
}

TEST(SkeletonTracks, AListenerMaySwitchTheAnimation) {
    Rig rig;
    // The listener replaces the very entry whose completion is being reported, so the state must
    // not rely on that entry staying current after the call.
    rig.state.setAnimation(0, "lift", false)->setCompleteListener([&](TrackEntry*) {
        rig.state.setAnimation(0, "swing", true);
    });
    // 1.2 s passes lift's end at 1 s, so the listener runs inside this step.
    rig.step(1.2f);
    ASSERT_TRUE(rig.state.getCurrent(0));
    EXPECT_EQ(rig.state.getCurrent(0)->getAnimation()->name, "swing");
}

}  // namespace
}  // namespace skeleton
