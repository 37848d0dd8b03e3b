#pragma once

#include <vector>

#include "engine/core/Math.h"

/// Small helpers for curves.
namespace CoreFunc {

/// Linear interpolation.
float getBezierDot(float a, float b, float t);

/// Points about 30 units apart on a random sagging arc, from `start` up to but without `end`. None when they are equal.
std::vector<engine::Vec2> getBezierPointArray(engine::Vec2 start, engine::Vec2 end);

/// Carries a control point of the segment p1-p2 over to the segment q1-q2: moved and scaled, but not turned.
engine::Vec2 getControlPoint(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 control, engine::Vec2 q1, engine::Vec2 q2);

/// The length of ten chords along a cubic curve.
float estimateBezierLength(engine::Vec2 start, engine::Vec2 control1, engine::Vec2 control2, engine::Vec2 end);
/// The same for an `engine::BezierConfig`, whose header would bring in the actions.
float estimateBezierLength(engine::Vec2 start, const auto& config) {
    return estimateBezierLength(start, config.controlPoint1, config.controlPoint2, config.endPosition);
}

/// Solves a x^2 + b x + c = 0 and prints the roots. Complex roots p +- qi come back as p + q and p - q.
void quadraticEquations(float& x1, float& x2, float a, float b, float c);

}  // namespace CoreFunc

namespace BsUtils {
using CoreFunc::estimateBezierLength;
}
