/*
 * Turns key-frame curves into cubic segments that can be evaluated, integrated once or twice in
 * closed form and searched for their range. The optimised form has two segments that meet at
 * splitTime; the general form has a list of segments with an end time for each. Segments work in
 * time local to their start, so what earlier segments accumulated is added separately, from
 * velocityAtSplit or the two caches. A curve is built first and then integrated either once or
 * twice; integration replaces the coefficients, so a second call would integrate the integral, and
 * each integrated state has its own evaluation method.
 */
#include "particles/curves/PolynomialCurve.h"

#include <algorithm>
#include <cmath>

namespace KPS {

namespace {

// Keeps the divisions by the duration finite when two keys share a time.
constexpr float kMinSegmentDuration = 0.0001f;
constexpr float kEndTolerance = 0.0001f;
constexpr float kDegenerate = 0.00001f;
constexpr int kDoubleIntegratedSamples = 20;
constexpr float kDoubleIntegratedStep = 0.05f;

// Widens the range with the roots of the derivative of an integrated segment that lie in [start, end), then with
// the value at end.
template <class Curve>
void widenIntegratedSegment(const Curve& curve, MinMaxRange& range, const CubicSegment& integrated, float start,
                            float end) {
    // The integral is t * (a t^3 + b t^2 + c t + d), so its derivative has the coefficients 4a,
    // 3b, 2c and d, and at most three roots.
    float roots[3];
    const int count =
        CubicPolynomialRootsGeneric(roots, 4.0 * integrated.a, 3.0 * integrated.b, 2.0 * integrated.c, integrated.d);
    for (int i = 0; i < count; ++i) {
        // Roots are local to the segment, while EvaluateIntegrated takes curve time and adds what
        // came before.
        const float t = start + roots[i];
        if (start <= t && t < end) CalculateMinMax(range, curve.EvaluateIntegrated(t));
    }
    CalculateMinMax(range, curve.EvaluateIntegrated(end));
}

template <class Curve>
MinMaxRange sampleDoubleIntegrated(const Curve& curve) {
    // Both integrals are 0 at time 0, so 0 belongs to the range. The rest comes from 20 samples in
    // steps of 0.05 up to about 1, not from exact turning points.
    MinMaxRange range{0.0f, 0.0f};
    float t = 0;
    for (int i = 0; i < kDoubleIntegratedSamples; ++i) {
        t += kDoubleIntegratedStep;
        CalculateMinMax(range, curve.EvaluateDoubleIntegrated(t));
    }
    return range;
}

}  // namespace

MinMaxRange& CalculateMinMax(MinMaxRange& range, float v) {
    range.first = std::min(range.first, v);
    range.second = std::max(range.second, v);
    return range;
}

CubicSegment CubicSegment::Between(const Keyframe& l, const Keyframe& r) {
    CubicSegment s;
    // The cubic meets both values and both slopes. Keys (0, 0) and (0.5, 1) with slopes 0 give dt
    // = 0.5 and m = 4, hence a = -2 * 4 / 0.5 = -16 and b = 3 * 4 = 12; at 0.5 that is -2 + 3 = 1.
    const float dt = std::max(r.time - l.time, kMinSegmentDuration);
    const float m = 1.0f / (dt * dt);
    const float dv = r.value - l.value;
    s.a = (l.outSlope * dt + r.inSlope * dt - dv - dv) * m / dt;
    s.b = (dv + dv * 2.0f - l.outSlope * dt - l.outSlope * dt - r.inSlope * dt) * m;
    s.c = l.outSlope;
    s.d = l.value;
    // An infinite slope has made a, b and c infinite or NaN by now, so a stepped segment replaces
    // all four with the left value.
    if (detail::isSteppedComponent(l.outSlope, r.inSlope)) s = {0, 0, 0, l.value};
    return s;
}

// --- OptimizedPolynomialCurve ---

bool IsValidPolynomialCurve(const AnimationCurve& curve) {
    const int n = curve.GetKeyCount();
    if (n > 3) return false;
    if (n < 2) return true;
    return std::fabs(curve.GetKey(0).time) < kEndTolerance &&
           std::fabs(curve.GetKey(n - 1).time - 1.0f) < kEndTolerance;
}

// Accepts at most three keys, with the first at 0 and the last at 1 when there are two or more. A
// refused curve leaves the old segments untouched; an empty one becomes 0 and a single key a
// constant in both segments.
bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scalar) {
    if (!IsValidPolynomialCurve(curve)) return false;
    const int n = curve.GetKeyCount();
    splitTime = 1;
    segments[0] = segments[1] = CubicSegment();
    if (n == 0) return true;
    if (n == 1) {
        segments[0].d = segments[1].d = curve.GetKey(0).value * scalar;
        return true;
    }
    segments[0] = CubicSegment::Between(curve.GetKey(0), curve.GetKey(1));
    if (n == 2) {
        // splitTime is still 1, so segment 0 alone covers the times from 0 to 1.
        segments[1] = segments[0];
    } else {
        segments[1] = CubicSegment::Between(curve.GetKey(1), curve.GetKey(2));
        splitTime = curve.GetKey(1).time;
    }
    segments[0].Scale(scalar);
    segments[1].Scale(scalar);
    return true;
}

