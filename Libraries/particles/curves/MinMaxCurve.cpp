/*
 * Evaluates a particle parameter, bounds its numbers and finds the range of its values and of its
 * first and second integrals. The key-frame curves are the source; polynomial forms are built from
 * them with the scalar already multiplied in, so code that reads the keys must apply the scalar
 * itself and code that reads the polynomials must not. Changed keys, scalar or state reach the
 * polynomials only through a rebuild. The integral ranges work on copies, because integrating
 * overwrites the coefficients.
 */
#include "particles/curves/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KPS {

namespace {

constexpr float kDegenerate = 0.00001f;

bool usesMinCurve(int16_t state) {
    return state == kMMCTwoCurves || state == kMMCTwoConstants;
}

// Widens the range with the values of a key-frame curve: its first key, the turning points of each segment and
// each segment's end.
void widenWithCurve(MinMaxRange& range, const AnimationCurve& curve) {
    const int n = curve.GetKeyCount();
    if (n == 0) return;
    CalculateMinMax(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < n; ++i) {
        const Keyframe& l = curve.GetKey(i);
        const Keyframe& r = curve.GetKey(i + 1);
        const CubicSegment s = CubicSegment::Between(l, r);
        const float a3 = 3 * s.a;
        const float b2 = 2 * s.b;
        float roots[2];
        int count = 0;
        // Without a cubic term the derivative is a straight line with one root at most. Keys (0,
        // 0) leaving with slope 4 and (1, 0) arriving with slope -4 give a = 0, b = -4, c = 4: the
        // root is -4 / -8 = 0.5, where the value is 1 although both keys are 0.
        if (std::fabs(a3) < kDegenerate) {
            if (std::fabs(b2) > kDegenerate) roots[count++] = -s.c / b2;
        } else {
            const float D = b2 * b2 - 4 * a3 * s.c;
            if (D >= 0) {
                roots[count++] = (std::sqrt(D) - b2) * (0.5f / a3);
                roots[count++] = (-std::sqrt(D) - b2) * (0.5f / a3);
            }
        }
        for (int k = 0; k < count; ++k) {
            // Roots count from the left key, so l.time is added before comparing with the right
            // key; a turning point outside the segment belongs to no drawn part of the curve.
            if (roots[k] >= 0 && l.time + roots[k] < r.time) CalculateMinMax(range, s.At(roots[k]));
        }
        CalculateMinMax(range, s.At(r.time - l.time));
    }
}

enum Integration { kOnce, kTwice };

// Integrates a copy of the curves once or twice and gives the range of the result.
template <class Curves>
MinMaxRange integratedRange(Curves curves, Integration times) {
    if (times == kOnce) {
        curves.Integrate();
        return curves.FindMinMaxIntegrated();
    }
    curves.DoubleIntegrate();
    return curves.FindMinMaxDoubleIntegrated();
}

// The segmented polynomial form, for curves that the optimised form cannot hold.
MinMaxPolyCurves segmented(const MinMaxCurve& curve) {
    MinMaxPolyCurves out;
    BuildCurves(out, curve.editorCurves, curve.scalar, curve.minMaxState);
    return out;
}

float firstKeyValue(const AnimationCurve& curve) {
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

}  // namespace

// Stops at the first curve that does not fit, leaving out.min as it was, so the result is usable
// only when this returns true. In the states without a minimum curve, min is built from maxCurve
// too: a blend of two equal curves then gives the maximum curve for whatever random factor.
bool BuildCurves(MinMaxOptimizedPolyCurves& out, const MinMaxAnimationCurves& curves, float scalar, int16_t state) {
    if (!out.max.BuildOptimizedCurve(curves.maxCurve, scalar)) return false;
    return out.min.BuildOptimizedCurve(usesMinCurve(state) ? curves.minCurve : curves.maxCurve, scalar);
}

bool BuildCurves(MinMaxPolyCurves& out, const MinMaxAnimationCurves& curves, float scalar, int16_t state) {
    const bool maxBuilt = out.max.BuildCurve(curves.maxCurve, scalar);
    // BuildCurve stands before maxBuilt so that && cannot skip it: min is reset and built even
    // when max failed.
    return out.min.BuildCurve(usesMinCurve(state) ? curves.minCurve : curves.maxCurve, scalar) && maxBuilt;
}

bool CurvesSupportProcedural(const MinMaxAnimationCurves& curves, int16_t state) {
    return PolynomialCurve::IsValidCurve(curves.maxCurve) &&
           (!usesMinCurve(state) || PolynomialCurve::IsValidCurve(curves.minCurve));
}

void MinMaxCurve::BoundNumbers() {
    scalar = BoundSetting(scalar);
    for (AnimationCurve* curve : {&editorCurves.maxCurve, &editorCurves.minCurve}) {
        bool changed = false;
        const auto bound = [&changed](float& number, bool keepStep) {
            // A slope of +infinity marks a stepped segment; clamping it to 1e9 would turn the step
            // into a steep cubic.
            if (keepStep && number == std::numeric_limits<float>::infinity()) return;
            const float bounded = BoundSetting(number);
            // A NaN differs from the 0 that replaces it, so it counts as a change as well.
            changed |= !(bounded == number);
            number = bounded;
        };
        for (Keyframe& key : curve->Keys()) {
            bound(key.time, false);
            bound(key.value, false);
            bound(key.inSlope, true);
            bound(key.outSlope, true);
        }
        if (changed) curve->InvalidateCache();
    }
}

MinMaxCurve::MinMaxCurve() {
    for (AnimationCurve* curve : {&editorCurves.maxCurve, &editorCurves.minCurve}) {
        curve->SetPreInfinity(0);
        curve->SetPostInfinity(0);
    }
    // Built with scalar 1, the default of the scalar member, so keys and polynomials agree from
    // the start. The results are not stored: isOptimized stays false here and is set by Rebuild.
    SetPolynomialCurveToValue(editorCurves.maxCurve, polyCurves.max, 1.0f);
    SetPolynomialCurveToValue(editorCurves.minCurve, polyCurves.min, 0.0f);
}

ParticleSystemCurveEvalMode MinMaxCurve::EvalMode() const {
    // Tested first, since a constant needs neither form of the curves, whether or not they qualify
    // as optimised.
    if (minMaxState == kMMCConstant) return kEMScalar;
    if (!isOptimized) return kEMSlow;
    return usesMinCurve(minMaxState) ? kEMOptimizedMinMax : kEMOptimized;
}

float Evaluate(const MinMaxCurve& curve, float time, float random) {
    const float s = curve.scalar;
    switch (curve.minMaxState) {
        case kMMCConstant: return s;
        // Only the first keys count, not the time. With scalar 2, first keys 3 and 1 and random
        // 0.25 this is 0.25 * 6 + 0.75 * 2 = 3.
        case kMMCTwoConstants:
            // A curve without a key holds the constant 0.
            return random * s * firstKeyValue(curve.maxCurve()) + (1 - random) * s * firstKeyValue(curve.minCurve());
        default: break;
    }
    // No factor s here: the scalar went into these coefficients when they were built.
    if (curve.isOptimized) return curve.polyCurves.Evaluate(time, random);
    const float high = s * curve.maxCurve().Evaluate(time);
    if (curve.minMaxState != kMMCTwoCurves) return high;
    return random * high + (1 - random) * s * curve.minCurve().Evaluate(time);
}

MinMaxRange MinMaxCurve::FindMinMax() const {
    // Starts inverted, so that the first value seen replaces both ends.
    MinMaxRange range{detail::kInfinity, -detail::kInfinity};
    widenWithCurve(range, editorCurves.maxCurve);
    if (usesMinCurve(minMaxState)) widenWithCurve(range, editorCurves.minCurve);
    return {range.first * scalar, range.second * scalar};
}

MinMaxRange MinMaxCurve::FindMinMaxIntegrated() const {
    // The scalar is already in both polynomial forms, so unlike in FindMinMax the range is not
    // multiplied by it.
    return isOptimized ? integratedRange(MinMaxOptimizedPolyCurves(polyCurves), kOnce)
                       : integratedRange(segmented(*this), kOnce);
}

MinMaxRange MinMaxCurve::FindMinMaxDoubleIntegrated() const {
    return isOptimized ? integratedRange(MinMaxOptimizedPolyCurves(polyCurves), kTwice)
                       : integratedRange(segmented(*this), kTwice);
}

}  // namespace KPS
