/*
 * Slows particles down in two stages: a soft speed limit, applied per axis or to the whole speed,
 * and then a drag that works on the already limited velocities. Both act on the sum of a
 * particle's own and animated velocity and afterwards subtract the animated part, so that the
 * stored velocity plus the animated one gives the intended result. The curve mode is picked once
 * per update and passed as a template argument to the particle loops.
 */
#include "particles/modules/ClampVelocityModule.h"

#include <algorithm>
#include <cmath>

#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kFramesPerSecond = 30.0f;
constexpr double kPi = 3.141592653589793;

engine::Vec3 direction(const engine::Mat4& m, const engine::Vec3& v) {
    // With w = 0 the matrix's translation has no effect, as a velocity needs.
    return engine::Vec3(m * engine::Vec4(v, 0));
}

float dampTo(float value, float limit, float damping) {
    // Removes the fraction `damping` of the excess over the limit. A value of 10 with limit 2 and
    // damping 0.25 becomes 0.5 + 7.5 = 8. Values at or below the limit pass unchanged.
    return value > limit ? limit * damping + value * (1 - damping) : value;
}

// The per-axis limit takes its mode from x alone once x is not constant.
ParticleSystemCurveEvalMode perAxisMode(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z) {
    if (x.minMaxState == kMMCConstant) return kEMScalar;
    // One mode serves all three axes, so a single curve without its optimised form sends them all
    // down the slow path.
    if (!(x.isOptimized && y.isOptimized && z.isOptimized)) return kEMSlow;
    return x.UsesMinCurve() ? kEMOptimizedMinMax : kEMOptimized;
}

