#pragma once

#include <cstdint>

#include "particles/curves/MinMaxCurve.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
class ParticleSystemState;

/// Limit velocity over lifetime: damps the part of a particle's total velocity above a limit from a curve, per axis
/// or on the speed, and slows particles by a drag. It writes only `velocity`, so that velocity plus animated velocity
/// is the limited total.
class ClampVelocityModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kLimitRandomOffset = 0x13371337u;
    static constexpr uint32_t kDragRandomOffset = 0x53271233u;
    static constexpr float kMaxDrag = 100000.0f;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                ParticleSystemParticles& ps, size_t first, size_t last, float dt) const;
    void CheckConsistency();

    /// "enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace", "multiplyDragByParticleSize",
    /// "multiplyDragByParticleVelocity", "dampen", "drag".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(x, "x");
        stream.Transfer(y, "y");
        stream.Transfer(z, "z");
        stream.Transfer(magnitude, "magnitude");
        stream.Transfer(separateAxis, "separateAxis");
        stream.Transfer(inWorldSpace, "inWorldSpace");
        stream.Transfer(multiplyDragByParticleSize, "multiplyDragByParticleSize");
        stream.Transfer(multiplyDragByParticleVelocity, "multiplyDragByParticleVelocity");
        stream.Transfer(dampen, "dampen");
        stream.Transfer(drag, "drag");
    }

    MinMaxCurve x, y, z;
    MinMaxCurve magnitude;
    MinMaxCurve drag;
    bool inWorldSpace = false;
    bool separateAxis = false;
    bool multiplyDragByParticleSize = false;
    bool multiplyDragByParticleVelocity = false;
    /// Share of the excess speed removed per 1/30 s; taken into [0, 1] where it is used.
    float dampen = 1;
};

}  // namespace KPS
