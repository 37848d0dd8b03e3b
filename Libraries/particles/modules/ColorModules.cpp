/*
 * Tints packed particle colours by a gradient, read at a particle's normalised age or at its
 * speed. Both batch updates run through one template loop that differs only in the input it is
 * handed, and the single-record versions take the same steps for one particle. Colours are
 * multiplied in place, so the array must already hold the colours to tint, and several modules can
 * act on it in turn.
 */
#include "particles/modules/ColorModules.h"

#include <algorithm>

#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {

constexpr float kMinRangeWidth = 0.001f;

// A start lifetime of 0 counts as age 0 instead of dividing by zero; 4 s at start with 1 s left
// gives 0.75.
float singleAge(const ParticleSystemParticle& record) {
    return record.startLifetime != 0 ? (record.startLifetime - record.lifetime) / record.startLifetime : 0.0f;
}

// The speed of a particle mapped into [0, 1] by the module's range.
struct SpeedInput {
    float scale;
    float offset;

    explicit SpeedInput(const Vector2f& range) {
        const auto [s, o] = CalculateInverseLerpOffsetScale({range.x, range.y});
        scale = s;
        offset = o;
    }
    float operator()(const engine::Vec3& velocity, const engine::Vec3& globalScale) const {
        // Speeds outside the range stick to the gradient's ends: with a range of 2 to 6, speed 3
        // reads at 0.25 and speed 9 at 1.
        return std::clamp(glm::length(UnscaledVelocity(velocity, globalScale)) * scale + offset, 0.0f, 1.0f);
    }
};

template <class Input>
void multiplyColors(const MinMaxGradient& gradient, const ParticleSystemParticles& ps, uint32_t* colors, size_t from,
                    size_t to, uint32_t randomOffset, Input input) {
    OptimizedMinMaxGradient optimized;
    gradient.InitializeOptimized(optimized);
    const MinMaxGradientEvalMode mode = gradient.EvalMode();
    for (size_t i = from; i < to; ++i) {
        // The weight depends only on the particle's seed and the module's offset, so a particle
        // keeps its blend from frame to frame.
        const uint32_t weight = GetParticleRandomByte(ps.randomSeed[i], randomOffset);
        const ColorRGBA32 c = EvaluateInMode(gradient, optimized, mode, input(i), weight);
        colors[i] = MultiplyColor(colors[i], c.Packed());
    }
}

}  // namespace

uint32_t MultiplyColor(uint32_t color, uint32_t by) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = (color >> shift) & 0xFFu;
        const uint32_t e = (by >> shift) & 0xFFu;
        // With c = 200 and e = 127 this gives 200 x 128 / 256 = 100. The product is at most 255 x
        // 256, so no channel spills into the next.
        out |= ((c * (e + 1)) >> 8) << shift;
    }
    return out;
}

void ColorModule::Update(const ParticleSystemParticles& ps, uint32_t* colors, size_t from, size_t to) const {
    multiplyColors(gradient, ps, colors, from, to, kRandomOffset,
                   [&ps](size_t i) { return NormalizedAge(ps.startLifetime[i], ps.lifetime[i]); });
}

void ColorModule::UpdateSingle(const ParticleSystemParticle& record, uint32_t& color) const {
    const uint32_t weight = GetParticleRandomByte(record.randomSeed, kRandomOffset);
    color = MultiplyColor(color, gradient.Evaluate(singleAge(record), weight).Packed());
}

void ColorBySpeedModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticles& ps,
                                uint32_t* colors, size_t from, size_t to) const {
    const SpeedInput speed(range);
    multiplyColors(gradient, ps, colors, from, to, kRandomOffset,
                   [&](size_t i) { return speed(ps.velocity[i] + ps.animatedVelocity[i], settings.globalScale); });
}

void ColorBySpeedModule::UpdateSingle(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticle& record,
                                      uint32_t& color) const {
    const float s = SpeedInput(range)(record.velocity + record.animatedVelocity, settings.globalScale);
    const uint32_t weight = GetParticleRandomByte(record.randomSeed, kRandomOffset);
    color = MultiplyColor(color, gradient.Evaluate(s, weight).Packed());
}

void ColorBySpeedModule::CheckConsistency() {
    // Only the lower end moves, also when the ends are reversed: (8, 5) becomes (4.999, 5).
    range.x = std::min(range.x, range.y - kMinRangeWidth);
}

}  // namespace KPS
