/*
 * Evaluates keyframe curves of floats, vectors and quaternions inside, before and after their
 * keys, and checks the segment cache along with the results. Evaluate fills that cache as it goes,
 * so the order of calls within a test matters: the cache fields are read right after the
 * evaluation that set them. The later tests cover inserting keys, the wrap codes and the helpers
 * that scale or shift a whole curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "particles/curves/AnimationCurve.h"

namespace KPS {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// With slope 1 at both keys the curve is the straight line value = time, so a wrapped time can be
// read straight from the result.
AnimationCurve linear(float lastTime = 1) {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 0, 1, 1));
    curve.AddKey(Keyframe(lastTime, lastTime, 1, 1));
    return curve;
}

TEST(AnimationCurve, FewerThanTwoKeysGiveTheKeyOrZero) {
    AnimationCurve none;
    EXPECT_EQ(none.Evaluate(0.3f), 0);
    AnimationCurve one;
    one.AddKey(Keyframe(0.5f, 7));
    for (float t : {-3.0f, 0.5f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7);

    AnimationCurveTpl<engine::Vec3> vectors;
    EXPECT_EQ(vectors.Evaluate(1), engine::Vec3(0));
    AnimationCurveTpl<engine::Quaternion> rotations;
    EXPECT_EQ(rotations.Evaluate(1), engine::Quaternion(0, 0, 0, 0));
}

TEST(AnimationCurve, KeysFromATimeAndAValueHaveFlatSlopes) {
    // Flat slopes on both keys: the value at 0.25 is p1 (3u^2 - 2u^3) = 2 x 0.15625 in every component.
    AnimationCurveTpl<engine::Quaternion> rotations;
    rotations.AddKey({0, engine::Quaternion(0, 0, 0, 0)});
    rotations.AddKey({1, engine::Quaternion(2, 2, 2, 2)});
    const engine::Quaternion q = rotations.Evaluate(0.25f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(q[i], 0.3125f) << i;
}

// Past the last key the value no longer changes, so one cache entry from time 1 to infinity serves
// 5 and 7 alike.
TEST(AnimationCurve, ClampsAfterTheLastKeyThroughTheCache) {
    AnimationCurve curve = linear();
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f}) EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f);
    EXPECT_EQ(curve.Evaluate(5), 1);
    EXPECT_EQ(curve.cache.time, 1);
    EXPECT_EQ(curve.cache.timeEnd, kInf);
    EXPECT_TRUE(curve.cache.Covers(7));
    EXPECT_EQ(curve.Evaluate(7), 1);
}

TEST(AnimationCurve, PreClampCachesAWindowOfAThousand) {
    AnimationCurve curve = linear();
    curve.GetKey(0).value = 2;
    // The key was changed in place through GetKey, so the cache has to be dropped by hand before
    // the next evaluation.
    curve.InvalidateCache();
    EXPECT_EQ(curve.Evaluate(-5), 2);
    // Before the first key the window reaches from 1000 below the asked time up to that key: -5 -
    // 1000 = -1005. A time of -2000 lies outside it and starts a new window at -3000.
    EXPECT_EQ(curve.cache.time, -1005);
    EXPECT_EQ(curve.cache.timeEnd, 0);
    EXPECT_FALSE(curve.cache.Covers(-2000));
    EXPECT_EQ(curve.Evaluate(-2000), 2);
    EXPECT_EQ(curve.cache.time, -3000);
}

TEST(AnimationCurve, LoopsAndPingPongs) {
    AnimationCurve loop = linear();
    loop.SetPostInfinity(2);
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-6f);
    // The cached segment is held in unwrapped time, so it covers the second pass, 1 to 2, and not
    // 0 to 1.
    EXPECT_EQ(loop.cache.time, 1);
    EXPECT_EQ(loop.cache.timeEnd, 2);

    AnimationCurve pingPong = linear(2);
    pingPong.SetPostInfinity(4);
    // Over a length of 2, there and back takes 4: time 3 is on the way back at 4 - 3 = 1, and 4.5
    // is 0.5 into the next round.
    EXPECT_FLOAT_EQ(pingPong.WrapTime(3), 1);
    EXPECT_FLOAT_EQ(pingPong.WrapTime(4.5f), 0.5f);
    EXPECT_NEAR(pingPong.Evaluate(3), 1, 1e-6f);
    EXPECT_FALSE(pingPong.cache.Covers(3));  // ping-pong is evaluated without the cache
}

TEST(AnimationCurve, KeysAtOneTimeLoopWithoutNaN) {
    AnimationCurve curve;
    // Pushing into Keys directly goes round AddKey, which refuses a second key at the same time.
    // The curve then has length 0, and wrapping must not divide by it.
    curve.Keys().push_back(Keyframe(1, 4));
    curve.Keys().push_back(Keyframe(1, 4));
    curve.InternalPostInfinity() = kInternalLoop;
    curve.InternalPreInfinity() = kInternalPingPong;
    EXPECT_EQ(curve.Evaluate(3), 4);
    EXPECT_EQ(curve.Evaluate(-3), 4);
}

TEST(AnimationCurve, OnlyPlusInfinityMakesASteppedSegment) {
    AnimationCurve stepped;
    stepped.AddKey(Keyframe(0, 1, 0, kInf));
    stepped.AddKey(Keyframe(1, 3));
    float uncached = 0;
    stepped.EvaluateWithoutCache(0.6f, uncached);
    EXPECT_EQ(stepped.Evaluate(0.6f), 1);
    EXPECT_EQ(uncached, 1);
    EXPECT_EQ(stepped.EvaluateClamp(0.99f), 1);

    AnimationCurve minus;
    minus.AddKey(Keyframe(0, 1, 0, -kInf));
    minus.AddKey(Keyframe(1, 3));
    EXPECT_NE(minus.Evaluate(0.6f), 1);

    AnimationCurveTpl<engine::Vec3> perComponent;
    perComponent.AddKey({0, engine::Vec3(1, 1, 1), engine::Vec3(0), engine::Vec3(kInf, 0, 0)});
    perComponent.AddKey({1, engine::Vec3(3, 3, 3), engine::Vec3(0), engine::Vec3(0)});
    const engine::Vec3 v = perComponent.Evaluate(0.5f);
    // Each component is stepped by its own slope: x holds 1 until the next key, while y has flat
    // slopes and is halfway from 1 to 3.
    EXPECT_EQ(v.x, 1);
    EXPECT_FLOAT_EQ(v.y, 2);
}

TEST(AnimationCurve, AddKeyKeepsTimesUnique) {
    AnimationCurve curve = linear();
    // AddKey returns the new key's index, or -1 when a key already has that time.
    EXPECT_EQ(curve.AddKey(Keyframe(0, 5)), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.5f, 5)), 1);
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 5);
    EXPECT_EQ(curve.FindIndex(0.7f), 1);
    // FindIndex gives the key that begins the segment around a time; at the last key no segment
    // begins.
    EXPECT_EQ(curve.FindIndex(1.0f), -1);
}

// Codes do not all survive a round trip: 3 and 0 are both kept as clamp, which reads back as 8.
TEST(AnimationCurve, WrapCodesMapBothWays) {
    const struct {
        int set, internal, get;
    } cases[] = {{2, kInternalLoop, 2}, {4, kInternalPingPong, 4}, {3, kInternalClamp, 8}, {0, kInternalClamp, 8}};
    for (const auto& c : cases) {
        AnimationCurve curve;
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(curve.InternalPreInfinity(), c.internal);
        EXPECT_EQ(curve.GetPreInfinity(), c.get);
        EXPECT_EQ(curve.GetPostInfinity(), c.get);
    }
}

TEST(AnimationCurve, ScalingTimeDividesTheSlopes) {
    AnimationCurve curve = linear();
    ScaleCurveTime(curve, 2);
    EXPECT_EQ(curve.GetKey(1).time, 2);
    EXPECT_EQ(curve.GetKey(0).outSlope, 0.5f);
    EXPECT_EQ(curve.GetKey(1).inSlope, 0.5f);
    ScaleCurveValue(curve, 3);
    OffsetCurveValue(curve, 1);
    OffsetCurveTime(curve, 1);
    // The end value goes 1 x 3 + 1 = 4 and the slope 0.5 x 3 = 1.5. Offsets leave slopes alone,
    // and the times 0 to 2 become 1 to 3.
    EXPECT_EQ(curve.GetKey(1).value, 4);
    EXPECT_EQ(curve.GetKey(1).inSlope, 1.5f);
    EXPECT_EQ(curve.GetRange(), std::make_pair(1.0f, 3.0f));
    EXPECT_EQ(AnimationCurve().GetRange(), std::make_pair(kInf, -kInf));
}

}  // namespace
}  // namespace KPS
