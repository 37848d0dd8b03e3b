#pragma once

#include <vector>

#include "engine/core/Math.h"

/// Plane geometry. A rotation is in degrees clockwise from straight up, as for nodes. A function that answers false
/// leaves its outputs alone.
namespace BsMathUtils {

/// The endless line through two points; for a ray's tests, the segment between them.
struct Line {
    engine::Vec2 a;
    engine::Vec2 b;
};

struct Ray {
    engine::Vec2 origin;
    engine::Vec2 direction;  ///< of any length
};

/// Turned anticlockwise.
engine::Vec2 rotateVec2(engine::Vec2 v, float radians);
/// In (-180, 180]; 0 for the zero vector.
float dir2rotation(engine::Vec2 direction);
float deg0To360(float degrees);
/// Of unit length, and exact along the axes.
engine::Vec2 rotation2dir(float degrees);

/// The foot of the perpendicular.
engine::Vec2 getPointToLine(const Line& line, engine::Vec2 point);
float getDistanceToLine(const Line& line, engine::Vec2 point);
/// False for parallel lines.
bool getIntersection(const Line& first, const Line& second, engine::Vec2& point);
/// False when the ray misses the segment, starts on it or runs along it.
bool getIntersection(const Ray& ray, const Line& segment, engine::Vec2& point);
/// The mirrored ray, from the point of the hit and with a direction of unit length.
bool getReflecttRay(const Ray& ray, const Line& segment, Ray& reflected);

/// The edge belongs to the circle.
bool isPointInCircle(engine::Vec2 point, engine::Vec2 onCircle, engine::Vec2 center);
bool isPointInCircle(engine::Vec2 point, float radius, engine::Vec2 center);
/// Appends where the two tangents from `point` touch, the anticlockwise one first. From inside the circle, both are
/// the point itself.
void getTangentPointToCircle(engine::Vec2 point, float radius, engine::Vec2 center, std::vector<engine::Vec2>& points);
/// `first` is the crossing further along the line's direction.
bool getIntersectionOfCircleAndLine(const Line& line, float radius, engine::Vec2 center, engine::Vec2& first,
                                    engine::Vec2& second);

}  // namespace BsMathUtils
