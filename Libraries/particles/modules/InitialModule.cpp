/*
 * Gives new particles their start values and applies gravity at each step. Particles come in by
 * two paths: Start overwrites slots that already exist at the end of the store, while
 * GenerateProcedural appends the survivors of a recorded emission. Both take their values from
 * DrawStartValues and then draw a seed for the particle from the same generator, so the order of
 * draws decides what every later particle looks like. Update clears the per-step velocities and so
 * has to run before whatever adds to them.
 */
#include "particles/modules/InitialModule.h"

#include <algorithm>
#include <limits>

#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {

namespace {

// Compared with the squared length of the velocity change, so it stands for a change of about
// 0.0001 units per second.
constexpr float kMinGravityStep = 9.999999e-9f;
constexpr float kMinLifetimeScalar = 0.05f;
constexpr float kMaxLifetimeScalar = 100000.0f;
const engine::Vec3 kForward{0, 0, 1};

// The weight matters only in the two modes that blend; a single colour or gradient ignores it.
uint32_t evaluateStartColor(const MinMaxGradient& gradient, float u, uint32_t weight) {
    switch (gradient.minMaxState) {
        case kMMGColor: return gradient.maxColor.Packed();
        case kMMGGradient: return gradient.maxGradient.Evaluate(u).Packed();
        case kMMGTwoColors: return BlendPacked(gradient.minColor.Packed(), gradient.maxColor.Packed(), weight);
        default:
            return BlendPacked(gradient.minGradient.Evaluate(u).Packed(), gradient.maxGradient.Evaluate(u).Packed(),
                               weight);
    }
}

// Each channel c becomes (c x (e + 1)) >> 8 for the same channel e of the inherited colour.
uint32_t tint(uint32_t color, const uint32_t factors[4]) {
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = (color >> (8 * i)) & 0xFFu;
        // A factor is at most 256, so the shifted product stays within 8 bits and cannot reach the
        // neighbouring channel.
        out |= ((c * factors[i]) >> 8) << (8 * i);
    }
    return out;
}

uint32_t seedFrom(const ParticleSystemReadOnlyState& settings) {
    return settings.randomSeed != 0 ? settings.randomSeed : GetGlobalRandomSeed();
}

}  // namespace

// What one random draw yields for a particle, before any inherited values are applied.
struct InitialModule::StartValues {
    uint32_t color;
    float size;
    float lifetime;
    float rotation;
};

InitialModule::InitialModule() : ParticleSystemModule(true) {}

void InitialModule::AwakeFromLoad(RParticleSystem* /*system*/, const ParticleSystemReadOnlyState& settings) {
    random.SetSeed(seedFrom(settings));
}

// With a seed other than 0 this rewinds the generator, so the same sequence of draws follows
// again.
void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& settings) {
    random.SetSeed(seedFrom(settings));
}

InitialModule::StartValues InitialModule::DrawStartValues(const ParticleSystemReadOnlyState& settings, float u) {
    // One number serves all four values, so they vary together: where two curves are blended, a
    // particle near the top of its size range is also near the top of its lifetime range. Another
    // draw here would shift the values of all later particles.
    const uint32_t r = random.Get();
    const uint32_t weight = Rand::GetByteFromInt(r);
    const float f = Rand::GetFloatFromInt(r);
    StartValues v{};
    v.color = evaluateStartColor(startColor, u, weight);
    v.size = std::max(Evaluate(startSize, u, f), 0.0f) * settings.GetRenderScale();
    v.lifetime = std::max(Evaluate(startLifetime, u, f), 0.0f);
    v.rotation = Evaluate(startRotation, u, f);
    return v;
}

void InitialModule::Start(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& /*state*/,
                          ParticleSystemParticles& ps, const engine::Mat4& emitMatrix, size_t fromIndex, float t) {
    const engine::Vec3 position{emitMatrix[3]};
    // The w of 0 keeps the translation out. The result is not normalised, so a scale in the matrix
    // stays in the start velocity.
    const engine::Vec3 direction = engine::Vec3(emitMatrix * engine::Vec4(kForward, 0));
    // Infinity marks that no position was inherited, and the system's own clock is used; otherwise
    // the inherited value is itself the position on the curves.
    const float u = inheritedValues.duration == std::numeric_limits<float>::infinity()
                        ? NormalizedTime(t, settings.lengthInSec)
                        : inheritedValues.duration;
    const uint32_t inherited = inheritedValues.color.Packed();
    // Each factor is the inherited channel plus 1, worked out once for the loop; white gives 256,
    // which leaves a start colour unchanged.
    const uint32_t factors[4] = {(inherited & 0xFFu) + 1, ((inherited >> 8) & 0xFFu) + 1,
                                 ((inherited >> 16) & 0xFFu) + 1, (inherited >> 24) + 1};
    for (size_t i = fromIndex; i < ps.array_size(); ++i) {
        const StartValues v = DrawStartValues(settings, u);
        ps.position[i] = position;
        ps.velocity[i] = direction;
        ps.animatedVelocity[i] = engine::Vec3(0);
        // Both lifetimes get the same product, so the particle begins at age 0. Lifetime, size and
        // colour are multiplied by the inherited values, while rotation is added.
        ps.lifetime[i] = ps.startLifetime[i] = inheritedValues.lifetime * v.lifetime;
        ps.size[i] = inheritedValues.size * v.size;
        ps.rotation[i] = inheritedValues.rotation + v.rotation;
        if (ps.usesRotationalSpeed) ps.rotationalSpeed[i] = 0;
        ps.color[i] = tint(v.color, factors);
        // The particle's own seed is a second draw, taken after its start values.
        ps.randomSeed[i] = random.Get();
        if (ps.usesAxisOfRotation) ps.axisOfRotation[i] = kForward;
        for (int a = 0; a < ps.numEmitAccumulators; ++a) ps.emitAccumulator[a][i] = 0;
    }
}

