#pragma once

#include "engine/core/Math.h"
#include "particles/system/Matrix3x3f.h"

namespace engine {
class Node;
}

namespace KPS {

/// Where an engine node lies in the world, as the particle passes ask it.
struct Transform {
    static engine::Mat4 GetLocalToWorldMatrix(const engine::Node& node);
    static void GetLocalToWorldMatrix(const engine::Node& node, engine::Mat4& out) {
        out = GetLocalToWorldMatrix(node);
    }
    /// The node-to-world transform with its scale dropped: rotation and translation alone.
    static engine::Mat4 GetLocalToWorldMatrixNoScale(const engine::Node& node);
    static void GetLocalToWorldMatrixNoScale(const engine::Node& node, engine::Mat4& out) {
        out = GetLocalToWorldMatrixNoScale(node);
    }
    static engine::Vec3 GetPosition(const engine::Node& node);
    /// The node's world rotation: its own, then each ancestor's in turn.
    static engine::Quaternion GetRotation(const engine::Node& node);
    /// W(node) = W(parent) R S, from the rotations and scales of the node and its ancestors.
    static Matrix3x3f GetWorldRotationAndScale(const engine::Node& node);
    /// The world scale as a matrix, shear included.
    static Matrix3x3f GetWorldScale(const engine::Node& node);
    /// Its diagonal.
    static engine::Vec3 GetWorldScaleLossy(const engine::Node& node);
};

/// The transform of rotation and translation alone, from a transform whose axes may be scaled (but not sheared).
engine::Mat4 WithoutScale(const engine::Mat4& m);

}  // namespace KPS
