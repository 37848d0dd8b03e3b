/*
 * Advances a particle system's clock and keeps the emissions recorded for its sub-emitters.
 * Commands are appended through AddCommand, aged by Tick together with the clock, and dropped with
 * the sub-emitter lists by ClearSubEmitterCommandBuffer, which the constructor also calls.
 */
#include "particles/system/ParticleSystemState.h"

#include <algorithm>

#include "particles/system/ParticleSystemReadOnlyState.h"

namespace KPS {

ParticleSystemState::ParticleSystemState(RParticleSystem* owningSystem) : owner(owningSystem) {
    ClearSubEmitterCommandBuffer();
}

void ParticleSystemState::Tick(const ParticleSystemReadOnlyState& settings, float dt) {
    time += dt;
    // Recorded commands age by the same dt as the clock; slots at or beyond count are leftovers
    // and are skipped.
    for (int32_t i = 0; i < subEmitCommands.count; ++i)
        subEmitCommands.commands[static_cast<size_t>(i)].timeToSimulate += dt;
    if (!settings.looping) {
        time = std::min(time, settings.lengthInSec);
    } else if (time > settings.lengthInSec) {
        // The comparison is strict, so a time equal to the length does not wrap yet. With a length
        // of 5, a time of 4.9 plus a dt of 0.3 gives 5.2, which wraps to 0.2 and keeps the
        // overshoot.
        ++loopCount;
        time -= settings.lengthInSec;
    }
}

void ParticleSystemState::ClearSubEmitterCommandBuffer() {
    birthSubEmitters.clear();
    collisionSubEmitters.clear();
    deathSubEmitters.clear();
    // Resets the count alone; the slots stay for the next commands.
    subEmitCommands.count = 0;
}

SubEmitterEmitCommand SubEmitterEmitCommand::Make(const ParticleSystemEmissionState& emissionState,
                                                  const engine::Vec3& position, const engine::Vec3& velocity,
                                                  const SubEmitterInheritValues& inheritValues,
                                                  ParticleSystemSubType subType, int32_t subEmitterIndex,
                                                  int32_t particleCount, int32_t continuousCount, float time,
                                                  float dt) {
    // timeToSimulate is not set here and keeps the command's default until Tick adds to it.
    SubEmitterEmitCommand c;
    c.emissionState = emissionState;
    c.position = position;
    c.velocity = velocity;
    c.inheritValues = inheritValues;
    c.subType = subType;
    c.subEmitterIndex = subEmitterIndex;
    c.particleCount = particleCount;
    c.continuousCount = continuousCount;
    c.dt = dt;
    c.time = time;
    return c;
}

void ParticleSystemSubEmitCmdBuffer::AddCommand(const ParticleSystemEmissionState& emissionState,
                                                const engine::Vec3& position, const engine::Vec3& velocity,
                                                const SubEmitterInheritValues& inheritValues,
                                                ParticleSystemSubType subType, int32_t subEmitterIndex,
                                                int32_t particleCount, int32_t continuousCount, float time, float dt) {
    AddCommand(SubEmitterEmitCommand::Make(emissionState, position, velocity, inheritValues, subType, subEmitterIndex,
                                           particleCount, continuousCount, time, dt));
}

void ParticleSystemSubEmitCmdBuffer::AddCommand(const SubEmitterEmitCommand& command) {
    // Grows by one slot when all are in use; after a clear, old slots are overwritten instead.
    if (commands.size() <= static_cast<size_t>(count)) commands.resize(static_cast<size_t>(count) + 1);
    commands[static_cast<size_t>(count)] = command;
    ++count;
}

}  // namespace KPS
