/*
 * Runs each motion module directly on a small particle store, without a whole particle system
 * around it. A fixture supplies settings, state and particles; a test sets the module's curves,
 * calls Update for a range of particle indices, given as first and one past the last, and reads
 * the velocity or rotation arrays. Updates accumulate in those arrays, so a later expectation in a
 * test builds on the earlier calls unless the arrays are reset. Random factors are checked by
 * repeating the same draws with a generator of the test's own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "particles/modules/ClampVelocityModule.h"
#include "particles/modules/ExternalForcesModule.h"
#include "particles/modules/RotationModules.h"
#include "particles/modules/VelocityModules.h"
#include "particles/storage/ParticleSystemParticles.h"
#include "particles/system/ParticleSystemReadOnlyState.h"
#include "particles/system/ParticleSystemState.h"

namespace KPS {
namespace {

struct MotionFixture {
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state{nullptr};
    ParticleSystemParticles ps;

    // With a scale of 1 the expected numbers are those of the curves alone; tests about scaling
    // overwrite it.
    MotionFixture() { settings.globalScale = engine::Vec3(1); }
    // The particle is half way through a life of 1 s, so curves over its life are read at 0.5. The
    // seed matters where a module picks between two curves.
    void add(const engine::Vec3& velocity, uint32_t seed = 1) {
        ParticleSystemParticle p;
        p.velocity = velocity;
        p.startLifetime = 1;
        p.lifetime = 0.5f;
        p.randomSeed = seed;
        ps.AddParticle(p);
    }
};

// The keys stay as they are. On an untouched curve, which is 1 everywhere, the result is the
// scalar itself.
void setConstant(MinMaxCurve& curve, float value) {
    curve.minMaxState = kMMCConstant;
    curve.scalar = value;
}

TEST(VelocityModule, AddsScaledCurvesToTheAnimatedVelocity) {
    MotionFixture f;
    f.settings.globalScale = {2, 1, 1};
    f.add({0, 0, 0});
    VelocityModule velocity;
    setConstant(velocity.x, 1);
    setConstant(velocity.y, 2);
    setConstant(velocity.z, 3);
    velocity.Update(f.settings, f.state, f.ps, 0, 1);
    // Only x is scaled: 1 x 2 = 2. The result goes to the animated velocity, and the particle's
    // own velocity stays at rest.
    EXPECT_EQ(f.ps.animatedVelocity[0], engine::Vec3(2, 2, 3));
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(0));

    // One mode serves the three axes: with x in state 1 the two-curve y reads only its maximum polynomial.
    velocity.x.minMaxState = kMMCCurve;
    velocity.x.Rebuild();
    velocity.y.minMaxState = kMMCTwoCurves;
    velocity.y.Rebuild();
    velocity.z.minMaxState = kMMCCurve;
    velocity.z.Rebuild();
    // Update adds to what is there, so the sum of the first call has to go before the second.
    f.ps.animatedVelocity[0] = engine::Vec3(0);
    velocity.Update(f.settings, f.state, f.ps, 0, 1);
    EXPECT_FLOAT_EQ(f.ps.animatedVelocity[0].y, 2);
}

TEST(ForceModule, AcceleratesByTheStep) {
    MotionFixture f;
    f.add({0, 0, 0}, 1);
    f.add({0, 0, 0}, 2);
    ForceModule force;
    setConstant(force.x, 4);
    setConstant(force.y, 0);
    setConstant(force.z, 0);
    // A step of 0 must change nothing. The next call gives 4 x 0.5 = 2.
    force.Update(f.settings, f.state, f.ps, 0, 2, 0);
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(0));
    force.Update(f.settings, f.state, f.ps, 0, 2, 0.5f);
    EXPECT_EQ(f.ps.velocity[1], engine::Vec3(2, 0, 0));

    force.randomizePerFrame = true;
    force.x.minMaxState = kMMCTwoConstants;
    // Between constants 0 and 1, with scalar 1 and a step of 1, the velocity gained is the random
    // factor itself.
    force.x.maxCurve().GetKey(0).value = 1;
    force.x.minCurve().GetKey(0).value = 0;
    force.x.scalar = 1;
    f.ps.velocity[0] = f.ps.velocity[1] = engine::Vec3(0);
    force.Update(f.settings, f.state, f.ps, 0, 2, 1);
    Rand mirror(0);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].x, mirror.GetFloat());  // the module's own draws, x then y then z
    // The draws for y and z of the first particle are skipped. They are taken even though both
    // axes are constant, so the second particle's x is the fourth draw.
    mirror.GetFloat();
    mirror.GetFloat();
    EXPECT_FLOAT_EQ(f.ps.velocity[1].x, mirror.GetFloat());
}

TEST(RotationModules, AddAngularSpeedsOnlyWhereThereAreAny) {
    MotionFixture f;
    f.add({2, 0, 0});
    RotationModule rotation;
    setConstant(rotation.curve, 90);
    RotationBySpeedModule bySpeed;
    setConstant(bySpeed.curve, 10);
    rotation.Update(f.settings, f.state, f.ps, 0, 1);
    // The module does not switch rotational speeds on by itself. Until the store is told to use
    // them, Update leaves it alone, which is why the sum below is 90 + 10 and not 190.
    EXPECT_FALSE(f.ps.usesRotationalSpeed);
    f.ps.SetUsesRotationalSpeed();
    rotation.Update(f.settings, f.state, f.ps, 0, 1);
    bySpeed.Update(f.settings, f.state, f.ps, 0, 1);
    EXPECT_EQ(f.ps.rotationalSpeed[0], 100);

    bySpeed.range = {5, 5};
    bySpeed.CheckConsistency();
    // A range of no width cannot map a speed to a place within it, so the upper end is moved up by
    // 0.001.
    EXPECT_EQ(bySpeed.range.y, 5.001f);
    // An end that is no finite number would map every speed to NaN: such a range is the default one.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const Vector2f range : {Vector2f{std::nanf(""), 1}, Vector2f{-kInf, 1}, Vector2f{0, kInf}}) {
        bySpeed.range = range;
        bySpeed.CheckConsistency();
        EXPECT_EQ(bySpeed.range.x, 0) << range.x << " " << range.y;
        EXPECT_EQ(bySpeed.range.y, 1) << range.x << " " << range.y;
    }

    rotation.curve.minMaxState = kMMCCurve;  // a constant 90 curve, integrated over half a life of 1 s
    rotation.curve.scalar = 90;
    rotation.curve.Rebuild();
    // This path reads the baked polynomial, so the Rebuild above is needed. 90 degrees per second
    // over the 0.5 s already lived make 45.
    rotation.UpdateProcedural(f.state, f.ps);
    EXPECT_FLOAT_EQ(f.ps.rotation[0], 45);
}

TEST(ExternalForces, TheForceFunctions) {
    MotionFixture f;
    f.add({0, 0, 0});
    f.ps.position[0] = {1, 0, 0};
    ApplyRadialForce(f.ps, 0, 1, {0, 0, 0}, 2, 4, 0.5f);
    // The full change would be 4 x 0.5 = 2. Half way out to the radius three quarters of it are
    // left, and the minus sign points back to the centre.
    EXPECT_FLOAT_EQ(f.ps.velocity[0].x, -1.5f);
    f.ps.position[0] = {3, 0, 0};  // beyond the radius
    ApplyRadialForce(f.ps, 0, 1, {0, 0, 0}, 2, 4, 0.5f);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].x, -1.5f);
    // A force of radius 0 leaves alone the particle at its centre and those around it.
    f.ps.position[0] = {0, 0, 0};
    ApplyRadialForce(f.ps, 0, 1, {0, 0, 0}, 0, 4, 0.5f);
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(-1.5f, 0, 0));
    f.ps.position[0] = {1, 0, 0};
    ApplyRadialForce(f.ps, 0, 1, {0, 0, 0}, 0, 4, 0.5f);
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(-1.5f, 0, 0));
    ApplyRadialForce(f.ps, 0, 1, {0, 0, 0}, NAN, 4, 0.5f);  // a radius that holds nothing pulls nothing
    EXPECT_EQ(f.ps.velocity[0], engine::Vec3(-1.5f, 0, 0));
    // The length of the direction counts, it is not normalised: 2 x 3 x 0.1 = 0.6. The radius of 0
    // that silences a radial force does not stop this one.
    ApplyDirectionalForce(f.ps, 0, 1, {}, {0, 2, 0}, 0, 3, 0.1f);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].y, 0.6f);

    ExternalForcesModule module;
    f.state.externalForces = new ExternalForceSource[2];
    f.state.numExternalForces = 2;
    module.Update(f.settings, f.state, f.ps, 0, 1, 0.1f);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].y, 0.6f);
    // Freeing also resets the pointer and the count, so the state no longer refers to the array
    // allocated above.
    ExternalForcesModule::FreeCache(f.state);
    EXPECT_EQ(f.state.externalForces, nullptr);
    EXPECT_EQ(f.state.numExternalForces, 0u);
}

// A random pick between a curve of 0 and one of 1: the value is the particle's random factor itself.
void setRandomFactor(MinMaxCurve& curve) {
    curve.minMaxState = kMMCTwoCurves;
    curve.scalar = 1;
    for (int i = 0; i < curve.maxCurve().GetKeyCount(); ++i) curve.maxCurve().GetKey(i).value = 1;
    // The minimum is copied from the maximum so that both have the same key times, and only then
    // set to 0. Rebuild comes last because it bakes these values.
    curve.minCurve() = curve.maxCurve();
    for (int i = 0; i < curve.minCurve().GetKeyCount(); ++i) curve.minCurve().GetKey(i).value = 0;
    curve.Rebuild();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(curve.isOptimized);
}

TEST(MotionModules, EachDrawsFromItsOwnStream) {
    constexpr uint32_t kSeed = 77;
    // Returns the n-th number, counted from 1, of the generator seeded with the particle's seed
    // plus the module's own offset. A module with three axes draws x, y and z in turn, so y is the
    // second draw and z the third.
    const auto draw = [](uint32_t stream, int n) {
        Rand r(kSeed + stream);
        float value = 0;
        for (int i = 0; i < n; ++i) value = r.GetFloat();
        return value;
    };
    const struct {
        const char* module;
        std::function<float(MotionFixture&)> run;  // the value that the random factor became
        float want;
    } cases[] = {
        {"velocity, y",
         [](MotionFixture& f) {
             VelocityModule m;
             setRandomFactor(m.x);
             setRandomFactor(m.y);
             setRandomFactor(m.z);
             m.Update(f.settings, f.state, f.ps, 0, 1);
             return f.ps.animatedVelocity[0].y;
         },
         draw(0xE0FBD834u, 2)},
        {"force, z",
         [](MotionFixture& f) {
             ForceModule m;
             setRandomFactor(m.x);
             setRandomFactor(m.y);
             setRandomFactor(m.z);
             m.Update(f.settings, f.state, f.ps, 0, 1, 1);
             return f.ps.velocity[0].z;
         },
         draw(0x12460F3Bu, 3)},
        {"rotation",
         [](MotionFixture& f) {
             RotationModule m;
             setRandomFactor(m.curve);
             m.Update(f.settings, f.state, f.ps, 0, 1);
             return f.ps.rotationalSpeed[0];
         },
         draw(0x6AED452Eu, 1)},
        {"rotation by speed",
         [](MotionFixture& f) {
             RotationBySpeedModule m;
             setRandomFactor(m.curve);
             m.Update(f.settings, f.state, f.ps, 0, 1);
             return f.ps.rotationalSpeed[0];
         },
         draw(0xDEC4AEA1u, 1)},
        {"speed limit",
         [](MotionFixture& f) {
             ClampVelocityModule m;
             setRandomFactor(m.magnitude);
             setConstant(m.drag, 0);
             // A speed of 10 is far above a limit between 0 and 1, so what remains after the clamp
             // is the limit, and with it the random factor.
             f.ps.velocity[0] = {0, 10, 0};
             m.Update(f.settings, f.state, f.ps, 0, 1, 0.1f);
             return f.ps.velocity[0].y;
         },
         draw(0x13371337u, 1)},
        {"per-axis limit, y",
         [](MotionFixture& f) {
             ClampVelocityModule m;
             m.separateAxis = true;
             setRandomFactor(m.x);
             setRandomFactor(m.y);
             setRandomFactor(m.z);
             setConstant(m.drag, 0);
             f.ps.velocity[0] = {0, 10, 0};
             m.Update(f.settings, f.state, f.ps, 0, 1, 0.1f);
             return f.ps.velocity[0].y;
         },
         draw(0x13371337u, 2)},
        {"drag",
         [](MotionFixture& f) {
             ClampVelocityModule m;
             // With a dampen of 0 the speed limit does nothing, so the whole loss of speed over a
             // step of 1 is the drag.
             m.dampen = 0;
             setRandomFactor(m.drag);
             f.ps.velocity[0] = {0, 10, 0};
             m.Update(f.settings, f.state, f.ps, 0, 1, 1);
             return 10 - f.ps.velocity[0].y;
         },
         draw(0x53271233u, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        MotionFixture f;
        f.add({0, 0, 0}, kSeed);
        // The rotation modules would otherwise skip the particle, and the value read back would
        // not be theirs.
        f.ps.SetUsesRotationalSpeed();
        EXPECT_NEAR(c.run(f), c.want, 1e-5f);
    }
}

// The untouched limits are 1. Without separate axes the length is cut and the direction kept:
// speed 5 at dampen 0.5 becomes 1 + 4 x 0.5 = 3 after 1/30 s and 1 + 4 x 0.25 = 2 after twice that
// time. With separate axes each component is limited on its own and keeps its sign.
TEST(ClampVelocity, LimitsDampTheExcess) {
    const struct {
        bool separate;
        float dampen, dt;
        engine::Vec3 velocity, want;
    } cases[] = {
        {true, 1, 0.1f, {3, -4, 0}, {1, -1, 0}},
        {false, 1, 1 / 30.0f, {3, 4, 0}, {0.6f, 0.8f, 0}},
        {false, 0.5f, 1 / 30.0f, {3, 4, 0}, {1.8f, 2.4f, 0}},  // half of the excess
        {false, 0.5f, 1 / 15.0f, {3, 4, 0}, {1.2f, 1.6f, 0}},  // three quarters
        {false, 0, 1 / 30.0f, {3, 4, 0}, {3, 4, 0}},           // no limit
        {false, 3, 1 / 30.0f, {3, 4, 0}, {0.6f, 0.8f, 0}},     // a dampen above 1 acts as 1
        {false, 1, 0.1f, {1e-8f, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        MotionFixture f;
        f.add(c.velocity);
        ClampVelocityModule clamp;
        clamp.separateAxis = c.separate;
        clamp.dampen = c.dampen;
        setConstant(clamp.drag, 0);
        clamp.Update(f.settings, f.state, f.ps, 0, 1, c.dt);
        // A NaN fails this comparison too, so the nearly resting particle of the last case must
        // also give a finite result.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.ps.velocity[0][k], c.want[k], 1e-5f) << c.dampen << " " << k;
    }
}

TEST(ClampVelocity, LimitsAreTakenInTheirSpaceAndUnscaled) {
    MotionFixture f;
    f.settings.moveWithTransform = false;  // a world-space system with local limits: turned a quarter about z
    f.state.localToWorld = glm::rotate(engine::Mat4(1), engine::kPi / 2, engine::Vec3(0, 0, 1));
    f.add({0.1f, 0, 0});
    f.ps.animatedVelocity[0] = {0, 0.1f, 0};
    ClampVelocityModule clamp;
    clamp.separateAxis = true;
    setConstant(clamp.x, 10);
    setConstant(clamp.y, 10);
    setConstant(clamp.z, 10);
    setConstant(clamp.drag, 0);
    clamp.Update(f.settings, f.state, f.ps, 0, 1, 0.1f);
    // The velocity is turned into the limits' space and back and must return unchanged. The
    // animated velocity of 0.1 along y must not end up in it.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f.ps.velocity[0][k], k == 0 ? 0.1f : 0, 1e-6f);  // under the limit

    MotionFixture scaled;
    scaled.settings.globalScale = engine::Vec3(2);
    scaled.add({8, 0, 0});
    clamp.separateAxis = false;
    clamp.Update(scaled.settings, scaled.state, scaled.ps, 0, 1, 0.1f);
    EXPECT_FLOAT_EQ(scaled.ps.velocity[0].x, 2);  // twice the limit of 1
}

TEST(ClampVelocity, DragSlowsAndNeverReverses) {
    MotionFixture f;
    f.add({10, 0, 0});
    f.add({1, 0, 0});
    ClampVelocityModule clamp;
    // Switches the speed limit off, so the numbers below come from drag alone.
    clamp.dampen = 0;
    setConstant(clamp.drag, 0.01f);
    clamp.multiplyDragByParticleVelocity = true;
    clamp.Update(f.settings, f.state, f.ps, 0, 2, 0.5f);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].x, 9.5f);  // 10 - 0.01 x 100 x 0.5
    setConstant(clamp.drag, 1000);
    clamp.Update(f.settings, f.state, f.ps, 0, 2, 0.5f);
    // Drag this strong would take away far more than the speed of about 1 that is left; the
    // particle stops instead of turning round.
    EXPECT_EQ(f.ps.velocity[1], engine::Vec3(0));

    // By size: the drag acts on the disc's area, pi (size / 2)^2.
    f.ps.velocity[0] = {10, 0, 0};
    f.ps.size[0] = 2;
    setConstant(clamp.drag, 1);
    clamp.multiplyDragByParticleVelocity = false;
    clamp.multiplyDragByParticleSize = true;
    clamp.Update(f.settings, f.state, f.ps, 0, 1, 0.5f);
    EXPECT_FLOAT_EQ(f.ps.velocity[0].x, 10 - engine::kPi * 0.5f);

    clamp.dampen = 7;
    clamp.drag.scalar = 1e9f;
    clamp.x.scalar = -1;
    // Values out of range are pulled to the nearest end: dampen 7 to 1, the drag to its maximum
    // and a negative limit to 0.
    clamp.CheckConsistency();
    EXPECT_EQ(clamp.dampen, 1);
    EXPECT_EQ(clamp.drag.scalar, ClampVelocityModule::kMaxDrag);
    EXPECT_EQ(clamp.x.scalar, 0);
}

}  // namespace
}  // namespace KPS
