#include "particles/modules/ExternalForcesModule.h"

#include <algorithm>
#include <cmath>

#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {

void ExternalForcesModule::AllocateAndCache(const ParticleSystemReadOnlyState& /*settings*/,
                                            ParticleSystemState& /*state*/) {}

void ExternalForcesModule::FreeCache(ParticleSystemState& state) {
    delete[] state.externalForces;
    state.externalForces = nullptr;
    state.numExternalForces = 0;
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                  ParticleSystemParticles& /*ps*/, size_t /*first*/, size_t /*last*/,
                                  float /*dt*/) const {
    // The sources are brought into simulation space; how they would act on the particles is not settled, so none do.
    const engine::Mat4 toSimulation = settings.moveWithTransform ? glm::inverse(state.localToWorld) : engine::Mat4(1);
    for (uint64_t i = 0; i < state.numExternalForces; ++i) {
        const ExternalForceSource& source = state.externalForces[i];
        [[maybe_unused]] const engine::Vec3 position{toSimulation * engine::Vec4(source.position, 1)};
        [[maybe_unused]] const engine::Vec3 direction{toSimulation * engine::Vec4(source.direction, 0)};
    }
}

void ApplyRadialForce(ParticleSystemParticles& ps, size_t first, size_t last, const engine::Vec3& centre, float radius,
                      float strength, float dt) {
    constexpr float kEpsilon = 1.1920929e-7f;
    for (size_t i = first; i < last; ++i) {
        const engine::Vec3 d = centre - ps.position[i];
        const float distance = glm::length(d);
        // A particle at the centre has no direction to be pulled in, and stays unmoved: skipped, as at a radius of 0
        // its distance over the radius would be 0 / 0 and make its velocity NaN.
        if (!(distance > kEpsilon)) continue;
        const engine::Vec3 towards = d / distance;
        // A NaN radius holds no particle within it, and pulls none, where the clamp would pass the NaN on.
        const float reach = distance / radius;
        const float k = std::isnan(reach) ? 1.0f : std::clamp(reach, 0.0f, 1.0f);
        ps.velocity[i] += towards * strength * (1 - k * k) * dt;
    }
}

void ApplyDirectionalForce(ParticleSystemParticles& ps, size_t first, size_t last, const engine::Vec3& /*point*/,
                           const engine::Vec3& direction, float /*f*/, float strength, float dt) {
    for (size_t i = first; i < last; ++i) ps.velocity[i] += direction * strength * dt;
}

}  // namespace KPS
