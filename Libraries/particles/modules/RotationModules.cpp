#include "particles/modules/RotationModules.h"

#include <algorithm>

#include "particles/modules/IntegratedCurves.h"
#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {
constexpr float kMinRangeWidth = 0.001f;
}

void RotationModule::Update(const ParticleSystemReadOnlyState& /*settings*/, const ParticleSystemState& /*state*/,
                            ParticleSystemParticles& ps, size_t first, size_t last) const {
    if (!ps.usesRotationalSpeed) return;
    const ParticleSystemCurveEvalMode mode = curve.EvalMode();
    for (size_t i = first; i < last; ++i) {
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float r = GetParticleRandom(ps.randomSeed[i], kRandomOffset);
        ps.rotationalSpeed[i] += EvaluateInMode(curve, mode, t, r);
    }
}

void RotationModule::UpdateProcedural(const ParticleSystemState& /*state*/, ParticleSystemParticles& ps) const {
    const IntegratedCurve integral(curve, curve.isOptimized, IntegratedCurve::kOnce);
    for (size_t i = 0; i < ps.array_size(); ++i) {
        const float r = GetParticleRandom(ps.randomSeed[i], kRandomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        ps.rotation[i] += integral.Integrated(t, r) * ps.startLifetime[i];
    }
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& /*state*/,
                                   ParticleSystemParticles& ps, size_t first, size_t last) const {
    const auto [scale, offset] = CalculateInverseLerpOffsetScale({range.x, range.y});
    if (!ps.usesRotationalSpeed) return;
    const ParticleSystemCurveEvalMode mode = curve.EvalMode();
    for (size_t i = first; i < last; ++i) {
        const engine::Vec3 v = UnscaledVelocity(ps.velocity[i] + ps.animatedVelocity[i], settings.globalScale);
        const float t = std::clamp(glm::length(v) * scale + offset, 0.0f, 1.0f);
        const float r = GetParticleRandom(ps.randomSeed[i], kRandomOffset);
        ps.rotationalSpeed[i] += EvaluateInMode(curve, mode, t, r);
    }
}

void RotationBySpeedModule::CheckConsistency() {
    range.y = std::max(range.y, range.x + kMinRangeWidth);
}

}  // namespace KPS
