#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "particles/core/Rand.h"

namespace KPS {

/// The three random values (for x, y and z) that a module with the given random offset takes for a particle: the
/// first three draws of a generator seeded with the particle's seed plus the offset. They are the same every frame.
inline engine::Vec3 ParticleRandom3(uint32_t seed, uint32_t offset) {
    Rand r(seed + offset);
    const float x = r.GetFloat();
    const float y = r.GetFloat();
    const float z = r.GetFloat();
    return {x, y, z};
}

/// A velocity in unscaled units: each component divided by the global scale where that scale is not about 0.
inline engine::Vec3 UnscaledVelocity(engine::Vec3 v, const engine::Vec3& globalScale) {
    constexpr float kMinScale = 1e-5f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(globalScale[i]) > kMinScale) v[i] /= globalScale[i];
    }
    return v;
}

}  // namespace KPS