engine::Vec3 InitialModule::GetGravity(const ParticleSystemReadOnlyState& settings,
                                       const ParticleSystemState& state) const {
    // The scene's setter stores any float: a NaN modifier pulls nothing, and a huge one no more than the largest
    // setting, so the steps stay finite.
    engine::Vec3 g = engine::Vec3(0, -kGravity * settings.globalScale.y, 0) * BoundSetting(gravityModifier);
    // World gravity is turned into the emitter's space, as velocities are stored there. The 3x3
    // part leaves out translation but keeps scale: an emitter scaled by 2 gets half the local
    // pull.
    if (settings.moveWithTransform) g = glm::mat3(glm::inverse(state.localToWorld)) * g;
    return g;
}

void InitialModule::Update(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                           ParticleSystemParticles& ps, size_t fromIndex, size_t toIndex, float dt) const {
    const engine::Vec3 dv = GetGravity(settings, state) * dt;
    // A negligible change, such as that of a zero modifier or a zero step, skips the loop over the
    // velocities.
    if (glm::dot(dv, dv) >= kMinGravityStep && fromIndex < toIndex) {
        for (size_t i = fromIndex; i < toIndex; ++i) ps.velocity[i] += dv;
    }
    // This runs even when gravity is skipped, or the animated velocity of the last step would add
    // up with that of the next.
    std::fill(ps.animatedVelocity.begin() + fromIndex, ps.animatedVelocity.begin() + toIndex, engine::Vec3(0));
    if (ps.usesRotationalSpeed) {
        std::fill(ps.rotationalSpeed.begin() + fromIndex, ps.rotationalSpeed.begin() + toIndex, 0.0f);
    }
}

void InitialModule::GenerateProcedural(const ParticleSystemReadOnlyState& settings, const ParticleSystemState& state,
                                       ParticleSystemParticles& ps, const ParticleSystemEmitReplay& replay) {
    // In local simulation the emitter sits at the origin, so the identity stands in for its
    // transform.
    const engine::Mat4 matrix = settings.moveWithTransform ? engine::Mat4(1) : state.localToWorld;
    const engine::Vec3 position{matrix[3]};
    const engine::Vec3 direction = engine::Vec3(matrix * engine::Vec4(kForward, 0));
    const float u = NormalizedTime(replay.emitTime, settings.lengthInSec);
    for (int32_t i = 0; i < replay.batchCount; ++i) {
        const StartValues v = DrawStartValues(settings, u);
        // Particles from `spacedCount` on get no spacing and all count as born at the emission
        // itself.
        const float spaced = static_cast<uint64_t>(i) < replay.spacedCount ? 1.0f : 0.0f;
        // With a lifetime of 5, an age of 1, an offset of 0.5 and a spacing of 0.1, particle 2 has
        // 5 - 1 - 2.5 x 0.1 = 3.75 s left.
        const float remaining =
            v.lifetime - replay.ageAtEmit - (replay.indexOffset + static_cast<float>(i)) * replay.spacing * spaced;
        if (remaining < 0) continue;  // already dead; its second draw is skipped
        const size_t n = ps.array_size();
        ps.array_resize(n + 1);
        ps.position[n] = position;
        ps.velocity[n] = direction;
        ps.animatedVelocity[n] = engine::Vec3(0);
        ps.lifetime[n] = remaining;
        // The full lifetime is kept beside the remaining one, so that the normalised age comes out
        // right: 3.75 of 5 s left is age 0.25.
        ps.startLifetime[n] = v.lifetime;
        ps.size[n] = v.size;
        ps.rotation[n] = v.rotation;
        if (ps.usesRotationalSpeed) ps.rotationalSpeed[n] = 0;
        ps.color[n] = v.color;
        ps.randomSeed[n] = random.Get();
        if (ps.usesAxisOfRotation) ps.axisOfRotation[n] = kForward;
        for (int a = 0; a < ps.numEmitAccumulators; ++a) ps.emitAccumulator[a][n] = 0;
    }
}

// Limits only the curves' scalars, and rebuilds each curve's polynomials after its scalar has
// changed. A start lifetime of 0 becomes 0.05 s, and a negative particle cap becomes 0.
void InitialModule::CheckConsistency() {
    startLifetime.scalar = std::clamp(startLifetime.scalar, kMinLifetimeScalar, kMaxLifetimeScalar);
    startLifetime.RebuildPolynomials();
    startSize.scalar = std::max(startSize.scalar, 0.0f);
    startSize.RebuildPolynomials();
    maxNumParticles = std::max(maxNumParticles, 0);
}

}  // namespace KPS
