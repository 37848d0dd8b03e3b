#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace KPS {

/// One particle, for copying particles into and out of a store.
struct ParticleSystemParticle {
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
    engine::Vec3 animatedVelocity{0};
    engine::Vec3 axisOfRotation{0, 1, 0};
    float rotation = 0;
    float rotationalSpeed = 0;
    float size = 0;
    uint32_t color = 0;
    uint32_t randomSeed = 0;
    float lifetime = 0;
    float startLifetime = 0;
    float emitAccumulator[2] = {0, 0};
};

/// Nothing in the system makes one; collisions are not simulated.
struct ParticleCollisionEvent {
    engine::Vec3 intersection{0};
    engine::Vec3 normal{0};
    engine::Vec3 velocity{0};
    int32_t otherInstanceID = 0;
    int32_t otherColliderID = 0;

    ParticleCollisionEvent(const engine::Vec3& i, const engine::Vec3& n, const engine::Vec3& v, int32_t instance,
                           int32_t collider)
        : intersection(i), normal(n), velocity(v), otherInstanceID(instance), otherColliderID(collider) {}
};

inline engine::Vec3 Lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return a * (1 - t) + b * t;
}

}  // namespace KPS
