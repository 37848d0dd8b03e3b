#pragma once

#include <type_traits>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "particles/curves/PolynomialCurve.h"

namespace KPS {

enum MinMaxCurveState : int16_t {
    kMMCConstant = 0,      // the scalar
    kMMCCurve = 1,         // scalar x maxCurve(t)
    kMMCTwoCurves = 2,     // a random blend of scalar x maxCurve(t) and scalar x minCurve(t)
    kMMCTwoConstants = 3,  // a random blend of the first keys of both curves, times the scalar
};

/// How a per-particle loop evaluates a curve; chosen once per curve and update.
enum ParticleSystemCurveEvalMode { kEMScalar = 0, kEMOptimized = 1, kEMOptimizedMinMax = 2, kEMSlow = 3 };

/// The max and the min curve of a value in one polynomial form (`OptimizedPolynomialCurve` or `PolynomialCurve`),
/// integrated and searched together.
template <class Curve>
struct MinMaxPolyCurvePair {
    Curve max;
    Curve min;

    void Integrate() {
        max.Integrate();
        min.Integrate();
    }
    void DoubleIntegrate() {
        max.DoubleIntegrate();
        min.DoubleIntegrate();
    }
    float Evaluate(float t, float random) const { return random * max.Evaluate(t) + (1 - random) * min.Evaluate(t); }
    MinMaxRange FindMinMaxIntegrated() const {
        return Combined(max.FindMinMaxIntegrated(), min.FindMinMaxIntegrated());
    }
    MinMaxRange FindMinMaxDoubleIntegrated() const {
        return Combined(max.FindMinMaxDoubleIntegrated(), min.FindMinMaxDoubleIntegrated());
    }

private:
    static MinMaxRange Combined(MinMaxRange a, MinMaxRange b) {
        return {std::min(a.first, b.first), std::max(a.second, b.second)};
    }
};

using MinMaxOptimizedPolyCurves = MinMaxPolyCurvePair<OptimizedPolynomialCurve>;
using MinMaxPolyCurves = MinMaxPolyCurvePair<PolynomialCurve>;

struct MinMaxAnimationCurves {
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

bool BuildCurves(MinMaxOptimizedPolyCurves& out, const MinMaxAnimationCurves& curves, float scalar, int16_t state);
bool BuildCurves(MinMaxPolyCurves& out, const MinMaxAnimationCurves& curves, float scalar, int16_t state);
/// Whether the closed-form paths can represent the curves (at most eight segments each).
bool CurvesSupportProcedural(const MinMaxAnimationCurves& curves, int16_t state);

/// The largest magnitude a particle setting keeps. Speeds, sizes, forces and times beyond a billion leave any screen at
/// once, and below it the product of a scalar and a key, and that product's square, stay within a float: the lengths
/// and sums a step takes of them stay finite.
inline constexpr float kLargestSetting = 1e9f;

/// A setting as the passes read it: NaN as `ifNaN`, anything else within +-kLargestSetting.
inline float BoundSetting(float value, float ifNaN = 0) {
    return std::isnan(value) ? ifNaN : std::clamp(value, -kLargestSetting, kLargestSetting);
}

/// A particle parameter: a constant, a curve over the normalised age, or a random pick between two curves or two
/// constants, always times one scalar. Whoever changes keys, scalar or state calls `Rebuild` before evaluating.
struct MinMaxCurve {
    MinMaxOptimizedPolyCurves polyCurves;
    float scalar = 1;
    int16_t minMaxState = kMMCConstant;
    bool isOptimized = false;
    MinMaxAnimationCurves editorCurves;

    MinMaxCurve();

    AnimationCurve& maxCurve() { return editorCurves.maxCurve; }
    AnimationCurve& minCurve() { return editorCurves.minCurve; }
    const AnimationCurve& maxCurve() const { return editorCurves.maxCurve; }
    const AnimationCurve& minCurve() const { return editorCurves.minCurve; }

