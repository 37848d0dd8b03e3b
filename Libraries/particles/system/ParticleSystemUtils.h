#pragma once

#include <utility>

#include "engine/core/Math.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Particle i's position and velocity (its own plus the animated one) in world space.
void CalculatePositionAndVelocity(engine::Vec3& position, engine::Vec3& velocity,
                                  const ParticleSystemReadOnlyState& readOnlyState, const ParticleSystemState& state,
                                  const ParticleSystemParticles& ps, size_t i);

/// The matrix that takes a module's values into simulation space: false and the identity when both live in the same
/// space; else local-to-world for a world-space system with local values, and its inverse the other way round.
bool GetTransformationMatrix(engine::Mat4& out, bool systemInWorldSpace, bool valuesInWorldSpace,
                             const engine::Mat4& localToWorld);
/// The same matrix and its inverse.
bool GetTransformationMatrices(engine::Mat4& out, engine::Mat4& outInverse, bool systemInWorldSpace,
                               bool valuesInWorldSpace, const engine::Mat4& localToWorld);

/// a x (1 - t) + b x t.
inline engine::Vec3 LerpV(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a * (1 - t) + b * t;
}

/// (scale, offset) such that v x scale + offset is 0 at range.first and 1 at range.second. An empty range is taken as
/// 0.001 wide, so that the factors stay finite, and one with an end that is no finite number as the range (0, 1).
std::pair<float, float> CalculateInverseLerpOffsetScale(std::pair<float, float> range);

}  // namespace KPS
