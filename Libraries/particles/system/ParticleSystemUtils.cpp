#include "particles/system/ParticleSystemUtils.h"

#include <cmath>

#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {

namespace {
constexpr float kEmptyRangeWidth = 0.001f;
}

void CalculatePositionAndVelocity(engine::Vec3& position, engine::Vec3& velocity,
                                  const ParticleSystemReadOnlyState& readOnlyState, const ParticleSystemState& state,
                                  const ParticleSystemParticles& ps, size_t i) {
    position = ps.position[i];
    velocity = ps.velocity[i] + ps.animatedVelocity[i];
    if (readOnlyState.moveWithTransform) {
        position = engine::Vec3(state.localToWorld * engine::Vec4(position, 1));
        velocity = engine::Vec3(state.localToWorld * engine::Vec4(velocity, 0));
    }
}

bool GetTransformationMatrix(engine::Mat4& out, bool systemInWorldSpace, bool valuesInWorldSpace,
                             const engine::Mat4& localToWorld) {
    if (systemInWorldSpace == valuesInWorldSpace) {
        out = engine::Mat4(1);
        return false;
    }
    out = systemInWorldSpace ? localToWorld : glm::inverse(localToWorld);
    return true;
}

bool GetTransformationMatrices(engine::Mat4& out, engine::Mat4& outInverse, bool systemInWorldSpace,
                               bool valuesInWorldSpace, const engine::Mat4& localToWorld) {
    if (systemInWorldSpace == valuesInWorldSpace) {
        out = outInverse = engine::Mat4(1);
        return false;
    }
    const engine::Mat4 inverse = glm::inverse(localToWorld);
    out = systemInWorldSpace ? localToWorld : inverse;
    outInverse = systemInWorldSpace ? inverse : localToWorld;
    return true;
}

std::pair<float, float> CalculateInverseLerpOffsetScale(std::pair<float, float> range) {
    // A scene's setters store a speed range as it comes, past the modules' consistency checks: an end that is no
    // finite number would map every speed to NaN, so such a range maps as the modules' default one.
    if (!std::isfinite(range.first) || !std::isfinite(range.second)) range = {0, 1};
    float width = range.second - range.first;
    // A width too small for its inverse to be a float is as empty as none.
    if (!std::isfinite(1.0f / width)) width = kEmptyRangeWidth;
    const float scale = 1.0f / width;
    return {scale, -range.first * scale};
}

}  // namespace KPS
