#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/particles/ParticleParams.h"

namespace engine {

/// The particles of one emitter, an array for each attribute, and their motion. The living ones come first.
class ParticleData {
public:
    static constexpr int kMaxCapacity = 1 << 20;

    // Deltas are per second. Angle and turn rate are in radians, rotation in degrees clockwise.
    // clang-format off
    enum Column {
        kTimeToLive, kPosX, kPosY, kStartPosX, kStartPosY,
        kRed, kGreen, kBlue, kAlpha, kDeltaRed, kDeltaGreen, kDeltaBlue, kDeltaAlpha,
        kSize, kDeltaSize, kRotation, kDeltaRotation,
        kDirX, kDirY, kRadialAccel, kTangentialAccel,
        kAngle, kTurnRate, kRadius, kDeltaRadius,
        kColumnCount
    };
    // clang-format on

    /// Makes room, with none alive. False, with nothing changed, for a count below 0 or above kMaxCapacity.
    bool init(int capacity);
    void release() { *this = {}; }
    int getCapacity() const { return _capacity; }
    int getCount() const { return _count; }
    /// Of the living particles.
    std::span<const float> operator[](int column) const { return std::span(_columns[column]).first(_count); }

    /// Adds as many of `count` as fit; a negative count takes the newest away. `origin` becomes their start position.
    void emit(int count, const ParticleParams& params, Vec2 origin, uint32_t seed);
    /// They go in the next call of `age`.
    void killAll();
    /// Removes those whose time is up, and tells whether there were any.
    bool age(float dt);
    void move(float dt, const ParticleParams& params);

private:
    class Births;

    void copyParticle(int to, int from);
    void accelerate(float dt, const ParticleParams& params);
    void advance(int column, int deltaColumn, float dt);

    std::array<std::vector<float>, kColumnCount> _columns;
    int _capacity = 0;
    int _count = 0;
};

}  // namespace engine
