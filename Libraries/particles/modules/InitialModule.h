#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "particles/core/Rand.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/gradients/MinMaxGradient.h"
#include "particles/system/ParticleSystemModule.h"
#include "particles/system/SubEmission.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;
struct ParticleSystemEmitReplay;

/// The module every system has: the start values of new particles (lifetime, colour, size, rotation, direction and
/// seed), gravity at every step, and the particles of recorded emissions on the closed-form path.
class InitialModule : public ParticleSystemModule {
public:
    /// The random offset with which the start speed takes a particle's random value.
    static constexpr uint32_t kStartSpeedRandomOffset = 0x96AA4DE3u;
    /// Standard gravity, units per second squared, before `gravityModifier` and the global scale.
    static constexpr float kGravity = 9.8f;

    InitialModule();

    /// Seeds the generator from the settings' seed, or the next global seed when that is 0.
    void AwakeFromLoad(RParticleSystem* system, const ParticleSystemReadOnlyState& settings);
    void ResetSeed(const ParticleSystemReadOnlyState& settings);
    Rand& GetRandom() { return random; }

    void SetInheritedParams(const SubEmitterInheritValues& values) { inheritedValues = values; }
    void ResetInheritedParams() { inheritedValues = SubEmitterInheritValues(); }

    /// Start values of the particles from `fromIndex` to the end of the store, emitted at clock time t.
    void Start(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
               ParticleSystemParticles& particles, const engine::Mat4& emitMatrix, size_t fromIndex, float t);
    /// Gravity in simulation space.
    engine::Vec3 GetGravity(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state) const;
    /// Gravity for one step, and clears what the later modules of the step add to.
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t fromIndex, size_t toIndex, float dt) const;
    /// Appends the still living particles of one recorded emission.
    void GenerateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                            ParticleSystemParticles& particles, const ParticleSystemEmitReplay& replay);
    void CheckConsistency();

    /// "enabled", "startLifetime", "startSpeed", "startColor", "startSize", "startRotation", "gravityModifier",
    /// "inheritVelocity", "maxNumParticles".
    template <class Stream>
    void Transfer(Stream& stream) {
        enabled = true;  // the module is always on, whatever was stored
        stream.Transfer(enabled, "enabled");
        stream.Transfer(startLifetime, "startLifetime");
        stream.Transfer(startSpeed, "startSpeed");
        stream.Transfer(startColor, "startColor");
        stream.Transfer(startSize, "startSize");
        stream.Transfer(startRotation, "startRotation");
        stream.Transfer(gravityModifier, "gravityModifier");
        stream.Transfer(inheritVelocity, "inheritVelocity");
        stream.Transfer(maxNumParticles, "maxNumParticles");
    }

    /// Seconds.
    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    /// Degrees.
    MinMaxCurve startRotation;
    float gravityModifier = 0;
    /// Share of the emitter's velocity that new particles take.
    float inheritVelocity = 0;
    /// The particle cap; a negative value counts as 0 where it is used.
    int32_t maxNumParticles = 1000;
    Rand random;
    SubEmitterInheritValues inheritedValues;

private:
    struct StartValues;
    StartValues DrawStartValues(const ParticleSystemReadOnlyState& settings, float u);
};

}  // namespace KPS