void OptimizedPolynomialCurve::Integrate() {
    segments[0].Integrate();
    segments[1].Integrate();
}

void OptimizedPolynomialCurve::DoubleIntegrate() {
    CubicSegment integrated = segments[0];
    integrated.Integrate();
    // The first integral at the split, which must be taken from a copy integrated once: the next
    // lines replace the coefficients with those of the second integral.
    velocityAtSplit = splitTime * integrated.At(splitTime);
    segments[0].DoubleIntegrate();
    segments[1].DoubleIntegrate();
}

float OptimizedPolynomialCurve::EvaluateIntegrated(float t) const {
    // Before the split v is 0 and the second term vanishes; after it u stays at splitTime, so the
    // first term is the whole integral of segment 0.
    const float u = std::min(splitTime, t);
    const float v = std::max(t - splitTime, 0.0f);
    return u * segments[0].At(u) + v * segments[1].At(v);
}

float OptimizedPolynomialCurve::EvaluateDoubleIntegrated(float t) const {
    const float u = std::min(splitTime, t);
    const float v = std::max(t - splitTime, 0.0f);
    // Past the split the first integral starts from velocityAtSplit, which adds velocityAtSplit *
    // v. A constant 2 split at 0.5 gives 0.25 + 0.25 + 1 * 0.5 = 1 at t = 1, the same as 2 * t^2 /
    // 2.
    return u * u * segments[0].At(u) + v * v * segments[1].At(v) + velocityAtSplit * v;
}

MinMaxRange OptimizedPolynomialCurve::FindMinMaxIntegrated() const {
    MinMaxRange range{0.0f, 0.0f};
    widenIntegratedSegment(*this, range, segments[0], 0.0f, splitTime);
    widenIntegratedSegment(*this, range, segments[1], splitTime, 1.0f);
    return range;
}

MinMaxRange OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated() const {
    return sampleDoubleIntegrated(*this);
}

// --- PolynomialCurve ---

bool PolynomialCurve::IsValidCurve(const AnimationCurve& curve) {
    const int n = curve.GetKeyCount();
    if (n == 0) return true;
    // One segment between each pair of keys, plus a constant one before a first key that is not at
    // 0 and one after a last key that is not at 1. Eight keys from 0.1 to 0.9 need 7 + 1 + 1 = 9.
    const int needed = (n - 1) + (curve.GetKey(0).time != 0 ? 1 : 0) + (curve.GetKey(n - 1).time != 1 ? 1 : 0);
    return needed <= kMaxSegments;
}

