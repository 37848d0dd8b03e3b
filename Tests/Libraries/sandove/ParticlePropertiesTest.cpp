/*
 * Builds small scenes in memory, loads them through the scene reader and checks what the particle
 * nodes then hold. A test adds nodes and typed values to the written scene, loads it once they are
 * all in place, and fetches its nodes from the root by outlet name. Values that the node's table
 * refuses end at the scene's unclaimed host or in the captured log, and the tests check both
 * places. Values apply in the order in which they were added, so repeated names and the order of
 * two related names are part of what is tested.
 */
#include "SceneTest.h"
#include "engine/render/Program.h"
#include "particles/modules/ColorModules.h"
#include "particles/modules/ShapeModule.h"
#include "particles/system/RParticleSystem.h"

namespace sandove {
namespace {

using engine::Vec3;
using KPS::RParticleSystem;
using Type = VUZNodeProperty::PropertyType;

// Particle nodes whose properties are written one by one.
class ParticleProperties : public SceneTest {
protected:
    // Properties are only read back here, so no graphics are needed by default; the parameter lets
    // a derived fixture ask for a context when shaders have to be built.
    explicit ParticleProperties(support::Stage::Graphics graphics = support::Stage::kNoGL) : SceneTest(graphics) {}

    SandoveInfo::Node& addNode(const std::string& name) { return written.addNode(name, "RParticleSystem"); }
    SandoveInfo::Value& add(SandoveInfo::Node& node, const std::string& name, Type type) {
        return written.add(node, name, type);
    }
    // Loads with the fixture's library, in which the root's class is registered as Host. Values
    // added after this call do not reach the nodes already made.
    Host* loadScene() { return written.load(library); }

