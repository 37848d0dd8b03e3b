#include "particles/system/Transform.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace KPS {

namespace {
constexpr float kMinLength = 1e-5f;
constexpr float kUnitTolerance = 1e-6f;
}  // namespace

engine::Mat4 Transform::GetLocalToWorldMatrix(const engine::Node& node) {
    return node.getNodeToWorldTransform();
}

engine::Mat4 Transform::GetLocalToWorldMatrixNoScale(const engine::Node& node) {
    return WithoutScale(node.getNodeToWorldTransform());
}

engine::Vec3 Transform::GetPosition(const engine::Node& node) {
    return engine::Vec3(node.getNodeToWorldTransform()[3]);
}

engine::Mat4 WithoutScale(const engine::Mat4& m) {
    engine::Mat4 out(1);
    for (int c = 0; c < 3; ++c) {
        const engine::Vec3 axis{m[c]};
        const float length = glm::length(axis);
        out[c] = engine::Vec4(length > 0 ? axis / length : engine::Vec3(0), 0);
    }
    out[3] = m[3];
    return out;
}

bool LookRotationToMatrix(const engine::Vec3& forward, const engine::Vec3& up, glm::mat3* m) {
    engine::Vec3 z = forward;
    if (glm::length(z) < kMinLength) {
        *m = glm::mat3(1);
        return false;
    }
    z = glm::normalize(z);
    engine::Vec3 x = glm::cross(up, z);
    if (glm::length(x) < kMinLength) {
        *m = glm::mat3(1);
        return false;
    }
    x = glm::normalize(x);
    const engine::Vec3 y = glm::cross(z, x);
    if (std::fabs(glm::dot(y, y) - 1) >= kUnitTolerance) return false;
    *m = glm::mat3(x, y, z);
    return true;
}

}  // namespace KPS