template <ParticleSystemCurveEvalMode kMode>
void MagnitudeUpdatePerAxisTpl(const ClampVelocityModule& module, const ParticleSystemReadOnlyState& settings,
                               const ParticleSystemState& state, ParticleSystemParticles& ps, size_t first, size_t last,
                               float damping) {
    engine::Mat4 toLimits;
    engine::Mat4 back;
    const bool transform =
        GetTransformationMatrices(toLimits, back, !settings.moveWithTransform, module.inWorldSpace, state.localToWorld);
    const MinMaxCurve* curves[3] = {&module.x, &module.y, &module.z};
    for (size_t i = first; i < last; ++i) {
        const engine::Vec3 r = ParticleRandom3(ps.randomSeed[i], ClampVelocityModule::kLimitRandomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        engine::Vec3 v = ps.velocity[i] + ps.animatedVelocity[i];
        if (transform) v = direction(toLimits, v);
        for (int k = 0; k < 3; ++k) {
            const float limit = EvaluateInMode(*curves[k], kMode, t, r[k]) * settings.globalScale[k];
            // Limits the absolute value and puts the sign back on the next line, so both
            // directions share one limit. The axes are limited independently, which can turn the
            // velocity.
            const float limited = dampTo(std::fabs(v[k]), limit, damping);
            v[k] = v[k] < 0 ? -limited : limited;
        }
        // Back into simulation space before the animated velocity, which lives there, is taken off.
        if (transform) v = direction(back, v);
        ps.velocity[i] = v - ps.animatedVelocity[i];
    }
}

template <ParticleSystemCurveEvalMode kMode>
void MagnitudeUpdateTpl(const ClampVelocityModule& module, const ParticleSystemReadOnlyState& settings,
                        ParticleSystemParticles& ps, size_t first, size_t last, float damping) {
    for (size_t i = first; i < last; ++i) {
        // The scale is taken out before the speed is measured and multiplied back at the end, so
        // the limit applies to the unscaled speed.
        const engine::Vec3 v = UnscaledVelocity(ps.velocity[i] + ps.animatedVelocity[i], settings.globalScale);
        float s = glm::length(v);
        // A speed near zero has no usable direction, and dividing by it could give infinities or
        // NaN.
        const engine::Vec3 dir = s > kEpsilon ? v / s : engine::Vec3(0);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        float r = 0;
        if constexpr (EvalModeUsesRandom(kMode)) {
            r = GetParticleRandom(ps.randomSeed[i], ClampVelocityModule::kLimitRandomOffset);
        }
        s = dampTo(s, EvaluateInMode(module.magnitude, kMode, t, r), damping);
        // The stored velocity may point against the animated one: an animated speed of 10 limited
        // fully to 2 stores -8 along that direction.
        ps.velocity[i] = dir * s * settings.globalScale - ps.animatedVelocity[i];
    }
}

template <ParticleSystemCurveEvalMode kMode>
void DragUpdateTpl(const ClampVelocityModule& module, ParticleSystemParticles& ps, size_t first, size_t last,
                   float dt) {
    for (size_t i = first; i < last; ++i) {
        const engine::Vec3 v = ps.velocity[i] + ps.animatedVelocity[i];
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        float r = 0;
        if constexpr (EvalModeUsesRandom(kMode)) {
            r = GetParticleRandom(ps.randomSeed[i], ClampVelocityModule::kDragRandomOffset);
        }
        float d = EvaluateInMode(module.drag, kMode, t, r);
        if (module.multiplyDragByParticleSize) {
            // The disc's area, formed in double from the single-precision half size and rounded back.
            const float half = ps.size[i] * 0.5f;
            d *= static_cast<float>(kPi * half * half);
        }
        const float q = glm::dot(v, v);
        const float s = std::sqrt(q);
        // With the velocity option the drag grows with the squared speed. At speed 3, d = 2 and dt
        // = 0.1, the new speed is 3 - 0.2 = 2.8 without it and 3 - 2 * 9 * 0.1 = 1.2 with it.
        const float k = module.multiplyDragByParticleVelocity ? q : 1.0f;
        const engine::Vec3 dir = s > 0 ? v / s : engine::Vec3(0);
        // Stopping at 0 keeps a large drag or a long step from reversing the particle.
        const float speed = std::max(s - d * k * dt, 0.0f);
        ps.velocity[i] = dir * speed - ps.animatedVelocity[i];
    }
}

}  // namespace

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                 ParticleSystemParticles& ps, size_t first, size_t last, float dt) const {
    // A dampen above 1 from a setter would raise a negative number to a fractional power.
    const float clampedDampen = std::clamp(dampen, 0.0f, 1.0f);
    if (clampedDampen > 0) {
        // Makes the result independent of the step length. A dampen of 0.5 gives 0.5 for a step of
        // 1/30 s and about 0.293 for 1/60 s; two of the shorter steps leave 0.707 * 0.707 = 0.5 of
        // the excess, the same as one long step.
        const float damping = 1 - std::pow(1 - clampedDampen, dt * kFramesPerSecond);
        if (separateAxis) {
            WithEvalMode(perAxisMode(x, y, z), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
                MagnitudeUpdatePerAxisTpl<kMode>(*this, settings, state, ps, first, last, damping);
            });
        } else {
            WithEvalMode(magnitude.EvalMode(), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
                MagnitudeUpdateTpl<kMode>(*this, settings, ps, first, last, damping);
            });
        }
    }
    if (drag.scalar != 0) {
        WithEvalMode(drag.EvalMode(), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
            DragUpdateTpl<kMode>(*this, ps, first, last, dt);
        });
    }
}

void ClampVelocityModule::CheckConsistency() {
    dampen = std::clamp(dampen, 0.0f, 1.0f);
    for (MinMaxCurve* curve : {&x, &y, &z, &magnitude}) {
        // A negative limit would let the damped speed fall below zero and flip the direction. The
        // polynomials have the scalar multiplied in, so they are rebuilt after it is clamped.
        curve->scalar = std::max(curve->scalar, 0.0f);
        curve->RebuildPolynomials();
    }
    drag.scalar = std::clamp(drag.scalar, 0.0f, kMaxDrag);
    drag.RebuildPolynomials();
}

}  // namespace KPS
