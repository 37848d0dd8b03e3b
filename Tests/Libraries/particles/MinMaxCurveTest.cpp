/*
 * Checks that a curve gives the same numbers in its two forms: the keys themselves, and the
 * polynomials that Rebuild bakes from state, scalar and keys. A test picks a state and scalar,
 * fills in keys, calls Rebuild and compares the results with values worked out by hand. Rebuild
 * has to follow the last change, since it decides isOptimized, which in turn picks the evaluation
 * mode. Further tests cover the polynomial of up to eight segments, integration, the cubic root
 * solver and the functions that force a curve into polynomial shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "particles/curves/MinMaxCurve.h"

namespace KPS {
namespace {

void setKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys) {
    curve.Assign(keys.begin(), keys.end());
}

TEST(MinMaxCurve, DefaultIsOneEverywhere) {
    MinMaxCurve curve;
    EXPECT_FALSE(curve.isOptimized);
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_EQ(Evaluate(curve, t, 0.3f), 1);
    EXPECT_EQ(curve.FindMinMax(), std::make_pair(1.0f, 1.0f));
    curve.minMaxState = kMMCCurve;
    curve.Rebuild();
    EXPECT_TRUE(curve.isOptimized);
    EXPECT_EQ(curve.EvalMode(), kEMOptimized);
    EXPECT_EQ(Evaluate(curve, 0.7f, 0.2f), 1);
}

// The end keys may miss 0 and 1 by a little: 0.00005 and 0.99995 still count, 0.0002 does not.
// Four keys fail even over the full range, because this form has one split time and so room for
// two segments.
TEST(MinMaxCurve, OptimisedFormNeedsAtMostThreeKeysFromZeroToOne) {
    const struct {
        std::initializer_list<Keyframe> keys;
        bool optimised;
    } cases[] = {
        {{{0.00005f, 1}, {0.99995f, 2}}, true},
        {{{0.0002f, 1}, {1, 2}}, false},
        {{{0, 1}, {0.3f, 2}, {0.6f, 2}, {1, 2}}, false},
        {{{0, 1}, {0.5f, 3}, {1, 2}}, true},
    };
    for (const auto& c : cases) {
        MinMaxCurve curve;
        curve.minMaxState = kMMCCurve;
        setKeys(curve.maxCurve(), c.keys);
        curve.Rebuild();
        EXPECT_EQ(curve.isOptimized, c.optimised) << c.keys.size();
        EXPECT_EQ(curve.EvalMode(), c.optimised ? kEMOptimized : kEMSlow);
    }
}

TEST(MinMaxCurve, ThreeKeysSplitAtTheMiddleKey) {
    MinMaxCurve curve;
    curve.minMaxState = kMMCCurve;
    curve.scalar = 2;
    setKeys(curve.maxCurve(), {{0, 0, 1, 1}, {0.3f, 0.3f, 1, -1}, {1, 0, -1, 0}});
    curve.Rebuild();
    // The scalar is baked into the polynomial but not into the key curve, so the loop below
    // doubles the latter. Up to the split the keys lie on the line t, hence 2 x 0.3 = 0.6 at the
    // middle key.
    const OptimizedPolynomialCurve& poly = curve.polyCurves.max;
    EXPECT_EQ(poly.splitTime, 0.3f);
    EXPECT_NEAR(poly.Evaluate(0.3f), 0.6f, 1e-5f);  // segment 0 at its end
    // The second segment takes its time from the split, not from 0.
    EXPECT_EQ(poly.Evaluate(0.31f), poly.segments[1].At(0.31f - 0.3f));
    for (float t : {0.1f, 0.3f, 0.31f, 0.8f}) {
        EXPECT_NEAR(poly.Evaluate(t), 2 * curve.maxCurve().Evaluate(t), 1e-5f) << t;
    }
}

TEST(MinMaxCurve, StatesBlendByTheRandomFactor) {
    MinMaxCurve two;
    two.minMaxState = kMMCTwoCurves;
    two.scalar = 2;
    setKeys(two.maxCurve(), {{0, 4}, {1, 4}});
    setKeys(two.minCurve(), {{0, 1}, {1, 1}});
    for (bool optimised : {false, true}) {
        // The first pass reads the keys, the second the baked polynomials, and both must agree.
        // Factor 0 picks the minimum, 1 x 2 = 2, factor 1 the maximum, 4 x 2 = 8, and 0.5 lands
        // midway at 5.
        two.isOptimized = false;
        if (optimised) two.Rebuild();
        EXPECT_EQ(two.isOptimized, optimised);
        EXPECT_FLOAT_EQ(Evaluate(two, 0.5f, 0), 2);
        EXPECT_FLOAT_EQ(Evaluate(two, 0.5f, 1), 8);
        EXPECT_FLOAT_EQ(Evaluate(two, 0.5f, 0.5f), 5);
    }

    MinMaxCurve constants;
    constants.minMaxState = kMMCTwoConstants;
    constants.scalar = 2;
    setKeys(constants.maxCurve(), {{0, 1}});
    setKeys(constants.minCurve(), {{0, 3}});
    constants.Rebuild();
    // The minimum may lie above the maximum: factor 0 stands for 3 x 2 = 6 and factor 1 for 1 x 2
    // = 2, so 0.25 gives 6 - 0.25 x 4 = 5.
    EXPECT_FLOAT_EQ(Evaluate(constants, 0.9f, 0.25f), 5);
    EXPECT_FLOAT_EQ(EvaluateInMode(constants, constants.EvalMode(), 0.9f, 0.25f), 5);

    // A constant whose curve has no key is 0.
    constants.minCurve().RemoveKeys(constants.minCurve().Keys().begin(), constants.minCurve().Keys().end());
    EXPECT_FLOAT_EQ(Evaluate(constants, 0.9f, 0.25f), 0.5f);
}

TEST(MinMaxCurve, RangeIsScaledWithoutReordering) {
    MinMaxCurve curve;
    curve.minMaxState = kMMCCurve;
    curve.scalar = -1;
    setKeys(curve.maxCurve(), {{0, 0}, {1, 2}});
    // The curve's own range 0 to 2 is multiplied by -1 and left in that order, so with a negative
    // scalar the first number is the larger one.
    EXPECT_EQ(curve.FindMinMax(), std::make_pair(0.0f, -2.0f));

    // A hump: 0 at both ends with slopes 4 and -4 peaks at 1 in the middle.
    MinMaxCurve hump;
    hump.minMaxState = kMMCCurve;
    setKeys(hump.maxCurve(), {{0, 0, 4, 4}, {1, 0, -4, -4}});
    // These slopes make the curve 4t(1 - t). Both keys are 0, so the peak is found only by looking
    // between them.
    const MinMaxRange range = hump.FindMinMax();
    EXPECT_FLOAT_EQ(range.first, 0);
    EXPECT_FLOAT_EQ(range.second, 1);
}

TEST(PolynomialCurve, LeadInAndTailAroundTheKeys) {
    AnimationCurve curve;
    setKeys(curve, {{0.2f, 2}, {0.5f, 3}, {0.8f, 5}});
    PolynomialCurve poly;
    EXPECT_TRUE(poly.BuildCurve(curve, 1));
    // Two segments join the three keys. A lead-in holds the first value before 0.2, and a tail
    // holds the last value after 0.8 and ends a little past 1.
    ASSERT_EQ(poly.segmentCount, 4);
    EXPECT_EQ(poly.segmentEnds[0], 0.2f);
    EXPECT_EQ(poly.segmentEnds[3], 1.01f);
    EXPECT_EQ(poly.Evaluate(0.1f), 2);
    EXPECT_EQ(poly.Evaluate(0.9f), 5);
    EXPECT_NEAR(poly.Evaluate(0.5f), 3, 1e-5f);
}

TEST(PolynomialCurve, AtMostEightSegments) {
    AnimationCurve five;
    AnimationCurve nine;
    for (int i = 0; i < 5; ++i) five.AddKey(Keyframe(i / 4.0f, 1));
    // Nine keys from 0.1 to 0.9 need eight segments between them plus a lead-in and a tail, ten in
    // all. The five keys above span 0 to 1 exactly and need four.
    for (int i = 0; i < 9; ++i) nine.AddKey(Keyframe(0.1f + i * 0.1f, 1));
    EXPECT_TRUE(PolynomialCurve::IsValidCurve(five));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(nine));
    PolynomialCurve poly;
    EXPECT_TRUE(poly.BuildCurve(five, 1));
    EXPECT_EQ(poly.segmentCount, 4);
    EXPECT_FALSE(poly.BuildCurve(nine, 1));  // not written past its eight segments
    EXPECT_EQ(poly.segmentCount, 1);

    MinMaxAnimationCurves curves;
    curves.maxCurve = five;
    curves.minCurve = nine;
    EXPECT_TRUE(CurvesSupportProcedural(curves, kMMCCurve));
    // The second state also reads the minimum curve, whose nine keys do not fit.
    EXPECT_FALSE(CurvesSupportProcedural(curves, kMMCTwoCurves));
}

TEST(PolynomialCurve, IntegratesAConstant) {
    MinMaxCurve one;
    one.minMaxState = kMMCCurve;
    one.Rebuild();
    OptimizedPolynomialCurve single = one.polyCurves.max;
    single.Integrate();
    OptimizedPolynomialCurve twice = one.polyCurves.max;
    twice.DoubleIntegrate();
    PolynomialCurve eight;
    eight.BuildCurve(one.maxCurve(), 1);
    // Integrating rewrites the polynomial in place, so the copy for the double integral is taken
    // first.
    PolynomialCurve eightTwice = eight;
    eight.Integrate();
    eightTwice.DoubleIntegrate();
    for (float t : {0.0f, 0.3f, 0.75f, 1.0f}) {
        EXPECT_NEAR(single.EvaluateIntegrated(t), t, 1e-6f);
        EXPECT_NEAR(eight.EvaluateIntegrated(t), t, 1e-6f);
        EXPECT_NEAR(twice.EvaluateDoubleIntegrated(t), t * t / 2, 1e-6f);
        EXPECT_NEAR(eightTwice.EvaluateDoubleIntegrated(t), t * t / 2, 1e-6f);
    }
    const MinMaxRange optimised = one.FindMinMaxIntegrated();
    EXPECT_FLOAT_EQ(optimised.first, 0);
    EXPECT_FLOAT_EQ(optimised.second, 1);
    one.isOptimized = false;
    const MinMaxRange general = one.FindMinMaxIntegrated();
    EXPECT_FLOAT_EQ(general.first, 0);
    // The general form is integrated to the end of its tail, and 1 over a length of 1.01 is 1.01.
    EXPECT_FLOAT_EQ(general.second, 1.01f);
    EXPECT_NEAR(one.FindMinMaxDoubleIntegrated().second, 0.5f, 1e-5f);
}

TEST(PolynomialCurve, IntegratesAcrossSegments) {
    // Linear 0..1: the integral is t^2 / 2 and the double integral t^3 / 6, through the caches of later segments.
    AnimationCurve curve;
    setKeys(curve, {{0, 0, 1, 1}, {0.5f, 0.5f, 1, 1}, {1, 1, 1, 1}});
    PolynomialCurve single;
    single.BuildCurve(curve, 1);
    PolynomialCurve twice = single;
    single.Integrate();
    twice.DoubleIntegrate();
    for (float t : {0.25f, 0.75f, 1.0f}) {
        EXPECT_NEAR(single.EvaluateIntegrated(t), t * t / 2, 1e-5f) << t;
        EXPECT_NEAR(twice.EvaluateDoubleIntegrated(t), t * t * t / 6, 1e-5f) << t;
    }
}

TEST(CubicRoots, RealRootsOfDegenerateAndFullCubics) {
    const struct {
        double a, b, c, d;
        std::vector<float> roots;
    } cases[] = {
        {0, 0, 0, 5, {}},           {0, 0, 2, -4, {2}},
        {1, -6, 11, -6, {1, 2, 3}}, {1, 0, 0, 1, {-1}},  // x^3 + 1: the first Cardano term vanishes
        {1, -3, 3, -1, {1, 1, 1}},                       // a triple root
        {0, 1, 0, -4, {2, -2}},
    };
    for (const auto& c : cases) {
        float roots[3];
        const int count = CubicPolynomialRootsGeneric(roots, c.a, c.b, c.c, c.d);
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
        // Where roots are expected at least one must come back; how often a repeated root is
        // reported is checked only for the lists of three.
        ASSERT_GE(count, static_cast<int>(std::min<size_t>(c.roots.size(), 1)));
        for (int i = 0; i < count; ++i) {
            ASSERT_FALSE(std::isnan(roots[i]));
            const double x = roots[i];
            EXPECT_NEAR(((c.a * x + c.b) * x + c.c) * x + c.d, 0, 1e-3);
        }
        if (c.roots.size() == 3) {
            ASSERT_EQ(count, 3);
            // The solver's order is not fixed, so three roots are sorted before they are compared.
            std::vector<float> found(roots, roots + 3);
            std::sort(found.begin(), found.end());
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(found[i], c.roots[i], 1e-3f);
        } else if (!c.roots.empty()) {
            EXPECT_NEAR(roots[0], c.roots[0], 1e-4f);
        } else {
            EXPECT_EQ(count, 0);
        }
    }
}

TEST(CurveShaping, ConstrainAndReset) {
    AnimationCurve curve;
    setKeys(curve, {{0.1f, 1}, {0.2f, 2}, {0.3f, 3}, {0.4f, 4}});
    EXPECT_FALSE(IsValidPolynomialCurve(curve));
    ConstrainToPolynomialCurve(curve);
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(0).time, 0);
    EXPECT_EQ(curve.GetKey(2).time, 1);
    EXPECT_TRUE(IsValidPolynomialCurve(curve));

    OptimizedPolynomialCurve poly;
    EXPECT_TRUE(SetPolynomialCurveToLinear(curve, poly));
    EXPECT_NEAR(poly.Evaluate(0.4f), 0.4f, 1e-6f);
    EXPECT_TRUE(SetPolynomialCurveToValue(curve, poly, 3));
    EXPECT_EQ(poly.Evaluate(0.4f), 3);
    EXPECT_EQ(curve.Evaluate(0.4f), 3);
}

}  // namespace
}  // namespace KPS
