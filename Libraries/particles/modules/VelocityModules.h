#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "particles/core/Rand.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Velocity over lifetime: adds a per-axis velocity from three curves over the normalised age to the particles'
/// animated velocity of the step.
class VelocityModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0xE0FBD834u;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last) const;
    /// The closed form over every particle's age: the integral as displacement, the curve as animated velocity.
    void UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleSystemParticles& ps) const;
    /// The box by which the module can move a particle within `time` seconds.
    void CalculateProceduralBounds(engine::Box3& box, const engine::Mat4& localToWorld, float time) const;

    /// "enabled", "x", "y", "z", "inWorldSpace".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(x, "x");
        stream.Transfer(y, "y");
        stream.Transfer(z, "z");
        stream.Transfer(inWorldSpace, "inWorldSpace");
    }

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

/// Force over lifetime: adds a per-axis acceleration from three curves to the particles' velocity.
class ForceModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0x12460F3Bu;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last, float dt);
    /// The closed form: the double integral as displacement, the integral as velocity change.
    void UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                          ParticleSystemParticles& ps) const;
    void CalculateProceduralBounds(engine::Box3& box, const engine::Mat4& localToWorld, float time) const;

    /// "enabled", "x", "y", "z", "inWorldSpace", "randomizePerFrame".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(x, "x");
        stream.Transfer(y, "y");
        stream.Transfer(z, "z");
        stream.Transfer(inWorldSpace, "inWorldSpace");
        stream.Transfer(randomizePerFrame, "randomizePerFrame");
    }

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    /// New random values every step from the module's own generator, in place of the particle's fixed ones.
    bool randomizePerFrame = false;
    Rand random;
};

}  // namespace KPS