// Resets everything first, so a refused or empty curve reads as 0 and no cache of an earlier
// integration survives. Keys at 0.25 and 0.75 become three segments: constant up to 0.25, the
// cubic up to 0.75 and a constant to the end.
bool PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scalar) {
    segmentCount = 1;
    std::fill(std::begin(segments), std::end(segments), CubicSegment());
    std::fill(std::begin(integrationCache), std::end(integrationCache), 0.0f);
    std::fill(std::begin(doubleIntegrationCache), std::end(doubleIntegrationCache), 0.0f);
    std::fill(std::begin(segmentEnds), std::end(segmentEnds), 0.0f);
    segmentEnds[0] = kLastSegmentEnd;

    const int n = curve.GetKeyCount();
    if (n == 0) return true;
    // Such a curve does not fit the eight segments: it stays 0, and callers keep it off the closed-form paths.
    if (!IsValidCurve(curve)) return false;
    if (n == 1) {
        segments[0].d = curve.GetKey(0).value * scalar;
        return true;
    }
    segmentCount = n - 1;
    int lead = 0;
    if (curve.GetKey(0).time != 0) {
        segments[0] = {0, 0, 0, curve.GetKey(0).value};
        segmentEnds[0] = curve.GetKey(0).time;
        lead = 1;
    }
    for (int i = 0; i < n - 1; ++i) {
        segments[lead + i] = CubicSegment::Between(curve.GetKey(i), curve.GetKey(i + 1));
        segmentEnds[lead + i] = curve.GetKey(i + 1).time;
    }
    segmentCount += lead;
    if (curve.GetKey(n - 1).time != 1) {
        segments[segmentCount] = {0, 0, 0, curve.GetKey(n - 1).value};
        ++segmentCount;
    }
    // Replaces the last key's time, so that the final segment also takes times up to
    // kLastSegmentEnd.
    segmentEnds[segmentCount - 1] = kLastSegmentEnd;
    // Scaling comes last so that it also covers the constant segments, which were filled with
    // unscaled key values.
    for (int i = 0; i < segmentCount; ++i) segments[i].Scale(scalar);
    return true;
}

// A time equal to a segment's end belongs to that segment, not to the next. Returns -1 and leaves
// local alone when t is past the last end or NaN.
int PolynomialCurve::FindSegment(float t, float& local) const {
    for (int i = 0; i < segmentCount; ++i) {
        if (t <= segmentEnds[i]) {
            local = t - SegmentStart(i);
            return i;
        }
    }
    return -1;
}

float PolynomialCurve::Evaluate(float t) const {
    float x = 0;
    const int i = FindSegment(t, x);
    return i < 0 ? 0.0f : segments[i].At(x);
}

// Stores the integral accumulated before each segment. It integrates copies, so it has to run
// while the segments still hold the plain curve.
void GenerateIntegrationCache(PolynomialCurve& curve) {
    curve.integrationCache[0] = 0;
    for (int i = 0; i < curve.segmentCount - 1; ++i) {
        CubicSegment integrated = curve.segments[i];
        integrated.Integrate();
        const float duration = curve.segmentEnds[i] - curve.SegmentStart(i);
        curve.integrationCache[i + 1] = curve.integrationCache[i] + duration * integrated.At(duration);
    }
}

// Stores the second integral accumulated before each segment. It needs the segments already
// integrated twice and integrationCache filled: the latter is the first integral at a segment's
// start and contributes length times its value.
void GenerateDoubleIntegrationCache(PolynomialCurve& curve) {
    float sum = 0;
    for (int i = 0; i < curve.segmentCount; ++i) {
        curve.doubleIntegrationCache[i] = sum;
        const float length = std::max(curve.segmentEnds[i] - curve.SegmentStart(i), 0.0f);
        sum += length * length * curve.segments[i].At(length) + length * curve.integrationCache[i];
    }
}

void PolynomialCurve::Integrate() {
    GenerateIntegrationCache(*this);
    for (int i = 0; i < segmentCount; ++i) segments[i].Integrate();
}

void PolynomialCurve::DoubleIntegrate() {
    // The order is fixed: the first cache reads the plain coefficients, the second the twice
    // integrated ones.
    GenerateIntegrationCache(*this);
    for (int i = 0; i < segmentCount; ++i) segments[i].DoubleIntegrate();
    GenerateDoubleIntegrationCache(*this);
}

float PolynomialCurve::EvaluateIntegrated(float t) const {
    float x = 0;
    const int i = FindSegment(t, x);
    return i < 0 ? 1.0f : x * segments[i].At(x) + integrationCache[i];
}

float PolynomialCurve::EvaluateDoubleIntegrated(float t) const {
    float x = 0;
    const int i = FindSegment(t, x);
    return i < 0 ? 1.0f : x * x * segments[i].At(x) + integrationCache[i] * x + doubleIntegrationCache[i];
}

MinMaxRange PolynomialCurve::FindMinMaxIntegrated() const {
    MinMaxRange range{0.0f, 0.0f};
    for (int i = 0; i < segmentCount; ++i) {
        widenIntegratedSegment(*this, range, segments[i], SegmentStart(i), segmentEnds[i]);
    }
    return range;
}

MinMaxRange PolynomialCurve::FindMinMaxDoubleIntegrated() const {
    return sampleDoubleIntegrated(*this);
}

// --- roots and curve shaping ---

