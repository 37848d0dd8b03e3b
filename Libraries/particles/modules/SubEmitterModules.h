#pragma once

#include <cstdint>

#include "particles/system/ParticleSystemModule.h"
#include "particles/system/SubEmission.h"

namespace KPS {

class ParticleSystemParticles;
class RParticleSystem;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Carries its switch through the stored forms; particles collide with nothing.
class CollisionModule : public ParticleSystemModule {
public:
    void AllocateAndCache(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state);
    static void FreeCache(ParticleSystemState& state);

    /// "enabled", then a placeholder that is written as true and read into nothing.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        bool placeholder = true;
        stream.Transfer(placeholder, "TODO: CollisionModule::Transfer");
    }
};

/// The child's side of sub-emission: a visible particle child with this module enabled becomes a sub-emitter of its
/// parent, of this type, and its particles take over the inherited values of the parent particle.
class SubEmitterModule : public ParticleSystemModule {
public:
    bool GetInherit(uint32_t bit) const { return (inheritBits & bit) != 0; }
    void SetInherit(uint32_t bit, bool on) { inheritBits = on ? (inheritBits | bit) : (inheritBits & ~bit); }

    /// "enabled", "subEmitterType"; the inherit bits are not stored.
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(subEmitterType, "subEmitterType");
    }

    int32_t subEmitterType = kSubEmitterBirth;
    uint32_t inheritBits = 0;
};

/// Whether a sub-emitter slot holds a node.
inline bool IsUsingSubEmitter(const RParticleSystem* node) {
    return node != nullptr;
}

/// The parent's side: its particles emit into their birth sub-emitters from the child's start delay on, for the
/// child's duration. The node switches it on each frame when it has birth sub-emitter children.
class SubModule : public ParticleSystemModule {
public:
    void Update(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state, ParticleSystemParticles& ps,
                size_t first, size_t end, float dt) const;
};

}  // namespace KPS
