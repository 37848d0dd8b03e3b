#pragma once

#include <algorithm>

#include "engine/core/Math.h"

/// The wobble of a bubble that was knocked: a damped spring, tuned for a step of one frame.
struct BsBumpSpring {
    static constexpr float kStiffness = 3;
    /// Per second.
    static constexpr float kImpulseDecay = 20;
    static constexpr float kRestingSpeedSquared = 0.001f;

    /// Per second.
    float damping = 2;
    engine::Vec2 impulse;
    engine::Vec2 offset;
    engine::Vec2 velocity;

    /// False once it has come to rest, back at zero.
    bool step(float dt) {
        velocity += impulse - kStiffness * offset;
        offset += velocity * dt;
        // Each decay takes at most all that is left. On a frame longer than 1 / rate seconds (a stall, a slow machine)
        // 1 - rate * dt is negative: it would flip the velocity or the push, and every such frame would throw the
        // bubble further the other way instead of letting it come to rest.
        velocity *= std::max(0.0f, 1 - damping * dt);
        impulse *= std::max(0.0f, 1 - kImpulseDecay * dt);
        if (glm::dot(velocity, velocity) > kRestingSpeedSquared) return true;
        impulse = offset = velocity = engine::Vec2(0);
        return false;
    }
};
