/*
 * Steps the emission code through short time spans and counts the particles it asks for, by time,
 * by distance moved and by bursts. The fixture keeps one emission state across calls, so a
 * fraction of a particle left by one step counts in the next, and calls must follow in time order
 * where that matters. The last test checks the limits put on the settings themselves, both by the
 * consistency check and on loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "particles/io/JsonRead.h"
#include "particles/modules/EmissionModule.h"
#include "particles/system/ParticleSystemReadOnlyState.h"

namespace KPS {
namespace {

struct Emitted {
    unsigned long count = 0;
    unsigned long continuous = 0;
};

// Settings, data and state outlive each emit call, while the two counts start from 0 every time. A
// test that needs no carried fraction takes a new fixture.
struct EmissionFixture {
    ParticleSystemReadOnlyState settings;
    ParticleSystemEmissionData data;
    ParticleSystemEmissionState state;

    EmissionFixture() { settings.globalScale = engine::Vec3(1); }

    Emitted emit(float from, float to, float dt, engine::Vec3 velocity = engine::Vec3(0), float duration = 1) {
        Emitted e;
        EmissionModule::Emit(settings, state, e.count, e.continuous, data, velocity, from, to, dt, duration);
        return e;
    }
};

TEST(Emission, RateCarriesFractionsOver) {
    EmissionFixture f;
    f.data.rate.scalar = 10;
    std::vector<unsigned long> counts;
    float t = 0;
    for (int i = 0; i < 7; ++i) {
        const Emitted e = f.emit(t, t + 0.03f, 0.03f, {}, 5);
        EXPECT_EQ(e.count, e.continuous);
        counts.push_back(e.count);
        t += 0.03f;
    }
    // Each step adds 10 x 0.03 = 0.3 particles. The sum passes 1 at the fourth step (1.2, carrying
    // 0.2) and again at the seventh (1.1).
    EXPECT_EQ(counts, (std::vector<unsigned long>{0, 0, 0, 1, 0, 0, 1}));
    EXPECT_NEAR(f.state.interval, 1 / 0.3f, 1e-3f);
}

TEST(Emission, BurstsFireInTheirWindowAndAgainWhenTheCycleWraps) {
    EmissionFixture f;
    f.data.rate.scalar = 0;
    f.data.m_BurstCount = 1;
    f.data.burstTimes[0] = 0;
    f.data.burstParticleCounts[0] = 30;
    EXPECT_EQ(f.emit(0, 0.1f, 0.1f).count, 30u);
    EXPECT_EQ(f.emit(0.1f, 0.2f, 0.1f).count, 0u);
    // A start later than the end means that the cycle began anew within the step, so a burst at
    // time 0 falls inside it.
    EXPECT_EQ(f.emit(0.95f, 0.05f, 0.1f).count, 30u);  // wrapped

    f.data.burstTimes[0] = 0.5f;  // on a step boundary: both steps take it
    EXPECT_EQ(f.emit(0.4f, 0.5f, 0.1f).count, 30u);
    EXPECT_EQ(f.emit(0.5f, 0.6f, 0.1f).count, 30u);
    EXPECT_EQ(f.emit(0.6f, 0.7f, 0.1f).count, 0u);
}

TEST(Emission, ByDistanceFollowsTheEmitterAndIgnoresBursts) {
    EmissionFixture f;
    f.data.m_Type = kEmissionTypeDistance;
    f.data.rate.scalar = 2;
    f.data.m_BurstCount = 2;
    // The rate is per unit of distance: 50 x 0.1 = 5 units at 2 each make 10. The two bursts add
    // nothing.
    EXPECT_EQ(f.emit(0, 0.1f, 0.1f, {50, 0, 0}).count, 10u);
    f.settings.globalScale = {2, 1, 0};  // a zero scale leaves its component alone
    const Emitted e = f.emit(0.1f, 0.2f, 0.1f, {0, 0, 50});
    EXPECT_EQ(e.count, 10u);
    EXPECT_EQ(e.continuous, 10u);
}

// A curve is read at a share of the duration, and 0 has no such share. A NaN from that division
// would stay in the carried fraction and spoil the steps after it.
TEST(Emission, ZeroDurationStaysFinite) {
    EmissionFixture f;
    f.data.rate.minMaxState = kMMCCurve;
    f.data.rate.Rebuild();
    EXPECT_EQ(f.emit(0, 0.5f, 0.5f, {}, 0).count, 0u);  // half a particle carried
    EXPECT_EQ(f.state.carriedFraction, 0.5f);
}

TEST(Emission, OneFrameOfNoFiniteAmountLeavesTheNextFramesAsTheyWere) {
    // An emitter by distance moved once to where its speed is beyond a float, or to NaN, and back.
    for (const float speed : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(speed);
        EmissionFixture f;
        f.data.m_Type = kEmissionTypeDistance;
        f.data.rate.scalar = 2;
        const Emitted once = f.emit(0, 0.1f, 0.1f, {speed, 0, 0});
        EXPECT_EQ(once.count, std::isnan(speed) ? 0u : 1'000'000'000u);  // the cap cuts the infinite one
        EXPECT_TRUE(std::isfinite(f.state.carriedFraction));
        EXPECT_TRUE(std::isfinite(f.state.interval));
        // Exactly 10 shows that nothing of the odd frame was carried over.
        EXPECT_EQ(f.emit(0.1f, 0.2f, 0.1f, {50, 0, 0}).count, 10u);
    }
}

TEST(Emission, ConsistencyAndStoredBurstCount) {
    EmissionModule module;
    // This refers to the module's own data, so the checks below see what CheckConsistency and
    // Transfer change.
    ParticleSystemEmissionData& data = module.GetEmissionData();
    data.rate.scalar = -3;
    data.m_BurstCount = 2;
    data.burstTimes[0] = -1;
    data.burstParticleCounts[1] = 0;
    module.CheckConsistency();
    EXPECT_EQ(data.rate.scalar, 0);
    EXPECT_EQ(data.burstTimes[0], 0);
    EXPECT_EQ(data.burstParticleCounts[1], 0);

    JsonRead json(R"({"enabled": true, "m_Type": 0, "cnt0": 7, "time2": 0.25, "m_BurstCount": 9})");
    module.Transfer(json);
    EXPECT_TRUE(module.enabled);
    EXPECT_EQ(data.m_BurstCount, 4);  // only four bursts have room
    EXPECT_EQ(data.burstParticleCounts[0], 7);
    // The text has no cnt1, so the 0 from before stays. A burst of 0 particles is allowed, as the
    // consistency check left it too.
    EXPECT_EQ(data.burstParticleCounts[1], 0);
    EXPECT_EQ(data.burstTimes[2], 0.25f);
}

}  // namespace
}  // namespace KPS
