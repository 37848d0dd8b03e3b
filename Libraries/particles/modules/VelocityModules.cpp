/*
 * Applies the velocity and force modules to particle ranges, either step by step or in closed form
 * from a particle's age. The stepwise updates sample three curves at the normalised age and add to
 * the animated velocity or, times dt, to the velocity. The procedural updates use the curves'
 * integrals instead and also add a displacement. Both take a particle's random factors from its
 * seed, so it keeps to the same place between its curves from step to step, unless the force
 * module draws fresh ones. A shared matrix step turns results into the space in which the
 * particles are simulated.
 */
#include "particles/modules/VelocityModules.h"

#include "engine/core/AABB.h"
#include "particles/modules/IntegratedCurves.h"
#include "particles/modules/ModuleRandom.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"
#include "particles/system/ParticleSystemUtils.h"

namespace KPS {

namespace {

// The w of 0 drops the matrix's translation, so a velocity is turned and scaled but not shifted by
// where the emitter stands.
engine::Vec3 direction(const engine::Mat4& m, const engine::Vec3& v) {
    return engine::Vec3(m * engine::Vec4(v, 0));
}

// Particles that do not move with the transform are simulated in world space, hence the negation.
// Callers apply `m` only when this returns true.
bool spaceMatrix(engine::Mat4& m, const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                 bool inWorldSpace) {
    return GetTransformationMatrix(m, !settings.moveWithTransform, inWorldSpace, state.localToWorld);
}

// One mode serves all three axes, so it must suit each curve; the callers get it from
// ThreeAxisEvalMode.
engine::Vec3 evaluate3(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z,
                       ParticleSystemCurveEvalMode mode, float t, const engine::Vec3& r) {
    return {EvaluateInMode(x, mode, t, r.x), EvaluateInMode(y, mode, t, r.y), EvaluateInMode(z, mode, t, r.z)};
}

engine::Vec3 evaluateGeneral3(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, float t,
                              const engine::Vec3& r) {
    return {Evaluate(x, t, r.x), Evaluate(y, t, r.y), Evaluate(z, t, r.z)};
}

// A world-space box is brought into local space by the inverse matrix, so `localToWorld` must be
// invertible.
void boundsBy(engine::Box3& box, const engine::Vec3& lo, const engine::Vec3& hi, bool inWorldSpace,
              const engine::Mat4& localToWorld) {
    box = {lo, hi};
    if (!inWorldSpace) return;
    engine::AABB out;
    engine::TransformAABBSlow(engine::AABB{box}, glm::inverse(localToWorld), out);
    box = out;
}

}  // namespace

void VelocityModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                            ParticleSystemParticles& ps, size_t first, size_t last) const {
    engine::Mat4 m;
    const bool transform = spaceMatrix(m, settings, state, inWorldSpace);
    WithEvalMode(ThreeAxisEvalMode(x, y, z), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
        for (size_t i = first; i < last; ++i) {
            const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
            engine::Vec3 r{0};
            // The mode is a compile-time constant here, so modes without randomness skip the three
            // draws and leave `r` at zero.
            if constexpr (EvalModeUsesRandom(kMode)) r = ParticleRandom3(ps.randomSeed[i], kRandomOffset);
            engine::Vec3 v = evaluate3(x, y, z, kMode, t, r) * settings.globalScale;
            if (transform) v = direction(m, v);
            ps.animatedVelocity[i] += v;
        }
    });
}

