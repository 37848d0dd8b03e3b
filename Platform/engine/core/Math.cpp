/*
 * Works out rectangles, boxes, planes and rays on top of glm. Both box-like transforms move the
 * corners and take their bounds, dropping w, so they suit affine matrices. The vector helpers and
 * decompose guard against dividing by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

Rect between(Vec2 low, Vec2 high) {
    // Clamping turns a negative extent into zero: x ranges 0 to 2 and 5 to 8 give low 5, high 2
    // and width 0.
    return {low, Size(glm::max(high - low, Vec2(0)))};
}

Vec2 farCorner(const Rect& rect) {
    return rect.origin + rect.size.toVec2();
}

template <typename Vector>
Vector unitOr(Vector v, Vector fallback, float shortest) {
    const float length = glm::length(v);
    return length > shortest ? v / length : fallback;
}

}  // namespace

bool Rect::contains(Vec2 point) const {
    return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
}

Rect Rect::intersected(const Rect& other) const {
    return between(glm::max(origin, other.origin), glm::min(farCorner(*this), farCorner(other)));
}

Rect Rect::transformed(const Mat4& transform) const {
    Box3 box;
    for (const float x : {minX(), maxX()}) {
        for (const float y : {minY(), maxY()}) box.add(transformPoint(transform, Vec3(x, y, 0)));
    }
    return between(box.min, box.max);
}

void Box3::add(Vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Box3 Box3::transformed(const Mat4& transform) const {
    Box3 box;
    // Each bit picks min or max for one axis: corner 5 takes max x, min y and max z. An empty box
    // stays empty, as its limits are no real corners.
    for (int corner = 0; corner < 8 && !isEmpty(); ++corner) {
        box.add(transformPoint(transform, glm::mix(min, max, glm::bvec3(corner & 1, corner & 2, corner & 4))));
    }
    return box;
}

Plane Plane::through(Vec3 point, Vec3 normal) {
    const Vec3 unit = normalized(normal);
    return {unit, glm::dot(unit, point)};
}

std::optional<Vec3> Ray::intersect(const Plane& plane) const {
    const float approach = glm::dot(plane.normal, direction);
    // The tolerance grows with the direction, which therefore need not be a unit vector; a zero
    // direction counts as parallel.
    if (std::abs(approach) <= kTiny * glm::length(direction)) return std::nullopt;
    return origin + direction * ((plane.distance - glm::dot(plane.normal, origin)) / approach);
}

Vec2 normalized(Vec2 v) {
    return unitOr(v, v, 0);
}

Vec3 normalized(Vec3 v) {
    return unitOr(v, v, 0);
}

float angleOf(Vec2 v) {
    return std::atan2(v.y, v.x);
}

Vec2 rotated(Vec2 v, float radians) {
    const float cosine = std::cos(radians), sine = std::sin(radians);
    return {v.x * cosine - v.y * sine, v.x * sine + v.y * cosine};
}

TransformParts decompose(const Mat4& transform) {
    glm::mat3 axes(transform);
    TransformParts parts;
    parts.translation = transform[3];
    parts.scale = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
    // Lengths cannot show a mirroring, so it is put on z whichever axis caused it: a scale of (-1,
    // 1, 1) comes out as (1, 1, -1) with a half turn about y.
    if (glm::determinant(axes) < 0) parts.scale.z = -parts.scale.z;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(parts.scale[i]) < kTiny) return parts;
        axes[i] /= parts.scale[i];
    }
    parts.rotation = glm::quat_cast(axes);
    return parts;
}

}  // namespace engine
