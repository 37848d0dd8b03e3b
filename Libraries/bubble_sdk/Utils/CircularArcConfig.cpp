/*
 * Describes an arc by two angles and samples it by interpolating between them.
 */
#include "bubble_sdk/Utils/CircularArcConfig.h"

#include "bubble_sdk/Utils/BsMathUtils.h"

using engine::Vec2;

CircularArcConfig::CircularArcConfig(const Vec2& point, const Vec2& arcCenter, float sweep)
    : startAngle(BsMathUtils::deg0To360(BsMathUtils::dir2rotation(point - arcCenter))),
      endAngle(startAngle + sweep),
      radius(glm::distance(point, arcCenter)),
      center(arcCenter),
      clockwise(startAngle < endAngle) {}

float CircularArcConfig::getLength() const {
    return static_cast<float>(2 * std::numbers::pi * radius * std::abs(endAngle - startAngle) / 360);
}

Vec2 CircularArcConfig::sample(float t, Vec2* tangent) const {
    const Vec2 outwards = BsMathUtils::rotation2dir(startAngle + (endAngle - startAngle) * t);
    // Travel is square to the radius: clockwise at the top, outwards (0, 1) becomes (1, 0).
    if (tangent) *tangent = BsMathUtils::rotateVec2(outwards, (clockwise ? -1 : 1) * engine::kPi / 2);
    return center + outwards * radius;
}
