#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "particles/core/ColorRGBA32.h"
#include "particles/modules/EmissionModule.h"

namespace KPS {

class RParticleSystem;

enum ParticleSystemSubType : int32_t { kSubEmitterBirth = 0, kSubEmitterCollision = 1, kSubEmitterDeath = 2 };

/// Which values of the parent particle a sub-emitter child's particles take.
enum SubEmitterInheritBits : uint32_t {
    kInheritColor = 1u << 0,
    kInheritSize = 1u << 1,
    kInheritRotation = 1u << 2,
    kInheritLifetime = 1u << 3,
    kInheritDuration = 1u << 4,
};

/// What a sub-emitter child's new particles take from their parent particle; the defaults are the neutral values.
struct SubEmitterInheritValues {
    ColorRGBA32 color{255, 255, 255, 255};
    float size = 1.0f;
    float rotation = 0.0f;
    engine::Vec3 axisOfRotation{0, 0, 1};
    float lifetime = 1.0f;
    /// When finite, the time at which the child's start curves are evaluated, unscaled.
    float duration = std::numeric_limits<float>::infinity();
    uint32_t reserved = 0;
};

/// One emission into a child system, made for one parent particle.
struct SubEmitterEmitCommand {
    ParticleSystemEmissionState emissionState;
    /// World space.
    engine::Vec3 position{0};
    engine::Vec3 velocity{0};
    SubEmitterInheritValues inheritValues;
    ParticleSystemSubType subType = kSubEmitterBirth;
    int32_t subEmitterIndex = 0;
    int32_t particleCount = 0;
    int32_t continuousCount = 0;
    float dt = 0;
    float time = 0;
    /// How long the command has waited; the state's clock adds every step.
    float timeToSimulate = 0;

    static SubEmitterEmitCommand Make(const ParticleSystemEmissionState& emissionState, const engine::Vec3& position,
                                      const engine::Vec3& velocity, const SubEmitterInheritValues& inheritValues,
                                      ParticleSystemSubType subType, int32_t subEmitterIndex, int32_t particleCount,
                                      int32_t continuousCount, float time, float dt);
};

/// Sub-emissions recorded during a frame, for playback at its end.
struct ParticleSystemSubEmitCmdBuffer {
    /// The caller makes sure that `count` < `capacity`.
    void AddCommand(const ParticleSystemEmissionState& emissionState, const engine::Vec3& position,
                    const engine::Vec3& velocity, const SubEmitterInheritValues& inheritValues,
                    ParticleSystemSubType subType, int32_t subEmitterIndex, int32_t particleCount,
                    int32_t continuousCount, float time, float dt);
    void AddCommand(const SubEmitterEmitCommand& command);

    std::vector<SubEmitterEmitCommand> commands;
    int32_t count = 0;
    int32_t capacity = 0;
};

/// What a parent system needs of one sub-emitter child for a frame.
struct ParticleSystemSubEmitterData {
    ParticleSystemEmissionData emissionData;
    /// Birth records only; 0 otherwise.
    float lifetimeScalar = 0;
    float startDelay = 0;
    /// The largest finite float for a looping child, else its duration.
    float duration = 0;
    uint32_t inheritBits = 0;
    RParticleSystem* emitter = nullptr;
};

/// The sub-emitter records of one kind. Records are reused from frame to frame, so that a steady system does not
/// allocate; only the first `count` are in use.
struct SubEmitterList {
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    ParticleSystemSubEmitterData& operator[](size_t i) { return records[i]; }
    const ParticleSystemSubEmitterData& operator[](size_t i) const { return records[i]; }
    /// A record appended to those in use. It may hold the values of an earlier frame: the caller sets every field.
    ParticleSystemSubEmitterData& append() {
        if (count == records.size()) records.emplace_back();
        return records[count++];
    }
    void clear() { count = 0; }

    std::vector<ParticleSystemSubEmitterData> records;
    size_t count = 0;
};

}  // namespace KPS
