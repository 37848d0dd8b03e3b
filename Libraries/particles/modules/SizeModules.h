#pragma once

#include <cstdint>

#include "particles/core/ColorRGBA32.h"
#include "particles/curves/MinMaxCurve.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
struct ParticleSystemParticle;

/// Size over lifetime: multiplies each particle's render size by a curve at its normalised age, never below 0.
class SizeModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0x8D2C8431u;

    void Update(const ParticleSystemParticles& ps, float* sizes, size_t from, size_t to) const;
    void UpdateSingle(const ParticleSystemParticle& record, bool unused, float& size) const;

    /// "enabled", "curve".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

/// Size by speed: the same over the particle's speed, mapped into [0, 1] by `range`.
class SizeBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0xF3857F6Fu;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticles& ps, float* sizes,
                size_t from, size_t to) const;
    void UpdateSingle(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticle& record, bool unused,
                      float& size) const;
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
