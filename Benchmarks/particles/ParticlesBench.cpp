/*
 * Measures a particle system's simulation and its quad building against hand-written loops over
 * the same arrays, and checks how both costs grow with the count. Both sides of a comparison start
 * from fallingSystem, so they work on like particles. These figures are ratios of processor time
 * on the calling thread, with the set-up kept outside the timed calls. The last figure differs: it
 * drives a looping system through the global particle manager and counts allocations instead of
 * seconds.
 */
#include <vector>

#include "engine/render/Vertex.h"
#include "particles/modules/RotationModules.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/ParticleSystemManager.h"
#include "particles/system/RParticleSystem.h"
#include "support/Figure.h"

namespace {

using KPS::ParticleSystemParticles;
using KPS::RParticleSystem;

// The figure titles spell this number out, so a change here has to be carried into them. The
// growth figures divide it by 10 for their smaller system of 5,000.
constexpr size_t kMany = 50000;
constexpr float kStep = 1 / 60.0f;

/// `count` live particles that fall and spin, with a life long enough to outlast the measurement.
engine::RefPtr<RParticleSystem> fallingSystem(size_t count) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->GetReadOnlyState().globalScale = engine::Vec3(1);
    node->GetInitialModule().gravityModifier = 1;
    node->GetInitialModule().maxNumParticles = static_cast<int32_t>(count);
    node->GetInitialModule().startLifetime.scalar = 1e6f;
    node->GetInitialModule().startSize.scalar = 8;
    node->GetRotationModule().enabled = true;
    node->GetRotationModule().curve.scalar = 90;
    node->SetUsesRotationalSpeed();
    ParticleSystemParticles& ps = node->GetParticles();
    ps.array_resize(count);
    node->GetInitialModule().Start(node->GetReadOnlyState(), node->GetState(), ps, engine::Mat4(1), 0, 0);
    // Set after Start, so that whatever positions Start gives are replaced. The two remainders
    // wrap at different widths: particle 1,200 lands at x 560, y 64.
    for (size_t i = 0; i < count; ++i) ps.position[i] = {float(i % 640), float(i % 1136), 0};
    return node;
}

void simulate(RParticleSystem& node) {
    RParticleSystem::UpdateModulesIncremental(node, node.GetReadOnlyState(), node.GetState(), node.GetParticles(), 0,
                                              kStep);
}

/// What a hand-written loop over the same arrays does in one step: gravity, motion, spin and ageing.
void plainStep(ParticleSystemParticles& ps, float spin) {
    // Velocity takes the gravity first and the position then uses the new velocity. From rest, one
    // step changes the vertical velocity by -9.8 / 60, about -0.163, and the height by a sixtieth
    // of that, about -0.0027. A spin of 90 turns a particle by 1.5 a step.
    const engine::Vec3 g{0, -9.8f * kStep, 0};
    const size_t n = ps.array_size();
    for (size_t i = 0; i < n; ++i) {
        ps.velocity[i] += g;
        ps.position[i] += ps.velocity[i] * kStep;
        ps.rotationalSpeed[i] = spin;
        ps.rotation[i] += ps.rotationalSpeed[i] * kStep;
        ps.lifetime[i] -= kStep;
    }
}

// The particles are stepped and written on this thread alone, so its processor time counts, which leaves out the
// waits for a core.
double simulationSeconds(size_t count) {
    // The system is built anew on each call but before the timing starts, so its cost stays out of
    // the result.
    engine::RefPtr<RParticleSystem> node = fallingSystem(count);
    return bench::secondsPerCall([&] { simulate(*node); }, bench::Clock::Thread);
}

double quadSeconds(size_t count) {
    engine::RefPtr<RParticleSystem> node = fallingSystem(count);
    // Render gets a bare pointer with no size, so the buffer needs room for one quad per live
    // particle.
    std::vector<engine::Quad> quads(count);
    return bench::secondsPerCall([&] { node->GetRenderer().Render(*node, quads.data(), engine::Mat4(1)); },
                                 bench::Clock::Thread);
}

