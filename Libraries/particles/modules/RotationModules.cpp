/*
 * Turns particles by a min-max curve that is read either over their normalised age or over their
 * speed. In the stepwise path both modules hand UpdateTpl a function that says where a particle
 * reads the curve, and WithEvalMode picks the curve's mode once, outside the loop. The results are
 * added to rotationalSpeed, so both modules can contribute to the same particle. The closed-form
 * path leaves the speeds alone and adds the whole turn since birth straight to rotation.
 */
#include "particles/modules/RotationModules.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {

constexpr float kMinRangeWidth = 0.001f;

// One pass of a rotation module in one evaluation mode: `at(i)` is where particle i reads the curve.
template <ParticleSystemCurveEvalMode kMode, class At>
void UpdateTpl(const MinMaxCurve& curve, uint32_t randomOffset, ParticleSystemParticles& ps, size_t first, size_t last,
               At&& at) {
    for (size_t i = first; i < last; ++i) {
        float r = 0;
        // Without a random mode r stays 0 and the seed is not read, so kMode must be the curve's
        // own mode, as the callers ensure by taking it from EvalMode().
        if constexpr (EvalModeUsesRandom(kMode)) r = GetParticleRandom(ps.randomSeed[i], randomOffset);
        ps.rotationalSpeed[i] += EvaluateInMode(curve, kMode, at(i), r);
    }
}

// The closed form over every particle's age, with the optimised polynomials or the segmented ones.
template <bool kOptimized>
void UpdateProceduralTpl(const MinMaxCurve& curve, uint32_t randomOffset, ParticleSystemParticles& ps) {
    using Curves = std::conditional_t<kOptimized, MinMaxOptimizedPolyCurves, MinMaxPolyCurves>;
    Curves integrated;
    if constexpr (kOptimized) {
        integrated = curve.polyCurves;
    } else {
        BuildCurves(integrated, curve.editorCurves, curve.scalar, curve.minMaxState);
    }
    // Works in place on the local copy, so the curve keeps its plain polynomials for the next
    // call.
    integrated.Integrate();
    for (size_t i = 0; i < ps.array_size(); ++i) {
        const float r = GetParticleRandom(ps.randomSeed[i], randomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float turned = integrated.max.EvaluateIntegrated(t) * r + integrated.min.EvaluateIntegrated(t) * (1 - r);
        // The integral runs over normalised age, so the start lifetime brings it back to seconds:
        // a constant 90 per second, halfway through a life of 4 seconds, gives 45 * 4 = 180.
        ps.rotation[i] += turned * ps.startLifetime[i];
    }
}

}  // namespace

void RotationModule::Update(const ParticleSystemReadOnlyState& /*settings*/, const ParticleSystemState& /*state*/,
                            ParticleSystemParticles& ps, size_t first, size_t last) const {
    if (!ps.usesRotationalSpeed) return;
    const auto age = [&ps](size_t i) { return NormalizedAge(ps.startLifetime[i], ps.lifetime[i]); };
    WithEvalMode(curve.EvalMode(), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
        UpdateTpl<kMode>(curve, kRandomOffset, ps, first, last, age);
    });
}

void RotationModule::UpdateProcedural(const ParticleSystemState& /*state*/, ParticleSystemParticles& ps) const {
    if (curve.isOptimized) {
        UpdateProceduralTpl<true>(curve, kRandomOffset, ps);
    } else {
        UpdateProceduralTpl<false>(curve, kRandomOffset, ps);
    }
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& /*state*/,
                                   ParticleSystemParticles& ps, size_t first, size_t last) const {
    const auto [scale, offset] = CalculateInverseLerpOffsetScale({range.x, range.y});
    if (!ps.usesRotationalSpeed) return;
    const auto bySpeed = [&, scale = scale, offset = offset](size_t i) {
        const engine::Vec3 v = UnscaledVelocity(ps.velocity[i] + ps.animatedVelocity[i], settings.globalScale);
        // The clamp makes speeds outside the range read the curve at its nearer end.
        return std::clamp(glm::length(v) * scale + offset, 0.0f, 1.0f);
    };
    WithEvalMode(curve.EvalMode(), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
        UpdateTpl<kMode>(curve, kRandomOffset, ps, first, last, bySpeed);
    });
}

void RotationBySpeedModule::CheckConsistency() {
    // A range with an end that is no finite number maps every speed to NaN: it reads as the default range.
    if (!std::isfinite(range.x) || !std::isfinite(range.y)) range = Vector2f{0, 1};
    // Moves the upper end and leaves the lower one: (5, 5) becomes (5, 5.001), and so does a
    // reversed (5, 2).
    range.y = std::max(range.y, range.x + kMinRangeWidth);
}

}  // namespace KPS
