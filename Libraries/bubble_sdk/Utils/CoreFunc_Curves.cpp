#include "bubble_sdk/Utils/CoreFunc_Curves.h"

#include <iostream>
#include <utility>

#include "base/Numbers.h"
#include "engine/core/Random.h"

using engine::Vec2;

namespace CoreFunc {
namespace {

constexpr float kArcStep = 30;
/// How far the arc's control point is pushed along x, and how far it stays below the higher end.
constexpr float kArcOvershoot = 500;
constexpr float kArcSag = 100;
constexpr int kChordCount = 10;

/// The smaller value plus a whole number that stays short of the larger.
float randomBetween(float a, float b) {
    return std::min(a, b) + static_cast<float>(engine::Random::range(0, base::truncate(std::abs(b - a)) - 1));
}

Vec2 quadraticPoint(Vec2 start, Vec2 control, Vec2 end, float t) {
    return glm::mix(glm::mix(start, control, t), glm::mix(control, end, t), t);
}

}  // namespace

float getBezierDot(float a, float b, float t) {
    return a + (b - a) * t;
}

std::vector<Vec2> getBezierPointArray(Vec2 start, Vec2 end) {
    if (start == end) return {};
    Vec2 control;
    control.x = randomBetween(start.x, end.x) + (start.x < end.x ? kArcOvershoot : -kArcOvershoot);
    control.y = std::min(std::max(start.y, end.y) - kArcSag, randomBetween(start.y, end.y));

    const int steps = std::max(base::truncate(glm::distance(start, end) / kArcStep), 1);
    std::vector<Vec2> points;
    // The step adds up in single precision, as the arcs were always drawn: a rounding short of 1 adds a point.
    const float step = 1.0f / static_cast<float>(steps);
    for (float t = 0; t < 1; t += step) points.push_back(quadraticPoint(start, control, end, t));
    return points;
}

Vec2 getControlPoint(Vec2 p1, Vec2 p2, Vec2 control, Vec2 q1, Vec2 q2) {
    if (p1 == p2) return q1;
    return q1 + (control - p1) * (glm::distance(q1, q2) / glm::distance(p1, p2));
}

float estimateBezierLength(Vec2 start, Vec2 control1, Vec2 control2, Vec2 end) {
    float length = 0;
    Vec2 previous = start;
    for (int chord = 1; chord <= kChordCount; ++chord) {
        // The parameter steps by a tenth in double precision, as the lengths were always measured.
        const auto t = static_cast<float>(chord * (1.0 / kChordCount));
        const Vec2 point =
            glm::mix(quadraticPoint(start, control1, control2, t), quadraticPoint(control1, control2, end, t), t);
        length += glm::distance(std::exchange(previous, point), point);
    }
    return length;
}

void quadraticEquations(float& x1, float& x2, float a, float b, float c) {
    const float discriminant = b * b - 4 * a * c;
    const float middle = -b / (2 * a);
    const float spread = std::sqrt(std::abs(discriminant)) / (2 * a);
    x1 = middle + spread;
    x2 = middle - spread;
    if (discriminant > 0) {
        std::cout << "Roots are real and different.\nx1 = " << x1 << "\nx2 = " << x2 << std::endl;
    } else if (discriminant == 0) {
        std::cout << "实根相同：\nx1 = x2 =" << x1 << std::endl;
    } else {
        std::cout << "实根不同：\nx1 = " << middle << "+" << spread << "i\nx2 = " << middle << "-" << spread << "i"
                  << std::endl;
    }
}

}  // namespace CoreFunc
