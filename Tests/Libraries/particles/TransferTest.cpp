#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "particles/modules/SizeModules.h"
#include "particles/modules/SubEmitterModules.h"
#include "particles/modules/UVModule.h"
#include "particles/render/ParticleSystemRenderer.h"
#include "particles/system/ParticleSceneValues.h"
#include "particles/system/RParticleSystem.h"

namespace KPS {
namespace {

MinMaxCurveData linearCurve(float scalar) {
    MinMaxCurveData data;
    data.scalar = scalar;
    data.minMaxState = kMMCCurve;
    data.maxCurve.keyframes = {{0, 0, 1, 1, 0}, {1, 1, 1, 1, 0}};
    return data;
}

TEST(NodeTransfer, JsonStartsWithTheSettingsAndRoundTrips) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    const std::string text = a->WriteJson();
    EXPECT_EQ(
        text.rfind(R"({"lengthInSec":5.0,"startDelay":0.0,"speed":1.0,"randomSeed":0,"looping":true,)"
                   R"("prewarm":false,"playOnAwake":true,"moveWithTransform":true,"InitialModule":{"enabled":true,)"
                   R"("startLifetime":)",
                   0),
        0u)
        << text.substr(0, 300);

    a->setSizeModuleEnabled(true);
    a->setSizeModuleCurve(linearCurve(3));
    a->setRendererScale(2);
    a->setShapeModuleType(kShapeCircle);
    const std::string edited = a->WriteJson();
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    ASSERT_TRUE(b->ReadJson(edited));
    EXPECT_EQ(b->WriteJson(), edited);
    EXPECT_TRUE(b->GetState().proceduralBlocked);
    EXPECT_EQ(b->GetReadOnlyState().rendererScale, 2);
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1.5f);
}

TEST(NodeTransfer, BinaryLayoutAndRoundTrip) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    const std::vector<uint8_t> defaults = a->WriteBinary();
    const uint8_t settings[] = {0x00, 0x00, 0xA0, 0x40, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 1, 0, 1, 1};
    ASSERT_GT(defaults.size(), sizeof settings);
    EXPECT_EQ(std::memcmp(defaults.data(), settings, sizeof settings), 0);

    // A binary read refreshes what the curves derive from their keys: the size curve is the new one at once.
    a->setSizeModuleCurve(linearCurve(3));
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1);
    ASSERT_TRUE(b->ReadBinary(a->WriteBinary()));
    EXPECT_TRUE(b->GetSizeModule().curve.isOptimized);
    EXPECT_FLOAT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 1.5f);
    EXPECT_EQ(b->WriteBinary(), a->WriteBinary());
}

TEST(NodeTransfer, TruncatedFormsAreRefused) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    a->setLengthInSec(7);
    const std::vector<uint8_t> bytes = a->WriteBinary();
    const std::string text = a->WriteJson();
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    for (size_t cut : {size_t(0), size_t(10), bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_FALSE(b->ReadBinary(std::span(bytes).first(cut))) << cut;
    }
    EXPECT_FALSE(b->ReadJson(text.substr(0, text.size() - 1)));
    EXPECT_EQ(b->GetLengthInSec(), 5);

    // A key count that its bytes cannot hold is not believed.
    std::vector<uint8_t> forged(bytes.begin(), bytes.begin() + 20 + 1 + 4);  // settings, "enabled", the scalar
    const uint64_t count = uint64_t(1) << 60;
    forged.insert(forged.end(), reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 8);
    forged.resize(forged.size() + 64);
    EXPECT_FALSE(b->ReadBinary(forged));
}

TEST(NodeTransfer, SteppedKeysSurviveTheJsonText) {
    engine::RefPtr<RParticleSystem> a = RParticleSystem::create();
    MinMaxCurveData stepped = linearCurve(1);
    stepped.maxCurve.keyframes[0].outSlope = std::numeric_limits<float>::infinity();
    a->setSizeModuleCurve(stepped);
    engine::RefPtr<RParticleSystem> b = RParticleSystem::create();
    ASSERT_TRUE(b->ReadJson(a->WriteJson()));
    const MinMaxCurveData back = b->getSizeModuleCurve();
    EXPECT_EQ(back.maxCurve.keyframes[0].outSlope, std::numeric_limits<float>::infinity());
    EXPECT_EQ(Evaluate(b->GetSizeModule().curve, 0.5f, 0), 0);  // held at the left key
}

