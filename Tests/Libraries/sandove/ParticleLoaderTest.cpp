/*
 * Loads the scene "particles" and checks its two particle systems, "burst" and "trail", as loaded,
 * under a timeline and with damaged settings. The first two tests use the scene that the fixture
 * shows before their bodies run. The last one loads a changed copy for each row of its table,
 * where one function writes the damage and another reads back the number in use.
 */
#include <functional>

#include "SceneTest.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/system/RParticleSystem.h"

namespace sandove {
namespace {

using KPS::RParticleSystem;

// Each test gets a new fixture and with it a scene of its own, so playing or pausing the systems
// in one test cannot affect another.
class ParticleLoader : public SceneTest {
protected:
    ParticleLoader() : scene(show("particles")) {}

    Host* scene;
};

TEST_F(ParticleLoader, SetsEverySettingTheSceneGives) {
    EXPECT_EQ(log.count("Unexpected property"), 0);
    auto* burst = scene->get<RParticleSystem>("burst");
    EXPECT_EQ(burst->GetLengthInSec(), 2);
    // The largest unsigned 32-bit number; a seed carried in a float would be rounded to 4294967296
    // and lost.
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
    // The burst does not play on awake, so it is this sequence that sets it going.
    scene->player()->runAnimationsForSequenceNamed("pop");
    stage.step(10);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->GetParticleCount(), 30u);
    EXPECT_GT(trail->GetParticleCount(), 0u);
    EXPECT_TRUE(trail->GetState().subEmitterChild);
    stage.run(0.6);  // the pause at 0.5 s
    const size_t paused = burst->GetParticleCount();
    // Pausing the parent has to reach its child too, so both systems are expected to show -1.
    EXPECT_EQ(burst->GetManagerIndex(), -1);
    EXPECT_EQ(trail->GetManagerIndex(), -1);
    // The two runs add up to 1.2 s, past the time of that burst, so an unchanged count shows that
    // the system's own time stands still.
    stage.run(0.6);  // the burst at 1 s does not come while paused
    EXPECT_EQ(burst->GetParticleCount(), paused);
}

// A life, length, speed or acceleration that no particle can take is left out as the reader takes it, with a line
// naming the scene; other settings keep the system's own bounds.
TEST_F(ParticleLoader, BoundsALifeOrLengthAsItsParticlesUseIt) {
    using Value = SandoveInfo::Value;
    // The second number of the pair is the longest life the curve can give, which is the one the
    // limit applies to.
    const auto lifetime = [](RParticleSystem& system) {
        return system.GetInitialModule().startLifetime.FindMinMax().second;
    };
    const struct {
        const char* setting;
        float damage;
        // One function puts the number into the stored value and the other reads the matching
        // number from the loaded system; the flag below says whether the two have to agree.
        std::function<void(Value&, float)> set;
        std::function<float(RParticleSystem&)> used;
        // The rows lie on both sides of a limit: a radius of 5e5 is kept and 2e6 is not, a life of
        // 300 is kept and 700 is not.
        bool kept;
    } cases[] = {
        {"ShapeModuleRadius", 1e30f, [](Value& v, float x) { v.set_floatvalue(x); },
         [](RParticleSystem& s) { return s.GetShapeModule().radius; }, false},
        {"ShapeModuleRadius", 2e6f, [](Value& v, float x) { v.set_floatvalue(x); },
         [](RParticleSystem& s) { return s.GetShapeModule().radius; }, false},
        {"ShapeModuleRadius", 5e5f, [](Value& v, float x) { v.set_floatvalue(x); },
         [](RParticleSystem& s) { return s.GetShapeModule().radius; }, true},
        // A curve is bounded by the most that it gives, its keys times its scalar.
        {"InitialModuleLifetime", 700,
         [](Value& v, float x) { v.mutable_minmaxcurvedata()->mutable_maxcurve()->mutable_keyframes(1)->set_value(x); },
         lifetime, false},
        {"InitialModuleLifetime", 300,
         [](Value& v, float x) { v.mutable_minmaxcurvedata()->mutable_maxcurve()->mutable_keyframes(1)->set_value(x); },
         lifetime, true},
        {"InitialModuleSize", 2e6f, [](Value& v, float x) { v.mutable_minmaxcurvedata()->set_scalar(x); },
         [](RParticleSystem& s) { return s.GetInitialModule().startSize.scalar; }, false},
        // The length of a cycle is no particle's life: the system keeps it within its own bound.
        {"LengthInSec", 1000, [](Value& v, float x) { v.set_floatvalue(x); },
         [](RParticleSystem& s) { return s.GetLengthInSec(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.setting, c.damage));
        SandoveInfo::VuzFile file = copyOf("particles");
        SandoveInfo::Node* burst = nodeNamed(file, "burst");
        ASSERT_TRUE(burst);
        int found = 0;
        for (auto& property : *burst->mutable_properties()) {
            // A property's name is an index into the file's strings, so it has to be looked up
            // before it can be compared.
            if (file.stringcache(property.name()) != c.setting) continue;
            c.set(*property.mutable_value(), c.damage);
            ++found;
        }
        // Guards the row itself: if the scene lacked the setting, the copy would be loaded
        // undamaged and the checks below would mean nothing.
        ASSERT_EQ(found, 1);
        // A capture for this row alone, opened before the load because that is when the line is
        // written.
        const support::LogCapture lines;
        Host* damaged = stage.add(load(file));
        // The comparison is exact, so a setting that was left out passes with whatever other
        // number the system holds instead.
        EXPECT_EQ(c.used(*damaged->get<RParticleSystem>("burst")) == c.damage, c.kept);
        EXPECT_EQ(lines.count(fmt::format("The particle setting {} of the node burst ", c.setting)), c.kept ? 0 : 1);
        // Takes this row's scene off the stage before the next one is added.
        damaged->removeFromParent();
    }
}

}  // namespace
}  // namespace sandove
