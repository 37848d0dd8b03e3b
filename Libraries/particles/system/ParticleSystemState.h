#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "particles/modules/ExternalForcesModule.h"
#include "particles/system/SubEmission.h"

namespace KPS {

class ParticleSystemReadOnlyState;

/// One emission on the closed-form path, from which its particles are rebuilt every frame.
struct ParticleSystemEmitReplay {
    /// Clock time of the emission within the loop.
    float emitTime = 0;
    /// Age the batch has lived.
    float ageAtEmit = 0;
    /// Added to a particle's index before spacing.
    float indexOffset = 0;
    /// Seconds between two spaced particles.
    float spacing = 0;
    int32_t batchCount = 0;
    /// How many leading particles are spaced; the rest start together.
    uint64_t spacedCount = 0;
    uint32_t reserved = 0;
};

/// The run-time state of one particle system: its clock, its play flags, the frame's transforms and bounds, and the
/// data of its sub-emitters for the current frame.
class ParticleSystemState {
public:
    explicit ParticleSystemState(RParticleSystem* owningSystem);

    /// Advances the clock by dt: wraps once per call when looping, stops at the duration otherwise.
    void Tick(const ParticleSystemReadOnlyState& settings, float dt);
    /// Ends the frame's sub-emitter data and recorded commands. The external-forces and collision data stay.
    void ClearSubEmitterCommandBuffer();

    /// Nothing of the state is stored.
    template <class Stream>
    void Transfer(Stream&) {}

    RParticleSystem* owner = nullptr;
    float unsimulatedTime = 0;
    float delayLeft = 0;
    bool playing = false;
    bool restartPending = true;
    /// No new particles by time; live ones run out.
    bool emissionStopped = false;
    /// A sub-emitter of its parent: its particles come only from the parent, and Play ignores it.
    bool subEmitterChild = false;
    bool deferSubEmissions = false;
    bool proceduralAllowed = true;
    bool proceduralBlocked = false;
    bool culled = false;
    uint32_t loopCount = 0;
    /// Node to world without scale.
    engine::Mat4 localToWorld{1};
    engine::Mat4 worldToLocal{1};
    engine::Vec3 emitterVelocity{0};
    engine::Vec3 emitterScale{1};
    /// The particles' box in simulation space.
    engine::Box3 bounds{engine::Vec3(0), engine::Vec3(0)};
    /// Position of the clock within the loop, seconds.
    float time = 0;
    SubEmitterList birthSubEmitters;
    SubEmitterList collisionSubEmitters;
    SubEmitterList deathSubEmitters;
    /// Filled by the external-forces module while it is enabled, for one frame.
    ExternalForceSource* externalForces = nullptr;
    uint64_t numExternalForces = 0;
    /// Filled by the collision module while it is enabled, for one frame.
    void* collisionData = nullptr;
    uint64_t collisionDataSize = 0;
    ParticleSystemSubEmitCmdBuffer subEmitCommands;
    std::vector<ParticleSystemEmitReplay> emitReplays;
    ParticleSystemEmissionState emissionState;
};

}  // namespace KPS
