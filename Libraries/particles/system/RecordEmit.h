#pragma once

#include <cstddef>

#include "particles/system/SubEmission.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Emits, or records as a command, the particles that one parent particle gives a sub-emitter for an interval.
void RecordEmit(ParticleSystemEmissionState& emissionState, const ParticleSystemSubEmitterData& record,
                const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                const ParticleSystemParticles& ps, ParticleSystemSubType subType, int subEmitterIndex,
                size_t particleIndex, float time, float dt, float duration);

/// Kills particle `index`: its death sub-emitters fire, the last particle is copied into its place and `count`, the
/// caller's running count, goes down by one. The caller resizes the store when its loop is done.
void KillParticle(const ParticleSystemReadOnlyState& readOnlyState, ParticleSystemState& state,
                  ParticleSystemParticles& ps, size_t index, size_t& count);

}  // namespace KPS