    WrittenScene written;
};

// Each value pairs a property name with a value type, right or wrong. A wrong pair must leave the
// system's default in place, as with the length that stays 5 and the start colour that stays
// white, and must not be converted.
TEST_F(ParticleProperties, ATableNameIsSetOnlyThroughItsOwnValueType) {
    SandoveInfo::Node& node = addNode("fx");
    add(node, "Looping", Type::Check).set_boolvalue(false);
    add(node, "Prewarm", Type::Float).set_floatvalue(1);              // a flag given as a number
    add(node, "prewarm", Type::Check).set_boolvalue(true);            // the name in another case
    add(node, "ShapeModuleRadius", Type::Check).set_boolvalue(true);  // a number given as a flag
    add(node, "InitialModuleColor", Type::MinMaxCurveData).mutable_minmaxcurvedata()->set_scalar(3);
    add(node, "LengthInSec", Type::FloatXYZ).mutable_vec3()->set_x(9);
    // A negative seed wraps into the unsigned field: -2 becomes 4294967296 - 2 = 4294967294. This
    // value is typed IntegerLabeled and the next one Integer, and both reach their integer
    // properties.
    add(node, "RandomSeed", Type::IntegerLabeled).set_intvalue(-2);
    add(node, "ScalingMode", Type::Integer).set_intvalue(2);
    add(node, "PositionZ", Type::Float).set_floatvalue(5);
    auto& rotation = *add(node, "Rotation3D", Type::FloatXYZ).mutable_vec3();
    rotation.set_x(10), rotation.set_y(20), rotation.set_z(30);
    auto& range = *add(node, "SizeBySpeedModuleRange", Type::FloatXY).mutable_vec2();
    range.set_x(1), range.set_y(2);
    // A string value travels as its index in the file's string table, hence the integer setter.
    add(node, "UVModuleFrameNamePrefix", Type::String).set_intvalue(written.intern("spark_"));

    auto* fx = loadScene()->get<RParticleSystem>("fx");
    EXPECT_FALSE(fx->GetReadOnlyState().looping);
    EXPECT_FALSE(fx->GetReadOnlyState().prewarm);
    EXPECT_EQ(fx->GetShapeModule().radius, 1);
    EXPECT_EQ(fx->GetInitialModule().startColor.maxColor, KPS::ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(fx->GetLengthInSec(), 5);
    EXPECT_EQ(fx->GetReadOnlyState().randomSeed, 4294967294u);
    EXPECT_EQ(fx->GetReadOnlyState().scalingMode, 2);
    EXPECT_EQ(fx->getPositionZ(), 5);
    EXPECT_EQ(fx->getRotation3D(), Vec3(10, 20, 30));
    EXPECT_EQ(fx->getSizeBySpeedModuleRange(), (KPS::Vector2f{1, 2}));
    EXPECT_EQ(fx->getUVModuleFrameNamePrefix(), "spark_");
    // What the table did not take went on to the base, which keeps numbers and flags and refuses the rest.
    EXPECT_EQ(written.unclaimed->custom,
              (engine::ValueMap{{"Prewarm", 1.0f}, {"prewarm", true}, {"ShapeModuleRadius", true}}));
    // A curve and a vector cannot be kept as custom values, so each is reported once. The total of
    // 2 also shows that none of the other values, accepted or kept, caused a report.
    EXPECT_EQ(log.count("Unexpected property: 'InitialModuleColor'"), 1);
    EXPECT_EQ(log.count("Unexpected property: 'LengthInSec'"), 1);
    EXPECT_EQ(log.count("Unexpected property"), 2);
}

// The file's numbers are wider than the fields of the particle system. Lists are cut to their
// first entries, and numbers keep only their low bits instead of being clamped.
TEST_F(ParticleProperties, CurvesColoursAndBurstsAreCutAsTheyReachTheSystem) {
    SandoveInfo::Node& node = addNode("fx");
    auto& bursts = *add(node, "EmissionModuleBurst", Type::EmissionData).mutable_emissiondata();
    // Five bursts are written and the first four are kept. A count keeps 16 bits, so 70000 becomes
    // 70000 - 65536 = 4464.
    for (const uint32_t count : {70000u, 1u, 2u, 3u, 4u}) bursts.add_bursts()->set_count(count);
    auto& color = *add(node, "InitialModuleColor", Type::MinMaxGradientData).mutable_minmaxgradientdata();
    // A channel keeps 8 bits: 300 becomes 300 - 256 = 44, and 511 becomes 255. Blue is left unset
    // and arrives as 0.
    color.mutable_maxcolor()->set_r(300), color.mutable_maxcolor()->set_g(1), color.mutable_maxcolor()->set_a(511);
    auto& gradient = *add(node, "ColorModuleGradient", Type::MinMaxGradientData).mutable_minmaxgradientdata();
    gradient.set_minmaxstate(1);
    // Nine colour keys are written and eight are kept, so the last time is 7000 and the key at
    // 8000 is dropped. The first time, 65536, is one more than 16 bits hold and becomes 0.
    for (uint32_t i = 0; i < 9; ++i) {
        auto& key = *gradient.mutable_maxgradient()->add_colorkeys();
        key.set_time(i == 0 ? 65536 : i * 1000);
        key.mutable_color()->set_r(i == 0 ? 300 : 7);
    }
    // The alpha 256 wraps to 0. It is read from the same keys array as the colours, at the alpha
    // key's own index.
    auto& alpha = *gradient.mutable_maxgradient()->add_alphakeys();
    alpha.set_time(65535), alpha.set_alpha(256);

    // A second value of a name replaces the first, here with no bursts at all.
    SandoveInfo::Node& emptied = addNode("emptied");
    add(emptied, "EmissionModuleBurst", Type::EmissionData).mutable_emissiondata()->add_bursts()->set_count(5);
    add(emptied, "EmissionModuleBurst", Type::EmissionData).mutable_emissiondata();

    Host* scene = loadScene();
    auto* fx = scene->get<RParticleSystem>("fx");
    const auto& emission = fx->GetEmissionModule().GetEmissionData();
    EXPECT_EQ(emission.m_BurstCount, 4);
    EXPECT_EQ(emission.burstParticleCounts[0], 4464);
    EXPECT_EQ(emission.burstParticleCounts[3], 3);
    EXPECT_EQ(fx->GetInitialModule().startColor.maxColor, KPS::ColorRGBA32(44, 1, 0, 255));
    const KPS::GradientNEW& keys = fx->GetColorModule().gradient.maxGradient;
    EXPECT_EQ(keys.m_NumColorKeys, 8);
    EXPECT_EQ(keys.ctime[0], 0);
    EXPECT_EQ(keys.ctime[7], 7000);
    EXPECT_EQ(keys.keys[0].r, 44);
    EXPECT_EQ(keys.m_NumAlphaKeys, 1);
    EXPECT_EQ(keys.keys[0].a, 0);
    EXPECT_EQ(scene->get<RParticleSystem>("emptied")->GetEmissionModule().GetEmissionData().m_BurstCount, 0);
}

// Both nodes first name a frame that exists. The second value on the lost node must clear the
// texture that the first one set, not leave it standing.
TEST_F(ParticleProperties, AFrameThatIsNotFoundTakesThePictureAway) {
    const auto frame = [&](SandoveInfo::Node& node, const std::string& name) {
        auto& value = *add(node, "displayFrame", Type::SpriteFrame).mutable_spriteframe();
        value.set_sheetname(written.intern("things.plist"));
        value.set_framename(written.intern(name));
    };
    SandoveInfo::Node& found = addNode("found");
    frame(found, "red.png");
    SandoveInfo::Node& lost = addNode("lost");
    frame(lost, "red.png");
    frame(lost, "lost.png");

    Host* scene = loadScene();
    EXPECT_NE(scene->get<RParticleSystem>("found")->getTexture(), nullptr);
    EXPECT_EQ(scene->get<RParticleSystem>("lost")->getTexture(), nullptr);
}

// Adds a graphics context and a small material to the property tests. The three files are written
// before a scene is loaded, and the material names its shaders relative to its own folder.
class ParticleMaterial : public ParticleProperties {
protected:
    ParticleMaterial() : ParticleProperties(support::Stage::kOffscreenGL) {
        support::writeAsset("fx/p.vert", engine::Program::kDefaultVertexShader);
        support::writeAsset("fx/p.frag", "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }");
        support::writeAsset("fx/p.material",
                            "material p { technique t { pass { shader { vertexShader = p.vert\n"
                            "fragmentShader = p.frag\n} } } }");
    }
};

// The quads take the whole texture when the material arrives while its use is already on; properties apply in the
// order of the scene file, so the other order keeps the frame's measures.
TEST_F(ParticleMaterial, TakesTheWholeTextureOnlyWhenItsUseIsSetFirst) {
    // Both passes write the same three properties and differ only in whether the use flag comes
    // before or after the material.
    for (const bool useFirst : {true, false}) {
        SCOPED_TRACE(useFirst);
        // Drops the node of the previous pass. The string table stays and only grows, so the
        // indices interned in this pass are valid too.
        written.file.mutable_root()->clear_children();
        SandoveInfo::Node& node = addNode("fx");
        auto& frame = *add(node, "displayFrame", Type::SpriteFrame).mutable_spriteframe();
        frame.set_sheetname(written.intern("things.plist"));
        frame.set_framename(written.intern("red.png"));  // 20 x 10, so its quads have their own measures
        const auto use = [&] { add(node, "useMaterialFile", Type::Check).set_boolvalue(true); };
        if (useFirst) use();
        add(node, "MaterialFile", Type::MaterialFile).set_intvalue(written.intern("fx/p.material"));
        if (!useFirst) use();

        auto* fx = loadScene()->get<RParticleSystem>("fx");
        ASSERT_NE(fx->getMaterial(), nullptr);
        EXPECT_EQ(fx->getUseQuadVertexInfo(), !useFirst);
        // Comparing with the flag checks both passes: the extent must be 1 when the use came
        // first, and must differ from 1 when the frame's measures were kept.
        EXPECT_EQ(fx->getQuadVertexInfo().extents[2] == 1, useFirst);
    }
}

}  // namespace
}  // namespace sandove
