#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace engine::easing {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Makes a back curve overshoot by a tenth.
constexpr float kOvershoot = 1.70158f;
/// Restores that tenth when the curve is squeezed into one half of an in-out curve.
constexpr float kInOutOvershoot = kOvershoot * 1.525f;

/// The "out" form of an "in" curve, and the other way round.
template <class Curve>
float mirrored(Curve curve, float t) {
    return 1 - curve(1 - t);
}

/// An "in" curve over the first half and its mirror image over the second.
template <class Curve>
float joined(Curve in, float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float overshootIn(float t, float overshoot) {
    return t * t * (t + overshoot * (t - 1));
}

/// A power that stays finite when an outer easing has pushed t below 0.
float signedPower(float t, float exponent) {
    return std::copysign(std::pow(std::abs(t), exponent), t);
}

bool inUnitRange(float value) {
    return value >= 0 && value <= 1;
}

/// The largest root within 0..1, or the last one when none is.
float pickRoot(std::initializer_list<float> roots) {
    float best = -1;
    for (float root : roots) {
        if (inUnitRange(root)) best = std::max(best, root);
    }
    return best >= 0 ? best : *std::prev(roots.end());
}

float cutToFourDecimals(float value) {
    return std::trunc(value * 10000) / 10000;
}

/// Solves u³ + a·u² + b·u + c = 0.
float solveCubic(double a, double b, double c) {
    const double p = (3 * b - a * a) / 3;
    const double halfQ = (2 * a * a * a - 9 * a * b + 27 * c) / 54;
    const double shift = a / 3;
    const double discriminant = halfQ * halfQ + p * p * p / 27;
    if (discriminant > 0) {
        const double root = std::sqrt(discriminant);
        return static_cast<float>(std::cbrt(root - halfQ) - std::cbrt(halfQ + root) - shift);
    }
    if (discriminant == 0) {
        const double u = -std::cbrt(halfQ);
        return pickRoot({static_cast<float>(2 * u - shift), static_cast<float>(-u - shift)});
    }
    const double radius = std::sqrt(-p * p * p / 27);
    const double angle = std::acos(std::clamp(-halfQ / radius, -1.0, 1.0));
    const auto root = [&](int turn) {
        const double value = 2 * std::cbrt(radius) * std::cos((angle + turn * 2 * std::numbers::pi) / 3) - shift;
        return cutToFourDecimals(static_cast<float>(value));
    };
    return pickRoot({root(0), root(1), root(2)});
}

/// Solves a·u² + b·u = time for its rising branch, in the form that also holds when `a` is 0.
float solveQuadratic(double a, double b, double time) {
    const double divisor = b + std::sqrt(std::max(0.0, b * b + 4 * a * time));
    return divisor == 0 ? 0 : static_cast<float>(2 * time / divisor);
}

}  // namespace

float powerIn(float t, float rate) {
    return signedPower(t, rate);
}
float powerOut(float t, float rate) {
    return signedPower(t, 1 / rate);
}
float powerInOut(float t, float rate) {
    return joined([rate](float x) { return powerIn(x, rate); }, t);
}

float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    if (period == 0) period = kDefaultElasticPeriod;
    return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / period);
}
float elasticOut(float t, float period) {
    return mirrored([period](float x) { return elasticIn(x, period); }, t);
}
float elasticInOut(float t, float period) {
    if (period == 0) period = kDefaultElasticPeriod * 1.5f;
    return joined([period](float x) { return elasticIn(x, period); }, t);
}

float bounceIn(float t) {
    return mirrored(bounceOut, t);
}
float bounceOut(float t) {
    // Four parabolas of one curvature, on a time axis 2.75 long.
    struct Arc {
        float end, apexTime, apexHeight;
    };
    constexpr Arc kArcs[] = {{1, 0, 0}, {2, 1.5f, 0.75f}, {2.5f, 2.25f, 0.9375f}, {2.75f, 2.625f, 0.984375f}};
    const float time = t * 2.75f;
    const Arc* arc = std::find_if(kArcs, std::end(kArcs) - 1, [time](const Arc& a) { return time < a.end; });
    return (time - arc->apexTime) * (time - arc->apexTime) + arc->apexHeight;
}
float bounceInOut(float t) {
    return joined(bounceIn, t);
}

float backIn(float t) {
    return overshootIn(t, kOvershoot);
}
float backOut(float t) {
    return mirrored(backIn, t);
}
float backInOut(float t) {
    return joined([](float x) { return overshootIn(x, kInOutOvershoot); }, t);
}

float sineIn(float t) {
    return mirrored(sineOut, t);
}
float sineOut(float t) {
    return std::sin(t * kPi / 2);
}
float sineInOut(float t) {
    return joined(sineIn, t);
}

float exponentialIn(float t) {
    return t == 0 ? 0 : std::exp2(10 * (t - 1));
}
float exponentialOut(float t) {
    return mirrored(exponentialIn, t);
}
float exponentialInOut(float t) {
    return joined(exponentialIn, t);
}

float circularIn(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float circularOut(float t) {
    return mirrored(circularIn, t);
}
float circularInOut(float t) {
    return joined(circularIn, t);
}

float quadraticIn(float t) {
    return t * t;
}
float quadraticOut(float t) {
    return mirrored(quadraticIn, t);
}
float quadraticInOut(float t) {
    return joined(quadraticIn, t);
}

float cubicIn(float t) {
    return t * t * t;
}
float cubicOut(float t) {
    return mirrored(cubicIn, t);
}
float cubicInOut(float t) {
    return joined(cubicIn, t);
}

float quarticIn(float t) {
    return t * t * t * t;
}
float quarticOut(float t) {
    return mirrored(quarticIn, t);
}
float quarticInOut(float t) {
    return joined(quarticIn, t);
}

float quinticIn(float t) {
    return t * t * t * t * t;
}
float quinticOut(float t) {
    return mirrored(quinticIn, t);
}
float quinticInOut(float t) {
    return joined(quinticIn, t);
}

float cardano(float x1, float x2, float time) {
    // At the ends the root lies on the edge of 0..1, where rounding could lose it.
    if (time == 0 || time == 1) return time;

    // x(u) = cubic·u³ + square·u² + linear·u, in double precision because the three are divided by `cubic`.
    const double cubic = 1 + 3.0 * x1 - 3.0 * x2;
    const double square = 3.0 * x2 - 6.0 * x1;
    const double linear = 3.0 * x1;
    constexpr double kNegligible = 1e-4;
    if (std::abs(cubic) < kNegligible) return solveQuadratic(square, linear, time);
    return solveCubic(square / cubic, linear / cubic, -time / cubic);
}

float bezierByTime(float x1, float y1, float x2, float y2, float time) {
    const float u = cardano(x1, x2, time);
    return ((1 - u) * (y1 + (y2 - y1) * u) * 3 + u * u) * u;
}

}  // namespace engine::easing
