#pragma once

#include "engine/core/Math.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// One force source as the state caches it for a frame.
struct ExternalForceSource {
    engine::Vec3 position{0};
    engine::Vec3 direction{0};
    float reserved[4] = {};
};

/// The hook for forces whose sources lie outside the system. Nothing fills its cache of sources, so it moves no
/// particle; while enabled, the node measures the bounds after every step of a frame for it.
class ExternalForcesModule : public ParticleSystemModule {
public:
    /// Gathers no sources.
    void AllocateAndCache(const ParticleSystemReadOnlyState& settings, ParticleSystemState& state);
    static void FreeCache(ParticleSystemState& state);
    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last, float dt) const;

    /// "enabled", "multiplier".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(multiplier, "multiplier");
    }

    /// Stored and set; no pass reads it.
    float multiplier = 1;
};

/// Pulls the particles [first, last) toward the centre, fully there and falling off quadratically to 0 at the radius.
void ApplyRadialForce(ParticleSystemParticles& ps, size_t first, size_t last, const engine::Vec3& centre, float radius,
                      float strength, float dt);
/// Pushes them along the direction, as given.
void ApplyDirectionalForce(ParticleSystemParticles& ps, size_t first, size_t last, const engine::Vec3& point,
                           const engine::Vec3& direction, float f, float strength, float dt);

}  // namespace KPS