/// A hand-written loop that writes the same square quads from the same arrays.
void plainQuads(const ParticleSystemParticles& ps, std::vector<engine::Quad>& quads) {
    const size_t n = ps.array_size();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec3& p = ps.position[i];
        // A size of 8 gives h = 4, so the corners lie 4 to each side of the centre; rotation is
        // not applied.
        const float h = ps.size[i] * 0.5f;
        // The packed colour holds its first channel in the lowest byte: 0x80FF4020 gives 0x20,
        // 0x40, 0xFF, 0x80.
        const engine::Color4B c{static_cast<uint8_t>(ps.color[i]), static_cast<uint8_t>(ps.color[i] >> 8),
                                static_cast<uint8_t>(ps.color[i] >> 16), static_cast<uint8_t>(ps.color[i] >> 24)};
        engine::Quad& q = quads[i];
        q.tl = {{p.x - h, p.y + h, p.z}, c, {0, 0}};
        q.bl = {{p.x - h, p.y - h, p.z}, c, {0, 1}};
        q.tr = {{p.x + h, p.y + h, p.z}, c, {1, 0}};
        q.br = {{p.x + h, p.y - h, p.z}, c, {1, 1}};
    }
}

const bench::Figure simulation("simulating 50,000 with gravity and rotation, times a plain loop", bench::atMost(4), [] {
    engine::RefPtr<RParticleSystem> node = fallingSystem(kMany);
    return bench::ratioInTurns(
        [] { return simulationSeconds(kMany); },
        [&] { return bench::secondsPerCall([&] { plainStep(node->GetParticles(), 90); }, bench::Clock::Thread); });
});

// A cost in proportion to the count gives a ratio near 10; one that grows with its square would
// give near 100.
const bench::Figure simulationGrowth("simulating, 10 times the particles", bench::kLinear, [] {
    return bench::ratioInTurns([] { return simulationSeconds(kMany); }, [] { return simulationSeconds(kMany / 10); });
});

const bench::Figure quadsFigure("building 50,000 quads, times a plain loop", bench::atMost(4), [] {
    engine::RefPtr<RParticleSystem> node = fallingSystem(kMany);
    std::vector<engine::Quad> quads(kMany);
    return bench::ratioInTurns(
        [] { return quadSeconds(kMany); },
        [&] { return bench::secondsPerCall([&] { plainQuads(node->GetParticles(), quads); }, bench::Clock::Thread); });
});

const bench::Figure quadsGrowth("building quads, 10 times the particles", bench::kLinear, [] {
    return bench::ratioInTurns([] { return quadSeconds(kMany); }, [] { return quadSeconds(kMany / 10); });
});

// A looping system whose particles die as fast as new ones are born, stepped and drawn frame after frame.
const bench::Figure steady("allocations of a steady system's frame", bench::atMost(0), [] {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    // 600 births a second with a life of 0.5 seconds keep about 300 particles alive, well within
    // the 1,000 quads below.
    node->GetEmissionModule().GetEmissionData().rate.scalar = 600;
    node->GetInitialModule().startLifetime.scalar = 0.5f;
    node->GetRotationModule().enabled = true;
    node->GetRenderer().data.m_SortMode = KPS::kSortOldestInFront;
    node->AwakeFromLoad();
    std::vector<engine::Quad> quads(1000);
    const auto frame = [&] {
        KPS::gParticleSystemManager.Update(kStep);
        node->GetRenderer().Render(*node, quads.data(), engine::Mat4(1));
    };
    for (int i = 0; i < 120; ++i) frame();  // two lives: the store has grown to its steady size
    // The buffer and the first frames lie outside the counted part. These 60 frames cover one
    // second, or about 600 births.
    return static_cast<double>(bench::countAllocations([&] {
        for (int i = 0; i < 60; ++i) frame();
    }));
});

}  // namespace
