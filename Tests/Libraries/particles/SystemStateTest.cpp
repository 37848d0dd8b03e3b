/*
 * Checks the settings and the running state of a particle system apart from any emission. Tables
 * of inputs and expected results drive the clamping of settings, the global scale for each scaling
 * mode and the clock's wrap or stop. The remaining tests look at a newly made state, at clearing
 * its sub-emitter data, and at the helpers that choose a matrix between two spaces or turn a range
 * into a scale and an offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {
namespace {

// A zero duration is raised to 0.1 and a huge one cut to 100000, while a negative delay or speed
// becomes 0. The last row lies within the limits and must come through unchanged.
TEST(ReadOnlyState, ConsistencyClampsDurationDelayAndSpeed) {
    const struct {
        float length, delay, speed, wantLength, wantDelay, wantSpeed;
    } cases[] = {
        {0, -1, -2, 0.1f, 0, 0},
        {1e9f, 3, 2, 100000, 3, 2},
        {5, 0, 1, 5, 0, 1},
    };
    for (const auto& c : cases) {
        ParticleSystemReadOnlyState s;
        s.lengthInSec = c.length;
        s.startDelay = c.delay;
        s.speed = c.speed;
        s.CheckConsistency();
        EXPECT_EQ(s.lengthInSec, c.wantLength);
        EXPECT_EQ(s.startDelay, c.wantDelay);
        EXPECT_EQ(s.speed, c.wantSpeed);
    }
}

// The parent scales by 3, the node by (2, 3, 1) and the renderer by 2. Local mode leaves the
// parent out, giving 2 * (2, 3, 1) = (4, 6, 2), and the mode without scaling leaves just the
// render scale.
TEST(ReadOnlyState, GlobalScaleByScalingMode) {
    engine::RefPtr<engine::Node> parent = engine::Node::create();
    engine::RefPtr<engine::Node> node = engine::Node::create();
    parent->addChild(node.get());
    parent->setScale(3);
    node->setScaleX(2);
    node->setScaleY(3);
    node->setScaleZ(1);
    const struct {
        int32_t mode;
        engine::Vec3 want;
    } cases[] = {
        {kScalingHierarchy, {12, 18, 6}},  // the parent's 3 times the node's own, times the render scale 2
        {kScalingLocal, {4, 6, 2}},
        {kScalingNone, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        ParticleSystemReadOnlyState s;
        s.rendererScale = 2;
        s.scalingMode = c.mode;
        s.SetGlobalScale(*node, node->getNodeToWorldTransform());
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.globalScale[i], c.want[i], 1e-5f) << c.mode;
    }
}

TEST(SystemState, ClockWrapsOncePerTickOrStopsAtTheEnd) {
    const struct {
        bool looping;
        float dt;
        float time;
        uint32_t loops;
    } cases[] = {
        {true, 0.3f, 0.2f, 1},
        {true, 2.5f, 2.4f, 1},  // one wrap per call, however long the step
        {false, 0.3f, 1.0f, 0},
    };
    for (const auto& c : cases) {
        ParticleSystemReadOnlyState s;
        s.lengthInSec = 1;
        s.looping = c.looping;
        ParticleSystemState state(nullptr);
        state.time = 0.9f;
        // A command waiting during the tick must gain the step as time to simulate, and it gains
        // the whole dt even where the clock itself stops early.
        state.subEmitCommands.AddCommand({}, {}, {}, {}, kSubEmitterBirth, 0, 1, 0, 0, 0);
        state.Tick(s, c.dt);
        EXPECT_NEAR(state.time, c.time, 1e-6f);
        EXPECT_EQ(state.loopCount, c.loops);
        EXPECT_FLOAT_EQ(state.subEmitCommands.commands[0].timeToSimulate, c.dt);
    }
}

TEST(SystemState, StartsStoppedAndWaitingForARestart) {
    ParticleSystemState state(nullptr);
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.restartPending);
    EXPECT_TRUE(state.proceduralAllowed);
    EXPECT_EQ(state.emitterScale, engine::Vec3(1));
    EXPECT_TRUE(state.birthSubEmitters.empty());
    // One birth sub-emitter and one pending command give the clear call something to remove from
    // both containers.
    state.birthSubEmitters.append().inheritBits = 3;
    state.subEmitCommands.AddCommand({}, {}, {}, {}, kSubEmitterDeath, 0, 1, 0, 0, 0);
    state.ClearSubEmitterCommandBuffer();
    EXPECT_TRUE(state.birthSubEmitters.empty());
    EXPECT_EQ(state.subEmitCommands.count, 0);
}

TEST(Transforms, SpacesAndInverseLerp) {
    const engine::Mat4 localToWorld = glm::translate(engine::Mat4(1), engine::Vec3(5, 0, 0));
    engine::Mat4 m;
    // The two flags say whether each side is in local space. Equal flags need no conversion, so
    // the result is false, but the matrix is still set to identity and can be used without
    // checking.
    EXPECT_FALSE(GetTransformationMatrix(m, true, true, localToWorld));
    EXPECT_EQ(m, engine::Mat4(1));
    EXPECT_TRUE(GetTransformationMatrix(m, true, false, localToWorld));
    EXPECT_EQ(m, localToWorld);
    engine::Mat4 inverse;
    // With the flags the other way round the first matrix is the inverse, moving x by -5, and the
    // second undoes it, which is localToWorld again.
    EXPECT_TRUE(GetTransformationMatrices(m, inverse, false, true, localToWorld));
    EXPECT_EQ(m[3].x, -5);
    EXPECT_EQ(inverse, localToWorld);

    // The scale is 1 / (4 - 2) = 0.5 and the offset -2 * 0.5 = -1, so 2 maps to 0 and 4 to 1. An
    // empty range at 3 gives 1 / 0.001 = 1000 and -3 * 1000 = -3000.
    EXPECT_EQ(CalculateInverseLerpOffsetScale({2, 4}), std::make_pair(0.5f, -1.0f));
    const auto [scale, offset] = CalculateInverseLerpOffsetScale({3, 3});  // empty: taken as 0.001 wide
    EXPECT_NEAR(scale, 1000, 0.01f);
    EXPECT_NEAR(offset, -3000, 0.05f);
    // A range as a scene's setter stores it, unchecked: an end that is no finite number maps as (0, 1), and a width
    // whose inverse is no float as an empty range.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The last row has a width above zero, but 1 / 1e-40 overflows a float, so it takes the 0.001
    // width and a scale of 1000.
    const struct {
        float from, to, scale, offset;
    } ranges[] = {
        {std::nanf(""), 4, 1, 0}, {2, std::nanf(""), 1, 0}, {-kInf, 4, 1, 0}, {2, kInf, 1, 0}, {0, 1e-40f, 1000, 0}};
    for (const auto& r : ranges) {
        const auto [s, o] = CalculateInverseLerpOffsetScale({r.from, r.to});
        EXPECT_NEAR(s, r.scale, 0.01f) << r.from << " " << r.to;
        EXPECT_EQ(o, r.offset) << r.from << " " << r.to;
    }
}

}  // namespace
}  // namespace KPS
