#pragma once

#include <cstdint>

#include "particles/core/ColorRGBA32.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Rotation over lifetime: adds an angular speed, degrees per second, from a curve over the normalised age.
class RotationModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0x6AED452Eu;

    /// Nothing for particles without rotational speeds.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last) const;
    /// Adds the curve's integral over each particle's age to its rotation.
    void UpdateProcedural(const ParticleSystemState& state, ParticleSystemParticles& ps) const;

    /// "enabled", "curve".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

/// Rotation by speed: adds an angular speed from a curve over the particle's speed, mapped into [0, 1] by `range`.
class RotationBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0xDEC4AEA1u;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last) const;
    /// Keeps the range from being empty.
    void CheckConsistency();

    /// "enabled", "curve", "range".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(curve, "curve");
        stream.Transfer(range, "range");
    }

    MinMaxCurve curve;
    Vector2f range{0, 1};
};

}  // namespace KPS
