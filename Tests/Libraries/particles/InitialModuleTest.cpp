/*
 * Starts particles through the initial module and checks the lifetime, size, colour, rotation and
 * velocity they are given. Random values come from a generator that AwakeFromLoad seeds, and
 * several tests run a second generator with the same seed beside it, so both the number and the
 * order of draws are part of what is checked. Replays, which rebuild particles emitted earlier,
 * must keep to the same sequence.
 */
#include <gtest/gtest.h>

#include "particles/modules/InitialModule.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {
namespace {

struct InitialFixture {
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state{nullptr};
    InitialModule module;
    ParticleSystemParticles ps;

    InitialFixture() {
        // The seed has to be in the settings before AwakeFromLoad reads it; the tests that mirror
        // the generator use the same 7.
        settings.randomSeed = 7;
        settings.globalScale = engine::Vec3(1);
        module.AwakeFromLoad(nullptr, settings);
    }
    // Adds count particles behind those already there and starts only the new ones, so a second
    // call leaves the earlier particles as they were.
    void start(size_t count, float t = 0, const engine::Mat4& matrix = engine::Mat4(1)) {
        const size_t from = ps.array_size();
        ps.array_resize(from + count);
        module.Start(settings, state, ps, matrix, from, t);
    }
};

TEST(InitialModule, DefaultsLeaveVelocitiesAlone) {
    InitialFixture f;
    EXPECT_EQ(f.settings.lengthInSec, 5);
    EXPECT_TRUE(f.settings.looping && f.settings.playOnAwake && f.settings.moveWithTransform);
    EXPECT_EQ(f.module.maxNumParticles, 1000);
    f.start(2, 0, glm::translate(engine::Mat4(1), engine::Vec3(3, 4, 0)));
    EXPECT_EQ(f.ps.position[1], engine::Vec3(3, 4, 0));
    EXPECT_EQ(f.ps.velocity[1], engine::Vec3(0, 0, 1));  // the matrix's +z, before the start speed
    EXPECT_EQ(f.ps.lifetime[0], 1);
    EXPECT_EQ(f.ps.startLifetime[0], 1);
    EXPECT_EQ(f.ps.color[0], 0xFFFFFFFFu);
    f.ps.animatedVelocity[0] = {1, 1, 1};
    // Update clears the animated velocity of its range. With no gravity set it leaves the velocity
    // itself alone.
    f.module.Update(f.settings, f.state, f.ps, 0, 2, 0.5f);
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(0, 0, 1));
    EXPECT_EQ(f.ps.animatedVelocity[0], engine::Vec3(0));

    f.module.gravityModifier = 1;
    f.module.Update(f.settings, f.state, f.ps, 0, 1, 0.5f);
    // Gravity of 9.8 over half a second takes 4.9 from y.
    EXPECT_NEAR(f.ps.velocity[0].y, -4.9f, 1e-6f);
    EXPECT_EQ(f.ps.velocity[1].y, 0);  // outside the range
}

TEST(InitialModule, DrawsColourWeightAndSeedFromTheGenerator) {
    InitialFixture f;
    f.module.startColor.minMaxState = kMMGTwoColors;
    f.module.startColor.minColor = {0, 0, 0, 0};
    Rand mirror(7);
    f.start(3);
    for (size_t i = 0; i < 3; ++i) {
        // Each particle draws its colour weight first and its seed second, before the next
        // particle draws anything. A weight of 128, for example, gives (255 x 128) >> 8 = 127 in
        // every channel.
        const uint32_t m = Rand::GetByteFromInt(mirror.Get());
        const uint32_t c = (255 * m) >> 8;
        EXPECT_EQ(f.ps.color[i], c | c << 8 | c << 16 | c << 24) << i;
        EXPECT_EQ(f.ps.randomSeed[i], mirror.Get());
    }
}

