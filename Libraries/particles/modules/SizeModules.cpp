/*
 * Scales particle sizes by a min-max curve, read over age or over speed. Update handles a range of
 * an array of sizes through multiplySizes, and UpdateSingle does the same for one particle record,
 * using the same random offset. Both multiply what is already there, so the sizes must be filled
 * in first.
 */
#include "particles/modules/SizeModules.h"

#include <algorithm>

#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {

constexpr float kMinRangeWidth = 0.001f;

float singleAge(const ParticleSystemParticle& record) {
    // The lifetime counts down: 1 left of 4 gives 0.75. A start lifetime of 0 reads as age 0
    // instead of dividing by zero.
    return record.startLifetime != 0 ? (record.startLifetime - record.lifetime) / record.startLifetime : 0.0f;
}

float speedInput(const Vector2f& range, const engine::Vec3& velocity, const engine::Vec3& globalScale) {
    const auto [scale, offset] = CalculateInverseLerpOffsetScale({range.x, range.y});
    return std::clamp(glm::length(UnscaledVelocity(velocity, globalScale)) * scale + offset, 0.0f, 1.0f);
}

// Both sizes and ps are indexed by particle, so sizes must point at particle 0, not at the entry
// for `from`.
template <class Input>
void multiplySizes(const MinMaxCurve& curve, const ParticleSystemParticles& ps, float* sizes, size_t from, size_t to,
                   uint32_t randomOffset, Input input) {
    const ParticleSystemCurveEvalMode mode = curve.EvalMode();
    for (size_t i = from; i < to; ++i) {
        const float r = GetParticleRandom(ps.randomSeed[i], randomOffset);
        // A negative curve value counts as 0 rather than flipping the size: 2 times 0.5 gives 1, 2
        // times -0.3 gives 0.
        sizes[i] *= std::max(EvaluateInMode(curve, mode, input(i), r), 0.0f);
    }
}

}  // namespace

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, size_t from, size_t to) const {
    multiplySizes(curve, ps, sizes, from, to, kRandomOffset,
                  [&ps](size_t i) { return NormalizedAge(ps.startLifetime[i], ps.lifetime[i]); });
}

void SizeModule::UpdateSingle(const ParticleSystemParticle& record, bool /*unused*/, float& size) const {
    const float r = GetParticleRandom(record.randomSeed, kRandomOffset);
    size *= std::max(EvaluateInMode(curve, curve.EvalMode(), singleAge(record), r), 0.0f);
}

void SizeBySpeedModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticles& ps,
                               float* sizes, size_t from, size_t to) const {
    multiplySizes(curve, ps, sizes, from, to, kRandomOffset, [&](size_t i) {
        return speedInput(range, ps.velocity[i] + ps.animatedVelocity[i], settings.globalScale);
    });
}

void SizeBySpeedModule::UpdateSingle(const ParticleSystemReadOnlyState& settings, const ParticleSystemParticle& record,
                                     bool /*unused*/, float& size) const {
    const float s = speedInput(range, record.velocity + record.animatedVelocity, settings.globalScale);
    const float r = GetParticleRandom(record.randomSeed, kRandomOffset);
    size *= std::max(EvaluateInMode(curve, curve.EvalMode(), s, r), 0.0f);
}

void SizeBySpeedModule::CheckConsistency() {
    // Moves the lower end and keeps the upper one: (5, 5) becomes (4.999, 5).
    range.x = std::min(range.x, range.y - kMinRangeWidth);
}

}  // namespace KPS