int CubicPolynomialRootsGeneric(float* roots, double a, double b, double c, double d) {
    if (std::fabs(a) >= static_cast<double>(0.0001f)) {
        // Substituting x = y - f removes the square term and leaves y^3 + 3py + 2q = 0; the sign
        // of D tells whether it has one real root or three.
        const double f = (b / a) * (1.0 / 3.0);
        const double p = (c / a) * (1.0 / 3.0) - f * f;
        const double q = (d / a) * 0.5 - f * (c / a) * 0.5 + f * f * f;
        const double D = q * q + p * p * p;
        double root = 0;
        if (D >= 0) {
            const double s = std::sqrt(D) - q;
            // std::pow gives NaN for a negative base with a fractional exponent, hence the sign
            // taken outside.
            const double u = s > 0 ? std::pow(s, 1.0 / 3.0) : -std::pow(-s, 1.0 / 3.0);
            // u is 0 only when p is too (x^3 + 1 = 0, or a triple root); the depressed cubic is then y^3 + 2q = 0.
            root = u != 0 ? u - f - p / u : -std::cbrt(2.0 * q) - f;
        } else {
            // Three real roots: p is negative here, and the cosine form finds one without complex
            // numbers. Rounding can push -q / h just past 1, where acos would be NaN, so it is
            // clamped.
            const double h = std::sqrt(-p * p * p);
            const double theta = std::acos(std::clamp(-q / h, -1.0, 1.0));
            const double w = std::pow(h, 1.0 / 3.0);
            root = (w - p / w) * std::cos(theta / 3.0) - f;
        }
        roots[0] = static_cast<float>(root);
        const double x0 = roots[0];
        // Divides the found root out and solves the quadratic that remains. x^3 - 6x^2 + 11x - 6
        // gives 3 first, then A = 1, B = -3, C = 2 and the roots 2 and 1.
        const float A = static_cast<float>(a);
        const float B = static_cast<float>(a * x0 + b);
        const float C = static_cast<float>(a * x0 * x0 + b * x0 + c);
        if (std::fabs(A) < kDegenerate) {
            if (std::fabs(B) > kDegenerate) {
                roots[1] = -C / B;
                return 2;
            }
            return 1;
        }
        const float E = B * B - 4 * A * C;
        if (E < 0) return 1;
        roots[1] = (std::sqrt(E) - B) * (0.5f / A);
        roots[2] = (-std::sqrt(E) - B) * (0.5f / A);
        return 3;
    }
    const float fb = static_cast<float>(b);
    const float fc = static_cast<float>(c);
    const float fd = static_cast<float>(d);
    if (std::fabs(fb) < kDegenerate) {
        if (std::fabs(fc) > kDegenerate) {
            roots[0] = -fd / fc;
            return 1;
        }
        return 0;
    }
    const float E = fc * fc - 4 * fb * fd;
    if (E < 0) return 0;
    roots[0] = (std::sqrt(E) - fc) * (0.5f / fb);
    roots[1] = (-std::sqrt(E) - fc) * (0.5f / fb);
    return 2;
}

// Makes a curve of two or more keys fit the optimised form: keys after the third are dropped and
// the end keys moved to 0 and 1. Key times are edited in place, so the cache must be invalidated.
void ConstrainToPolynomialCurve(AnimationCurve& curve) {
    if (curve.GetKeyCount() > 3) curve.RemoveKeys(curve.Keys().begin() + 3, curve.Keys().end());
    const int n = curve.GetKeyCount();
    if (n >= 2) {
        curve.GetKey(0).time = 0;
        curve.GetKey(n - 1).time = 1;
        curve.InvalidateCache();
    }
}

bool SetPolynomialCurveToValue(AnimationCurve& curve, OptimizedPolynomialCurve& poly, float value) {
    const Keyframe keys[] = {{0, value, 0, 0}, {1, value, 0, 0}};
    curve.Assign(std::begin(keys), std::end(keys));
    return poly.BuildOptimizedCurve(curve, 1);
}

bool SetPolynomialCurveToLinear(AnimationCurve& curve, OptimizedPolynomialCurve& poly) {
    // Slopes of 1 on both sides of the segment cancel a and b, leaving c = 1 and d = 0, so the
    // value equals the time.
    const Keyframe keys[] = {{0, 0, 0, 1}, {1, 1, 1, 0}};
    curve.Assign(std::begin(keys), std::end(keys));
    return poly.BuildOptimizedCurve(curve, 1);
}

}  // namespace KPS
