#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <optional>

namespace engine {

// Default-constructed vectors are zero; matrices (column-major) and quaternions are the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
using Quaternion = glm::quat;

inline constexpr float kPi = std::numbers::pi_v<float>;

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    explicit Size(Vec2 v) : width(v.x), height(v.y) {}

    Vec2 toVec2() const { return {width, height}; }
    Size operator*(float factor) const { return {width * factor, height * factor}; }
    Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
    bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle. Its edges belong to it.
struct Rect {
    Vec2 origin;
    Size size;

    Rect() = default;
    Rect(Vec2 corner, Size extent) : origin(corner), size(extent) {}
    Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    Vec2 center() const { return {midX(), midY()}; }

    bool contains(Vec2 point) const;
    /// The common part; it has no area when there is none.
    Rect intersected(const Rect& other) const;
    /// The smallest rectangle around the transformed corners, ignoring z.
    Rect transformed(const Mat4& transform) const;

    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box. It starts empty and grows to hold what is added.
struct Box3 {
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};

    bool isEmpty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) / 2.0f; }
    void add(Vec3 point);
    Box3 transformed(const Mat4& transform) const;
};

/// The points p with dot(normal, p) == distance.
struct Plane {
    Vec3 normal{0, 0, 1};
    float distance = 0;

    static Plane through(Vec3 point, Vec3 normal);
};

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    /// Where the ray's line meets the plane; nothing when they are parallel.
    std::optional<Vec3> intersect(const Plane& plane) const;
};

inline Vec3 transformPoint(const Mat4& transform, Vec3 point) {
    return transform * Vec4(point, 1);
}
inline Vec2 transformPoint(const Mat4& transform, Vec2 point) {
    return transform * Vec4(point, 0, 1);
}
inline Vec3 transformDirection(const Mat4& transform, Vec3 direction) {
    return transform * Vec4(direction, 0);
}

/// Unlike glm::normalize, these leave a zero vector as it is.
Vec2 normalized(Vec2 v);
Vec3 normalized(Vec3 v);

inline float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
/// Radians, anticlockwise from the x axis.
float angleOf(Vec2 v);
/// Turned anticlockwise about the origin.
Vec2 rotated(Vec2 v, float radians);

struct TransformParts {
    Vec3 translation;
    Quaternion rotation;
    /// A mirroring shows as a negative z.
    Vec3 scale{1};
};

/// Splits an affine transform without shear. When a scale is zero, the rotation is the identity.
TransformParts decompose(const Mat4& transform);

}  // namespace engine