TEST(NodeTransfer, MissingMembersReadAsZeroAndAreThenClamped) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    ASSERT_TRUE(node->ReadJson(R"({"looping": 1, "lengthInSec": 0.05})"));
    EXPECT_FALSE(node->GetLoop());
    EXPECT_FLOAT_EQ(node->GetLengthInSec(), 0.1f);
    EXPECT_FALSE(node->GetInitialModule().enabled);
    EXPECT_EQ(node->GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(node->GetInitialModule().gravityModifier, 0);

    engine::RefPtr<RParticleSystem> written = RParticleSystem::create();
    written->setLengthInSec(0.05f);
    EXPECT_NE(written->WriteJson().find(R"("lengthInSec":0.05000000074505806)"), std::string::npos);
    EXPECT_FLOAT_EQ(written->GetLengthInSec(), 0.1f);  // writing clamps the live settings
}

TEST(SceneValues, CurvesKeepTheirKeysAndTwoConstantsOne) {
    MinMaxCurve curve;
    MinMaxCurveData data;
    data.minMaxState = kMMCTwoConstants;
    data.scalar = 2;
    data.maxCurve.keyframes = {{0, 5, 0, 0, 0}, {0.5f, 6, 0, 0, 0}, {1, 7, 0, 0, 0}};
    data.minCurve.keyframes = {{0, 7, 0, 0, 0}, {0.5f, 1, 0, 0, 0}, {1, 1, 0, 0, 0}};
    data.maxCurve.preInfinity = 2;
    TransferMinMaxCurveFromData(curve, data);
    EXPECT_EQ(curve.maxCurve().GetKeyCount(), 1);
    EXPECT_EQ(curve.minCurve().GetKeyCount(), 1);
    EXPECT_EQ(CurveGetMaxValue(curve), 14);
    MinMaxCurveData back;
    TransferMinMaxCurveToData(curve, back);
    EXPECT_EQ(back.maxCurve.preInfinity, 2);
    EXPECT_EQ(back.maxCurve.postInfinity, 8);  // clamp reads back as 8

    data.minMaxState = kMMCTwoConstants;
    data.maxCurve.keyframes.clear();  // a constant without a key is 0
    TransferMinMaxCurveFromData(curve, data);
    EXPECT_FLOAT_EQ(Evaluate(curve, 0.5f, 1), 0);

    data.minMaxState = kMMCCurve;
    data.maxCurve.keyframes = {{0, 5, 0, 0, 0}, {1, 9, 0, 0, 0}};
    TransferMinMaxCurveFromData(curve, data);
    EXPECT_EQ(curve.maxCurve().GetKeyCount(), 2);
    EXPECT_EQ(CurveGetMaxValue(curve), 2);
}

TEST(SceneValues, GradientsTakeEightKeysOfEachKind) {
    GradientNEWData data;
    for (int i = 0; i < 10; ++i) {
        data.colorKeys.push_back({static_cast<uint16_t>(i * 1000), engine::Color3B{uint8_t(i), 2, 3}});
    }
    for (int i = 0; i < 3; ++i) data.alphaKeys.push_back({static_cast<uint16_t>(i * 30000), 200});
    GradientNEW gradient;
    TransferGradientNEWFromData(gradient, data);
    EXPECT_EQ(gradient.m_NumColorKeys, 8);
    EXPECT_EQ(gradient.m_NumAlphaKeys, 3);
    EXPECT_EQ(gradient.keys[2].a, 200);
    EXPECT_EQ(gradient.keys[3].a, 0);
    GradientNEWData back;
    TransferGradientNEWToData(gradient, back);
    EXPECT_EQ(back.colorKeys.size(), 8u);
    EXPECT_EQ(back.colorKeys[7].time, 7000);
    EXPECT_EQ(back.alphaKeys[2].alpha, 200);
}

TEST(SceneValues, BurstsSizeTheQuadBufferAndKeepFour) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->GetInitialModule().startLifetime.scalar = 5;
    node->GetEmissionModule().GetEmissionData().rate.scalar = 10;
    EmissionData bursts;
    bursts.bursts = {{0, 30}, {1, 10}};
    node->setEmissionModuleBurstData(bursts);
    EXPECT_EQ(node->getQuads().size(), 0u);  // nothing drawn yet
    EmissionData back;
    TransferEmissionToData(node->GetEmissionModule().GetEmissionData(), back);
    ASSERT_EQ(back.bursts.size(), 2u);
    EXPECT_EQ(back.bursts[1].count, 10);

    bursts.bursts.resize(6, {2, 1});
    node->setEmissionModuleBurstData(bursts);
    EXPECT_EQ(node->GetEmissionModule().GetEmissionData().m_BurstCount, 4);
}

