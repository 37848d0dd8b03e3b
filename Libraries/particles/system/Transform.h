#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace KPS {

/// Where an engine node lies in the world, as the particle passes ask it.
struct Transform {
    static engine::Mat4 GetLocalToWorldMatrix(const engine::Node& node);
    /// The node-to-world transform with its scale dropped: rotation and translation alone.
    static engine::Mat4 GetLocalToWorldMatrixNoScale(const engine::Node& node);
    static engine::Vec3 GetPosition(const engine::Node& node);
};

/// The transform of rotation and translation alone, from a transform whose axes may be scaled (but not sheared).
engine::Mat4 WithoutScale(const engine::Mat4& m);

/// The rotation whose z axis points along forward and whose y axis is as close to up as it can be; false, with the
/// identity, when forward is about zero or parallel to up.
bool LookRotationToMatrix(const engine::Vec3& forward, const engine::Vec3& up, glm::mat3* m);

}  // namespace KPS
