#pragma once

#include "engine/core/Math.h"

/// An arc of a circle. Angles are in degrees, clockwise from straight up.
struct CircularArcConfig {
    CircularArcConfig() = default;
    CircularArcConfig(float from, float to, float arcRadius, const engine::Vec2& arcCenter)
        : startAngle(from), endAngle(to), radius(arcRadius), center(arcCenter), clockwise(from < to) {}
    /// From a point on the circle; a positive sweep turns clockwise.
    CircularArcConfig(const engine::Vec2& point, const engine::Vec2& arcCenter, float sweep);

    float getLength() const;
    /// The point at a fraction of the way. `tangent` gets the unit direction of travel there.
    engine::Vec2 sample(float t, engine::Vec2* tangent = nullptr) const;

    float startAngle = 0;
    float endAngle = 0;
    float radius = 0;
    engine::Vec2 center;
    bool clockwise = false;
};