TEST(Properties, InheritBitsFramesAndRendererScale) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->GetSubEmitterModule().inheritBits = 0b10001;
    node->setSubEmitterModuleInheritSize(true);
    EXPECT_EQ(node->GetSubEmitterModule().inheritBits, 0b10011u);
    node->setSubEmitterModuleInheritColor(false);
    EXPECT_EQ(node->GetSubEmitterModule().inheritBits, 0b10010u);
    EXPECT_TRUE(node->getSubEmitterModuleInheritSize());

    UVModule& uv = node->GetUVModule();
    uv.framesDirty = false;
    node->setUVModuleFrameStartIndex(0);
    node->setUVModuleFrameCount(9);
    EXPECT_FALSE(uv.framesDirty);
    node->setUVModuleFrameStartIndex(2);
    EXPECT_TRUE(uv.framesDirty);
    uv.framesDirty = false;
    node->setUVModuleFrameNamePrefix("spark_");
    EXPECT_TRUE(uv.framesDirty);
    EXPECT_EQ(node->getUVModuleFrameCount(), 0);

    node->setRendererScale(2);
    EXPECT_EQ(node->getRendererScale(), 2);
    EXPECT_EQ(node->GetReadOnlyState().rendererScale, 2);

    const MinMaxCurveData curve = linearCurve(4);
    node->setVelocityModuleYCurve(curve);
    const MinMaxCurveData back = node->getVelocityModuleYCurve();
    EXPECT_EQ(back.scalar, 4);
    EXPECT_EQ(back.minMaxState, kMMCCurve);
    ASSERT_EQ(back.maxCurve.keyframes.size(), 2u);
    EXPECT_EQ(back.maxCurve.keyframes[1].value, 1);
    EXPECT_EQ(node->getBlendFunc(), engine::BlendFunc::kAlphaPremultiplied);  // before a scene gives one
}

engine::RefPtr<engine::Texture> picture(int width, int height, bool premultiplied) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 255);
    return engine::Texture::create(engine::Image(width, height, engine::PixelFormat::RGBA8888, pixels, premultiplied));
}

TEST(Properties, TexturesKeepTheBlendingConsistent) {
    const engine::BlendFunc additive{GL_SRC_ALPHA, GL_ONE};
    for (bool premultiplied : {true, false}) {
        SCOPED_TRACE(premultiplied);
        engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
        node->setTexture(picture(100, 50, premultiplied).get());
        EXPECT_EQ(node->isPremultiplied(), premultiplied);
        EXPECT_EQ(node->getBlendFunc(),
                  premultiplied ? engine::BlendFunc::kAlphaPremultiplied : engine::BlendFunc::kAlphaNonPremultiplied);
        EXPECT_TRUE(node->getUseQuadVertexInfo());  // a 100 x 50 picture is no square
        EXPECT_EQ(node->getQuadVertexInfo().extents[2], 0.5f);
        node->setBlendFunc(additive);
        EXPECT_EQ(node->getBlendFunc(), additive);
        EXPECT_FALSE(node->isPremultiplied());
        node->setDisplayFrame(nullptr);
        EXPECT_EQ(node->getTexture(), nullptr);
        EXPECT_EQ(node->getBlendFunc(), additive);
    }
    engine::RefPtr<RParticleSystem> square = RParticleSystem::create();
    square->setTexture(picture(32, 32, true).get());
    EXPECT_FALSE(square->getUseQuadVertexInfo());

    // With a material the texture changes, but the quads keep the vertex info they had.
    engine::RefPtr<RParticleSystem> material = RParticleSystem::create();
    material->setUseMaterialFile(true);
    material->setTexture(picture(100, 50, true).get());
    EXPECT_NE(material->getTexture(), nullptr);
    EXPECT_FALSE(material->getUseQuadVertexInfo());
    EXPECT_EQ(material->getQuadVertexInfo().extents[2], 1.0f);
}

TEST(Properties, PremultipliedTexturesDarkenTheColourByItsAlpha) {
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->setTexture(picture(32, 32, true).get());
    node->GetShapeModule().enabled = false;
    node->GetInitialModule().startColor.maxColor = {200, 100, 50, 128};
    ParticleSystemParticles& ps = node->GetParticles();
    ps.array_resize(1);
    node->GetInitialModule().Start(node->GetReadOnlyState(), node->GetState(), ps, engine::Mat4(1), 0, 0);
    engine::Quad quad;
    ASSERT_EQ(node->GetRenderer().Render(*node, &quad, engine::Mat4(1)), 1u);
    EXPECT_EQ(quad.tl.color, engine::Color4B(100, 50, 25, 128));
}

}  // namespace
}  // namespace KPS
