#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// What an emitter gives its particles. Apart from the first three, a Vec2 is a value (x) and the most that a particle
/// may differ from it either way (y). Angles are in degrees and times in seconds.
struct ParticleParams {
    enum class Mode { Gravity, Radius };
    /// When the emitter moves, particles stay in the world, stay in its parent, or go with it.
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kForever = -1;
    /// As an end size or end radius.
    static constexpr float kSameAsStart = -1;

    /// Red, green, blue and alpha, from 0 to 1.
    struct Colors {
        Vec4 start, startVar, end, endVar;
    };

    Vec2 sourcePosition, posVar, gravity;
    Vec2 life, angle, startSize, endSize, startSpin, endSpin;
    Colors colors;

    // Gravity mode
    Vec2 speed, tangentialAccel, radialAccel;
    bool rotationIsDir = false;

    // Radius mode
    Vec2 startRadius, endRadius, rotatePerSecond;

    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    float duration = kForever;
    /// Particles a second.
    float emissionRate = 0;
    /// 1 or -1. In gravity mode it turns the motion along both axes.
    int yCoordFlipped = 1;

    using Pair = Vec2 ParticleParams::*;
    /// One of the fourteen pairs that scenes set and animate, by its name; else null.
    static Pair findPair(std::string_view name);
};

}  // namespace engine
