#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

/// A box that can list its corners.
struct AABB : Box3 {
    /// The face at the least z, anticlockwise from the least corner; then the face at the greatest z.
    void GetVertices(std::array<Vec3, 8>& out) const {
        out = {{{min.x, min.y, min.z},
                {max.x, min.y, min.z},
                {max.x, max.y, min.z},
                {min.x, max.y, min.z},
                {min.x, min.y, max.z},
                {max.x, min.y, max.z},
                {max.x, max.y, max.z},
                {min.x, max.y, max.z}}};
    }
};

/// The box around the transformed one. Its minimum never exceeds 99999, nor its maximum fall below -99999.
inline void TransformAABBSlow(const AABB& box, const Mat4& matrix, AABB& out) {
    constexpr float kFar = 99999;
    std::array<Vec3, 8> corners;
    box.GetVertices(corners);
    out = {{Vec3(kFar), Vec3(-kFar)}};
    for (const Vec3& corner : corners) out.add(transformPoint(matrix, corner));
}

}  // namespace engine