TEST(InitialModule, InheritedValuesScaleTheStartValues) {
    InitialFixture f;
    f.module.startSize.scalar = 4;
    f.module.startLifetime.minMaxState = kMMCCurve;
    f.module.startLifetime.maxCurve().Assign(nullptr, nullptr);
    const Keyframe keys[] = {{0, 0, 2, 2}, {1, 2, 2, 2}};  // lifetime 2u
    f.module.startLifetime.maxCurve().Assign(std::begin(keys), std::end(keys));
    f.module.startLifetime.Rebuild();
    SubEmitterInheritValues inherited;
    inherited.color = {127, 127, 127, 127};
    inherited.size = 0.5f;
    inherited.rotation = 30;
    inherited.lifetime = 3;
    inherited.duration = 0.5f;  // evaluated at 0.5 whatever the clock says
    f.module.SetInheritedParams(inherited);
    f.start(1, 4.9f);
    EXPECT_EQ(f.ps.color[0], 0x7F7F7F7Fu);  // (255 x 128) >> 8
    // Size and lifetime are multiplied by the inherited values, 4 x 0.5 = 2 and 2 x 0.5 x 3 = 3,
    // while the inherited rotation is added: 30 + 1.
    EXPECT_FLOAT_EQ(f.ps.size[0], 2);
    EXPECT_FLOAT_EQ(f.ps.rotation[0], 31);
    EXPECT_FLOAT_EQ(f.ps.lifetime[0], 3);
    // Inherited values hold until they are reset. After that the curve is read by the clock again.
    f.module.ResetInheritedParams();
    f.start(1, 4);
    EXPECT_FLOAT_EQ(f.ps.lifetime[1], 1.6f);  // 2 x 4 / 5
}

TEST(InitialModule, ADurationOfZeroStartsAtTheEndOfTheCurves) {
    InitialFixture f;
    f.settings.lengthInSec = 0;  // as a setter stores it, unclamped
    f.module.startLifetime.minMaxState = kMMCCurve;
    const Keyframe keys[] = {{0, 0, 2, 2}, {1, 2, 2, 2}};  // lifetime 2u
    f.module.startLifetime.maxCurve().Assign(std::begin(keys), std::end(keys));
    f.module.startLifetime.Rebuild();
    f.start(1, 0);
    // With no length to divide by, the curve is read at u = 1, where it gives 2, and not at its
    // start value of 0.
    EXPECT_FLOAT_EQ(f.ps.lifetime[0], 2);
}

TEST(InitialModule, SeedsFromTheGlobalCounterWhenUnset) {
    // The counter is shared by all modules in the process, so it is reset first to make the two
    // seeds predictable. Each unseeded module takes the next number; a seed in the settings is
    // used as it is.
    ResetGlobalRandomSeed();
    ParticleSystemReadOnlyState settings;
    InitialModule a;
    InitialModule b;
    a.AwakeFromLoad(nullptr, settings);
    b.AwakeFromLoad(nullptr, settings);
    EXPECT_EQ(a.random.x, 4920u);
    EXPECT_EQ(b.random.x, 4921u);
    settings.randomSeed = 1;
    a.AwakeFromLoad(nullptr, settings);
    EXPECT_EQ(a.random.x, 1u);
    EXPECT_EQ(a.random.y, 1812433254u);
}

TEST(InitialModule, ReplaysSkipTheDeadButKeepDrawing) {
    InitialFixture f;
    ParticleSystemEmitReplay replay;
    replay.batchCount = 4;
    replay.ageAtEmit = 2;  // older than every lifetime of 1
    f.module.GenerateProcedural(f.settings, f.state, f.ps, replay);
    EXPECT_EQ(f.ps.array_size(), 0u);
    // With a constant colour a particle draws once, for its seed. The four dead ones still draw,
    // so later particles get the same numbers as if these had been kept.
    Rand mirror(7);
    for (int i = 0; i < 4; ++i) mirror.Get();
    EXPECT_EQ(f.module.random.w, mirror.w);

    replay.ageAtEmit = 0.25f;
    replay.spacing = 0.25f;
    replay.spacedCount = 2;
    f.module.GenerateProcedural(f.settings, f.state, f.ps, replay);
    ASSERT_EQ(f.ps.array_size(), 4u);
    // Lifetime left is 1 less the age. The spaced particles have ages 0.25 and 0.25 + 0.25 = 0.5,
    // and the other two share 0.25.
    const float expected[] = {0.75f, 0.5f, 0.75f, 0.75f};  // the first two spaced, the rest together
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(f.ps.lifetime[i], expected[i]);
}

TEST(InitialModule, ConsistencyClampsLifetimeSizeAndCap) {
    InitialModule m;
    m.startLifetime.scalar = 0.01f;
    m.startSize.scalar = -2;
    m.maxNumParticles = -5;
    m.CheckConsistency();
    // A lifetime is raised to at least 0.05 and not to 0, unlike the size and the particle cap.
    EXPECT_EQ(m.startLifetime.scalar, 0.05f);
    EXPECT_EQ(m.startSize.scalar, 0);
    EXPECT_EQ(m.maxNumParticles, 0);
}

}  // namespace
}  // namespace KPS
