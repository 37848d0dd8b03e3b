/*
 * Answers questions about a node's place in the world from two sources. Matrices and position come
 * from the engine's node-to-world transform, while rotation and scale are rebuilt from the
 * rotations and scale factors of the node and its ancestors. World scale is what is left of the
 * second product once the world rotation is taken out.
 */
#include "particles/system/Transform.h"

#include "engine/scene/Node.h"

namespace KPS {

engine::Mat4 Transform::GetLocalToWorldMatrix(const engine::Node& node) {
    return node.getNodeToWorldTransform();
}

engine::Mat4 Transform::GetLocalToWorldMatrixNoScale(const engine::Node& node) {
    return WithoutScale(node.getNodeToWorldTransform());
}

engine::Vec3 Transform::GetPosition(const engine::Node& node) {
    return engine::Vec3(node.getNodeToWorldTransform()[3]);
}

engine::Quaternion Transform::GetRotation(const engine::Node& node) {
    engine::Quaternion q = node.getRotationQuat();
    for (const engine::Node* n = node.getParent(); n != nullptr; n = n->getParent()) q = n->getRotationQuat() * q;
    return q;
}

Matrix3x3f Transform::GetWorldRotationAndScale(const engine::Node& node) {
    Matrix3x3f local;
    QuaternionToMatrix(node.getRotationQuat(), local);
    local.Scale({node.getScaleX(), node.getScaleY(), node.getScaleZ()});
    if (node.getParent() == nullptr) return local;
    Matrix3x3f world = GetWorldRotationAndScale(*node.getParent());
    world *= local;
    return world;
}

Matrix3x3f Transform::GetWorldScale(const engine::Node& node) {
    const engine::Quaternion q = GetRotation(node);
    Matrix3x3f inverse;
    // The conjugate is the inverse only for a unit quaternion. With an unrotated parent scaled (2,
    // 1, 1) and an unscaled child turned 90 degrees about z, the result is diagonal (1, 2, 1).
    QuaternionToMatrix(engine::Quaternion(q.w, -q.x, -q.y, -q.z), inverse);
    inverse *= GetWorldRotationAndScale(node);
    return inverse;
}

engine::Vec3 Transform::GetWorldScaleLossy(const engine::Node& node) {
    const Matrix3x3f m = GetWorldScale(node);
    return {m.Get(0, 0), m.Get(1, 1), m.Get(2, 2)};
}

engine::Mat4 WithoutScale(const engine::Mat4& m) {
    engine::Mat4 out(1);
    for (int c = 0; c < 3; ++c) {
        const engine::Vec3 axis{m[c]};
        const float length = glm::length(axis);
        // A collapsed axis stays zero instead of becoming NaN, and a mirrored one keeps its sign.
        out[c] = engine::Vec4(length > 0 ? axis / length : engine::Vec3(0), 0);
    }
    out[3] = m[3];
    return out;
}

}  // namespace KPS
