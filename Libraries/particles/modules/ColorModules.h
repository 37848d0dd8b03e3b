#pragma once

#include <cstdint>

#include "particles/core/ColorRGBA32.h"
#include "particles/gradients/MinMaxGradient.h"
#include "particles/system/ParticleSystemModule.h"

namespace KPS {

class ParticleSystemParticles;
class ParticleSystemReadOnlyState;
struct ParticleSystemParticle;

/// Multiplies a colour by another: each channel becomes floor(c x (e + 1) / 256), so white leaves it unchanged.
uint32_t MultiplyColor(uint32_t color, uint32_t by);

/// Colour over lifetime: multiplies each particle's render colour by a gradient at its normalised age.
class ColorModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0x591BC05Cu;

    void Update(const ParticleSystemParticles& ps, uint32_t* colors, size_t from, size_t to) const;
    /// One particle record, for a sub-emitter child that inherits the colour.
    void UpdateSingle(const ParticleSystemParticle& record, uint32_t& color) const;

    /// "enabled", "gradient".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

/// Colour by speed: the same over the particle's speed, mapped into [0, 1] by `range`.
class ColorBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomOffset = 0x40EB95E4u;

    void Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticles& ps, uint32_t* colors,
                size_t from, size_t to) const;
    void UpdateSingle(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticle& record,
                      uint32_t& color) const;
    /// Keeps the range from being empty.
    void CheckConsistency();

    /// "enabled", "gradient", "range".
    template <class Stream>
    void Transfer(Stream& stream) {
        stream.Transfer(enabled, "enabled");
        stream.Transfer(gradient, "gradient");
        stream.Transfer(range, "range");
    }

    MinMaxGradient gradient;
    /// The speeds that map to 0 and to 1.
    Vector2f range{0, 1};
};

}  // namespace KPS
