#include "SceneTest.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/system/RParticleSystem.h"

namespace sandove {
namespace {

using KPS::RParticleSystem;

class ParticleLoader : public SceneTest {
protected:
    ParticleLoader() : scene(show("particles")) {}

    Host* scene;
};

TEST_F(ParticleLoader, SetsEverySettingTheSceneGives) {
    EXPECT_EQ(log.count("Unexpected property"), 0);
    auto* burst = scene->get<RParticleSystem>("burst");
    EXPECT_EQ(burst->GetLengthInSec(), 2);
    EXPECT_EQ(burst->GetReadOnlyState().randomSeed, 4294967295u);
    EXPECT_FALSE(burst->IsPlaying());  // not on awake
    EXPECT_EQ(burst->GetShapeModule().type, KPS::kShapeCircle);
    EXPECT_EQ(burst->GetShapeModule().radius, 40);
    EXPECT_EQ(burst->GetInitialModule().startLifetime.minMaxState, KPS::kMMCCurve);
    EXPECT_TRUE(burst->GetInitialModule().startLifetime.isOptimized);
    EXPECT_EQ(burst->GetInitialModule().startSpeed.minMaxState, KPS::kMMCTwoConstants);
    EXPECT_EQ(burst->GetInitialModule().startColor.maxColor, KPS::ColorRGBA32(0, 255, 0, 255));
    EXPECT_TRUE(burst->GetColorModule().enabled);
    EXPECT_EQ(burst->GetEmissionModule().GetEmissionData().m_BurstCount, 2);
    EXPECT_EQ(burst->getSizeBySpeedModuleRange(), (KPS::Vector2f{0, 10}));
    ASSERT_NE(burst->getTexture(), nullptr);

    auto* trail = scene->get<RParticleSystem>("trail");
    EXPECT_TRUE(trail->GetSubEmitterModule().enabled);
    EXPECT_TRUE(trail->getSubEmitterModuleInheritColor());
    EXPECT_TRUE(trail->IsPlaying());  // playing on awake, but fed only by its parent
}

TEST_F(ParticleLoader, ATimelinePlaysAndPausesTheGroup) {
    auto* burst = scene->get<RParticleSystem>("burst");
    auto* trail = scene->get<RParticleSystem>("trail");
    scene->player()->runAnimationsForSequenceNamed("pop");
    stage.step(10);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->GetParticleCount(), 30u);
    EXPECT_GT(trail->GetParticleCount(), 0u);
    EXPECT_TRUE(trail->GetState().subEmitterChild);
    stage.run(0.6);  // the pause at 0.5 s
    const size_t paused = burst->GetParticleCount();
    EXPECT_EQ(burst->GetManagerIndex(), -1);
    EXPECT_EQ(trail->GetManagerIndex(), -1);
    stage.run(0.6);  // the burst at 1 s does not come while paused
    EXPECT_EQ(burst->GetParticleCount(), paused);
}

}  // namespace
}  // namespace sandove
