#pragma once

#include <cstdint>
#include <utility>

#include "particles/curves/AnimationCurve.h"

namespace KPS {

/// A range of values, (min, max).
using MinMaxRange = std::pair<float, float>;

/// Widens the range by v.
MinMaxRange& CalculateMinMax(MinMaxRange& range, float v);

/// a x^3 + b x^2 + c x + d, evaluated as ((a x + b) x + c) x + d.
struct CubicSegment {
    float a = 0, b = 0, c = 0, d = 0;

    float At(float x) const { return ((a * x + b) * x + c) * x + d; }
    void Scale(float s) {
        a *= s;
        b *= s;
        c *= s;
        d *= s;
    }
    /// (a/4, b/3, c/2, d): read with one more factor x, the integral from 0.
    void Integrate() {
        a /= 4;
        b /= 3;
        c /= 2;
    }
    /// (a/20, b/12, c/6, d/2): read with a factor x^2, the double integral from 0 with no start value or slope.
    void DoubleIntegrate() {
        a /= 20;
        b /= 12;
        c /= 6;
        d /= 2;
    }
    /// The segment between two keys, as the key-frame curve's cache computes it.
    static CubicSegment Between(const Keyframe& l, const Keyframe& r);
};

/// Two cubics, split at `splitTime`, with the scalar of their min-max curve applied: the form the per-particle loops
/// evaluate with one comparison and no key search. It exists for curves of at most three keys from time 0 to 1.
struct OptimizedPolynomialCurve {
    CubicSegment segments[2];
    float splitTime = 1;
    float velocityAtSplit = 0;

    float Evaluate(float t) const { return t > splitTime ? segments[1].At(t - splitTime) : segments[0].At(t); }
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;

    /// False, changing nothing, when the curve does not qualify.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scalar);
    void Integrate();
    void DoubleIntegrate();
    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;
};

/// Up to eight cubics covering [0, 1.01], with the integration caches that make integrated values a short search
/// and one polynomial. Built on the stack for the closed-form (procedural) paths and for bounds.
struct PolynomialCurve {
    static constexpr int kMaxSegments = 8;
    static constexpr float kLastSegmentEnd = 1.01f;

    CubicSegment segments[kMaxSegments];
    float integrationCache[kMaxSegments] = {};
    float doubleIntegrationCache[kMaxSegments] = {};
    float segmentEnds[kMaxSegments] = {};
    int32_t segmentCount = 1;

    /// False for a curve that needs more than eight segments; it is then built as 0.
    bool BuildCurve(const AnimationCurve& curve, float scalar);
    static bool IsValidCurve(const AnimationCurve& curve);
    void Integrate();
    void DoubleIntegrate();
    float Evaluate(float t) const;
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    MinMaxRange FindMinMaxIntegrated() const;
    MinMaxRange FindMinMaxDoubleIntegrated() const;

    /// The segment that holds t and t's offset into it; -1 past the last end.
    int FindSegment(float t, float& local) const;
    float SegmentStart(int i) const { return i == 0 ? 0.0f : segmentEnds[i - 1]; }
};

void GenerateIntegrationCache(PolynomialCurve& curve);
void GenerateDoubleIntegrationCache(PolynomialCurve& curve);

/// The real roots of a x^3 + b x^2 + c x + d = 0, unsorted and possibly repeated; returns their count (0 to 3).
int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d);

bool IsValidPolynomialCurve(const AnimationCurve& curve);
void ConstrainToPolynomialCurve(AnimationCurve& curve);
bool SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& poly, float value);
bool SetPolynomialCurveToLinear(AnimationCurve& curve, OptimizedPolynomialCurve& poly);

}  // namespace KPS