// Adds the whole displacement since birth, not that of one step, so a second call on the same
// positions would count it twice.
void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                      ParticleSystemParticles& ps) const {
    engine::Mat4 m;
    const bool transform = spaceMatrix(m, settings, state, inWorldSpace);
    const IntegratedAxes once(x, y, z, IntegratedCurve::kOnce);
    for (size_t i = 0; i < ps.array_size(); ++i) {
        const engine::Vec3 r = ParticleRandom3(ps.randomSeed[i], kRandomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float life = ps.startLifetime[i];
        // The integral runs over normalised age, so the start lifetime turns it into seconds. A
        // constant 2 at half of a 5 second life gives 2 x 0.5 x 5 = 5 units.
        engine::Vec3 displacement = once.Integrated(t, r) * life;
        engine::Vec3 velocity = evaluateGeneral3(x, y, z, t, r) * settings.globalScale;
        if (transform) {
            displacement = direction(m, displacement);
            velocity = direction(m, velocity);
        }
        ps.position[i] += displacement;
        ps.animatedVelocity[i] += velocity;
    }
}

void VelocityModule::CalculateProceduralBounds(engine::Box3& box, const engine::Mat4& localToWorld, float time) const {
    const MinMaxRange rx = x.FindMinMaxIntegrated();
    const MinMaxRange ry = y.FindMinMaxIntegrated();
    const MinMaxRange rz = z.FindMinMaxIntegrated();
    boundsBy(box, engine::Vec3(rx.first, ry.first, rz.first) * time,
             engine::Vec3(rx.second, ry.second, rz.second) * time, inWorldSpace, localToWorld);
}

// Not const, because the per-frame random values advance the module's generator.
void ForceModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                         ParticleSystemParticles& ps, size_t first, size_t last, float dt) {
    engine::Mat4 m;
    const bool transform = spaceMatrix(m, settings, state, inWorldSpace);
    const auto add = [&](size_t i, engine::Vec3 f) {
        f *= settings.globalScale;
        if (transform) f = direction(m, f);
        ps.velocity[i] += f * dt;
    };
    if (randomizePerFrame) {
        // Three fresh draws of the module's own generator per particle, in particle order.
        for (size_t i = first; i < last; ++i) {
            const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
            // Named locals fix the draw order as x, y, z; another order would give other forces
            // from the same generator state.
            const float rx = random.GetFloat();
            const float ry = random.GetFloat();
            const float rz = random.GetFloat();
            add(i, evaluateGeneral3(x, y, z, t, {rx, ry, rz}));
        }
        return;
    }
    WithEvalMode(ThreeAxisEvalMode(x, y, z), [&]<ParticleSystemCurveEvalMode kMode>(EvalModeConstant<kMode>) {
        for (size_t i = first; i < last; ++i) {
            const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
            engine::Vec3 r{0};
            if constexpr (EvalModeUsesRandom(kMode)) r = ParticleRandom3(ps.randomSeed[i], kRandomOffset);
            add(i, evaluate3(x, y, z, kMode, t, r));
        }
    });
}

void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                   ParticleSystemParticles& ps) const {
    engine::Mat4 m;
    const bool transform = spaceMatrix(m, settings, state, inWorldSpace);
    const IntegratedAxes once(x, y, z, IntegratedCurve::kOnce);
    const IntegratedAxes twice(x, y, z, IntegratedCurve::kTwice);
    for (size_t i = 0; i < ps.array_size(); ++i) {
        const engine::Vec3 r = ParticleRandom3(ps.randomSeed[i], kRandomOffset);
        const float t = NormalizedAge(ps.startLifetime[i], ps.lifetime[i]);
        const float life = ps.startLifetime[i];
        // Integrating twice over normalised age needs the lifetime squared. A constant 2 at half
        // of a 4 second life gives 2 x 0.125 x 16 = 4 units, the same as half of 2 x 2 x 2.
        engine::Vec3 displacement = twice.DoubleIntegrated(t, r) * (life * life);
        engine::Vec3 change = once.Integrated(t, r) * life;
        if (transform) {
            displacement = direction(m, displacement);
            change = direction(m, change);
        }
        ps.position[i] += displacement;
        ps.velocity[i] += change;
    }
}

void ForceModule::CalculateProceduralBounds(engine::Box3& box, const engine::Mat4& localToWorld, float time) const {
    const MinMaxRange rx = x.FindMinMaxDoubleIntegrated();
    const MinMaxRange ry = y.FindMinMaxDoubleIntegrated();
    const MinMaxRange rz = z.FindMinMaxDoubleIntegrated();
    // Squared for the same reason as in UpdateProcedural: the range comes from a double integral
    // over normalised time.
    const float t2 = time * time;
    boundsBy(box, engine::Vec3(rx.first, ry.first, rz.first) * t2, engine::Vec3(rx.second, ry.second, rz.second) * t2,
             inWorldSpace, localToWorld);
}

}  // namespace KPS