    /// Bounds the numbers (`BoundNumbers`), rebuilds the optimised form and stores whether the curves qualify for it.
    void Rebuild() {
        BoundNumbers();
        isOptimized = BuildCurves(polyCurves, editorCurves, scalar, minMaxState);
    }
    /// Every reader of a curve (the particle file and the scene's setters) rebuilds it, so its numbers are bounded
    /// here: the scalar, key times and values with `BoundSetting`, slopes too except +infinity, which steps a segment.
    /// A NaN is 0. Sound curves are unchanged; without this one NaN or infinity made every particle NaN.
    void BoundNumbers();
    /// Rebuilds the optimised form, leaving `isOptimized` as it is.
    void RebuildPolynomials() { BuildCurves(polyCurves, editorCurves, scalar, minMaxState); }
    ParticleSystemCurveEvalMode EvalMode() const;
    bool UsesMinCurve() const { return minMaxState == kMMCTwoCurves || minMaxState == kMMCTwoConstants; }

    MinMaxRange FindMinMax() const;
    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;

    /// "scalar", "maxCurve", "minCurve", "minMaxState". Reading rebuilds the optimised form.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(scalar, "scalar");
        stream.Transfer(editorCurves.maxCurve, "maxCurve");
        stream.Transfer(editorCurves.minCurve, "minCurve");
        stream.Transfer(minMaxState, "minMaxState");
        if constexpr (Stream::kReading) Rebuild();
    }
};

float Evaluate(const MinMaxCurve& curve, float time, float random);

/// The value of a curve for one particle, in the mode chosen for the loop. A mode chosen for several curves at once
/// applies to each whatever its own state: the key-frame mode reads the maximum curve times the scalar, blended with
/// the minimum curve only in state 2.
inline float EvaluateInMode(const MinMaxCurve& curve, ParticleSystemCurveEvalMode mode, float t, float random) {
    switch (mode) {
        case kEMScalar: return curve.scalar;
        case kEMOptimized: return curve.polyCurves.max.Evaluate(t);
        case kEMOptimizedMinMax: return curve.polyCurves.Evaluate(t, random);
        default: {
            const float high = curve.scalar * curve.maxCurve().Evaluate(t);
            if (curve.minMaxState != kMMCTwoCurves) return high;
            return random * high + (1 - random) * curve.scalar * curve.minCurve().Evaluate(t);
        }
    }
}

/// A curve evaluation mode as a type, for particle loops written once and instantiated per mode.
template <ParticleSystemCurveEvalMode kMode>
using EvalModeConstant = std::integral_constant<ParticleSystemCurveEvalMode, kMode>;

/// Calls `loop` with the mode as a compile-time constant, so that the loop it runs does not branch on the mode.
template <class Loop>
void WithEvalMode(ParticleSystemCurveEvalMode mode, Loop&& loop) {
    switch (mode) {
        case kEMScalar: loop(EvalModeConstant<kEMScalar>{}); break;
        case kEMOptimized: loop(EvalModeConstant<kEMOptimized>{}); break;
        case kEMOptimizedMinMax: loop(EvalModeConstant<kEMOptimizedMinMax>{}); break;
        default: loop(EvalModeConstant<kEMSlow>{}); break;
    }
}

/// Whether a mode reads the particle's random factor.
constexpr bool EvalModeUsesRandom(ParticleSystemCurveEvalMode mode) {
    return mode == kEMOptimizedMinMax || mode == kEMSlow;
}

/// The mode of a pass over three curves (x, y, z) that share one loop.
inline ParticleSystemCurveEvalMode ThreeAxisEvalMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
    if (x.minMaxState == kMMCConstant && y.minMaxState == kMMCConstant && z.minMaxState == kMMCConstant)
        return kEMScalar;
    if (!(x.isOptimized && y.isOptimized && z.isOptimized)) return kEMSlow;
    if (x.UsesMinCurve() && y.UsesMinCurve() && z.UsesMinCurve()) return kEMOptimizedMinMax;
    return kEMOptimized;
}

}  // namespace KPS
