/*
 * Converts between directions and angles, and intersects lines, rays and circles. Nothing is kept
 * between calls. The circle functions build on two helpers: the inside test, which also guards
 * their square roots, and the foot of the perpendicular. A reflection first needs a hit from the
 * ray intersection, and outputs are written only once success is certain.
 */
#include "bubble_sdk/Utils/BsMathUtils.h"

#include <cmath>

using engine::cross;
using engine::Vec2;

namespace BsMathUtils {
namespace {

constexpr float kFullTurn = 360;
constexpr float kQuarterTurn = 90;

float squaredLength(Vec2 v) {
    return glm::dot(v, v);
}

}  // namespace

Vec2 rotateVec2(Vec2 v, float radians) {
    return engine::rotated(v, radians);
}

float dir2rotation(Vec2 direction) {
    if (direction.x == 0) return direction.y < 0 ? 2 * kQuarterTurn : 0;
    if (direction.y == 0) return std::copysign(kQuarterTurn, direction.x);
    // The arguments are swapped, x before y, so that the angle starts at up and grows clockwise:
    // (1, 1) gives 45.
    return glm::degrees(std::atan2(direction.x, direction.y));
}

float deg0To360(float degrees) {
    // Enough whole turns are added to make the angle non-negative before the surplus is removed:
    // -450 gains 720 and gives 270.
    const float positive = degrees + std::ceil(std::abs(degrees / kFullTurn)) * kFullTurn;
    return positive - std::floor(positive / kFullTurn) * kFullTurn;
}

Vec2 rotation2dir(float degrees) {
    const float angle = deg0To360(degrees);
    const Vec2 direction(std::sin(glm::radians(angle)), std::cos(glm::radians(angle)));
    // Rounding removes the tiny residue of sine and cosine at quarter turns; adding 0.0f turns a
    // negative zero into a plain one.
    return std::fmod(angle, kQuarterTurn) == 0 ? glm::round(direction) + 0.0f : direction;
}

Vec2 getPointToLine(const Line& line, Vec2 point) {
    const Vec2 along = engine::normalized(line.b - line.a);
    return line.a + along * glm::dot(point - line.a, along);
}

float getDistanceToLine(const Line& line, Vec2 point) {
    // Two equal points span no line, and the division below would be by zero.
    if (line.a == line.b) return glm::distance(point, line.a);
    return std::abs(cross(point - line.a, line.b - line.a)) / glm::distance(line.a, line.b);
}

bool getIntersection(const Line& first, const Line& second, Vec2& point) {
    const Vec2 along = first.b - first.a;
    const Vec2 other = second.b - second.a;
    const float t = cross(second.a - first.a, other) / cross(along, other);
    // Parallel lines make the divisor zero, so t is infinite or NaN.
    if (!std::isfinite(t)) return false;
    point = first.a + along * t;
    return true;
}

bool getIntersection(const Ray& ray, const Line& segment, Vec2& point) {
    const Vec2 along = segment.b - segment.a;
    const float onSegment = cross(ray.origin - segment.a, ray.direction) / cross(along, ray.direction);
    const float onRay = cross(segment.a - ray.origin, along) / cross(ray.direction, along);
    // Written so that the NaN of a ray along the segment misses too.
    if (!(onSegment >= 0 && onSegment <= 1 && onRay > 0)) return false;
    point = segment.a + along * onSegment;
    return true;
}

bool getReflecttRay(const Ray& ray, const Line& segment, Ray& reflected) {
    Vec2 hit;
    if (!getIntersection(ray, segment, hit)) return false;
    const Vec2 foot = getPointToLine(segment, ray.origin);
    // Relative to the foot, the origin's offset is kept and the hit's is added. With the segment
    // on the x axis, origin (0, 3) and hit (4, 0), the sum is (4, 3), which mirrors the incoming
    // (4, -3).
    reflected = {hit, engine::normalized((ray.origin - foot) + (hit - foot))};
    return true;
}

bool isPointInCircle(Vec2 point, Vec2 onCircle, Vec2 center) {
    return squaredLength(point - center) <= squaredLength(onCircle - center);
}

bool isPointInCircle(Vec2 point, float radius, Vec2 center) {
    return squaredLength(point - center) <= radius * radius;
}

void getTangentPointToCircle(Vec2 point, float radius, Vec2 center, std::vector<Vec2>& points) {
    // Past this test the distance exceeds the radius, which keeps the arcsine and the root below
    // in range.
    if (isPointInCircle(point, radius, center)) {
        points.insert(points.end(), 2, point);
        return;
    }
    const float angle = std::asin(radius / glm::distance(point, center));
    // Pythagoras, as the tangent meets the radius at a right angle: distance 5 and radius 3 give
    // length 4.
    const float length = std::sqrt(squaredLength(center - point) - radius * radius);
    const Vec2 toward = engine::normalized(center - point);
    for (float turn : {angle, -angle}) points.push_back(point + length * rotateVec2(toward, turn));
}

bool getIntersectionOfCircleAndLine(const Line& line, float radius, Vec2 center, Vec2& first, Vec2& second) {
    const Vec2 foot = getPointToLine(line, center);
    if (!isPointInCircle(foot, radius, center)) return false;
    // Half the chord by Pythagoras: radius 5 with the foot 3 from the center gives 4. A touching
    // line gives 0, and both points coincide.
    const float halfChord = std::sqrt(radius * radius - squaredLength(foot - center));
    const Vec2 along = engine::normalized(line.b - line.a);
    first = foot + along * halfChord;
    second = foot - along * halfChord;
    return true;
}

}  // namespace BsMathUtils
