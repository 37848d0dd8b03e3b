/*
 * Tests particles at three levels. The first tests drive the bare particle data, with fixed
 * parameters and random draws worked out by hand. The fixture then puts an emitter on a stage and
 * checks emission, quads, blending and the choice of its picture as time passes or settings
 * change. The last test builds emitters from dictionaries, with an embedded picture and with
 * damaged values.
 */
#include "base/Base64.h"
#include "base/Compression.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace engine {
namespace {

using Data = ParticleData;

// The middle of a diagonal is the centre however the quad is turned.
Vec2 centreOf(const Quad& quad) {
    return (quad.tl.position + quad.br.position) / 2.0f;
}

TEST(ParticleData, DrawsFromItsOwnStreamAndKeepsTheLiving) {
    ParticleParams params;
    // Two seconds, give or take one, so lives lie between 1 and 3.
    params.life = {2, 1};
    Data data;
    data.init(3);
    // Asks for five with room for three; the rest are dropped.
    data.emit(5, params, {}, 0);
    // The seeds 1, 0x08088406 and 0xdc6dac1f give 1.00006, 1.063 and 1.689.
    ASSERT_EQ(data.getCount(), 3);
    // The low 15 bits of the second seed are 0x0406. Divided by 16384 they give 0.063, which is
    // added to the shortest life, 2 - 1.
    EXPECT_FLOAT_EQ(data[Data::kTimeToLive][1], 1 + 0x0406 / 16384.0f);
    // Two of the three lives are shorter than 1.5, so one particle remains. It moves to the front
    // with 1.689 - 1.5 = 0.189 seconds left.
    EXPECT_TRUE(data.age(1.5f));
    ASSERT_EQ(data.getCount(), 1);
    EXPECT_NEAR(data[Data::kTimeToLive][0], 0.189, 0.001);
}

TEST(ParticleData, MovesInBothModes) {
    ParticleParams params;
    params.life = {4, 0};
    params.speed = {10, 0};
    params.gravity = {0, -2};
    params.radialAccel = {3, 0};
    params.startRadius = {10, 0};
    params.endRadius = {50, 0};
    params.rotatePerSecond = {45, 0};
    // Takes the parameters by reference, so the change of mode further down applies to the second
    // call.
    const auto afterTwoSeconds = [&] {
        Data data;
        data.init(1);
        data.emit(1, params, {}, 7);
        // At the origin there is no outward direction yet, so the first step has no radial part
        // and ends at (10, -2).
        data.move(1, params);
        data.move(1, params);
        return Vec2(data[Data::kPosX][0], data[Data::kPosY][0]);
    };
    // From (10, -2), the second step adds 3 outwards and gravity to the velocity (10, -2).
    EXPECT_LT(glm::distance(afterTwoSeconds(), Vec2(22.942f, -6.588f)), 0.01f);
    params.mode = ParticleParams::Mode::Radius;
    // The radius grows from 10 to 50 in 4 seconds and is 30 after two; the angle has reached 90
    // degrees. The particle lies opposite to that angle, hence the minus. Speed and gravity play
    // no part in this mode.
    EXPECT_LT(glm::distance(afterTwoSeconds(), Vec2(0, -30)), 0.01f);
}

// An emitter on a stage with no variance in life or size, so that counts and corners can be worked
// out exactly.
class Emitter : public testing::Test {
protected:
    Emitter() {
        emitter->params().life = {1, 0};
        emitter->params().emissionRate = 10;
        emitter->params().startSize = emitter->params().endSize = {40, 0};
    }

    support::Stage stage;
    // Declared after the stage because its initialiser uses it. The reference keeps the emitter
    // alive after it has left the stage, when a test still asks for its parent.
    RefPtr<ParticleSystemQuad> emitter = stage.add(ParticleSystemQuad::createWithTotalParticles(50));
};

TEST_F(Emitter, EmitsAtItsRateForItsDurationAndThenLeaves) {
    // Ten a second for 0.55 seconds gives five particles. At 0.9 seconds none has reached its life
    // of 1 second; by 1.6 the last, born at about 0.5, is gone and the emitter can leave.
    emitter->params().duration = 0.55f;
    emitter->setAutoRemoveOnFinish(true);
    stage.run(0.9);
    EXPECT_EQ(emitter->getParticleCount(), 5);
    stage.run(0.7);
    EXPECT_EQ(emitter->getParent(), nullptr);
}

TEST_F(Emitter, LeavesParticlesBehindByItsPositionType) {
    using enum ParticleParams::PositionType;
    // Tells the modes apart: 100 units of the parent are 50 of the node's own.
    emitter->setScale(2);
    // The expected x is in the node's own units. A free particle stays where it was on the stage
    // and so lies 100 / 2 behind, a relative one lies the full 100 behind, and a grouped one moves
    // along.
    for (const auto& [type, x] : {std::pair(Free, -50), {Relative, -100}, {Grouped, 0}}) {
        emitter->params().positionType = type;
        emitter->resetSystem();
        emitter->addParticles(1);
        emitter->setPositionX(emitter->getPositionX() + 100);
        // Brings the quads up to date with the new position without ageing the particle.
        emitter->updateWithNoTime();
        ASSERT_EQ(emitter->getQuads().size(), 1u);
        EXPECT_EQ(centreOf(emitter->getQuads()[0]), Vec2(x, 0));
    }
}

TEST_F(Emitter, KeepsATrimmedRotatedFrameWhenItGrows) {
    Texture* atlas = Texture::create(Image(100, 100, PixelFormat::RGBA8888));
    // The frame is 10 by 20, cut from a source of 20 by 20, with its centre 5 to the right. Being
    // rotated, it takes up 20 by 10 pixels in the atlas.
    emitter->setTextureWithRect(atlas, {50, 0, 10, 20}, true, {5, 0}, {20, 20});
    emitter->setTotalParticles(80);
    // The new total spread over the life of one second, in place of the 10 the fixture set.
    EXPECT_EQ(emitter->params().emissionRate, 80);
    // Fills the emitter in its first update, although no time passes.
    emitter->setEmitFirstFrameEnabled(true);
    emitter->updateWithNoTime();
    ASSERT_TRUE(emitter->isFull());
    const Quad& quad = emitter->getQuads()[0];
    // A particle of size 40 doubles the source of 20. The frame becomes 20 by 40 with its centre
    // at x = 10, and so runs from 0 to 20 and from -20 to 20.
    EXPECT_EQ(quad.bl.position, Vec3(0, -20, 0));
    EXPECT_EQ(quad.tr.position, Vec3(20, 20, 0));
    // Pixels 50 to 70 across and 0 to 10 down in an atlas of 100, which is the frame's area with
    // its sides swapped.
    EXPECT_EQ(quad.bl.texCoord, Vec2(0.5f, 0));
    EXPECT_EQ(quad.tr.texCoord, Vec2(0.7f, 0.1f));
}

TEST_F(Emitter, ObeysTheSwitches) {
    EngineConfig::setParticleUpdateOptimize(true);
    EngineConfig::setParticleVisibleReset(true);
    EngineConfig::setParticleOpacity(true);
    emitter->addParticles(3);
    emitter->setVisible(false);
    // Twice the particles' life: all three would be dead had the hidden emitter gone on updating.
    stage.run(2);
    EXPECT_EQ(emitter->getParticleCount(), 3);
    emitter->setVisible(true);
    // Showing it again starts it afresh, at once and without an update.
    EXPECT_EQ(emitter->getParticleCount(), 0);

    emitter->params().colors.start = Vec4(1);
    // A low opacity switches to additive blending, and a higher one switches back.
    emitter->updateDisplayedOpacity(99);
    EXPECT_TRUE(emitter->isBlendAdditive());
    emitter->updateDisplayedOpacity(102);
    EXPECT_FALSE(emitter->isBlendAdditive());
    // 102 / 255 = 0.4, applied to the full colour and not to one already dimmed by the call with
    // 99. Alpha stays at 1.
    EXPECT_EQ(emitter->params().colors.start, Vec4(0.4f, 0.4f, 0.4f, 1));
}

TEST_F(Emitter, AnAdditiveBlendGoesBackToTheOneItsPictureNeeds) {
    const RefPtr<Texture> straight = Texture::create(Image(2, 2, PixelFormat::RGBA8888, {}, false));
    // The usual blend follows the picture's alpha: straight alpha needs the non-premultiplied one,
    // while premultiplied alpha or no picture at all takes the other.
    const struct {
        Texture* picture;
        BlendFunc usual;
    } cases[] = {{nullptr, BlendFunc::kAlphaPremultiplied},
                 {Texture::create(Image(2, 2, PixelFormat::RGBA8888)), BlendFunc::kAlphaPremultiplied},
                 {straight.get(), BlendFunc::kAlphaNonPremultiplied}};
    for (const auto& c : cases) {
        // -1 marks the case without a picture.
        SCOPED_TRACE(c.picture ? c.picture->hasPremultipliedAlpha() : -1);
        RefPtr<ParticleSystemQuad> node = ParticleSystemQuad::createWithTotalParticles(5);
        if (c.picture) node->setTexture(c.picture);
        node->setBlendAdditive(true);
        EXPECT_EQ(node->getBlendFunc(), BlendFunc::kAdditive);
        EXPECT_TRUE(node->isBlendAdditive());
        node->setBlendAdditive(false);
        EXPECT_EQ(node->getBlendFunc(), c.usual);
        EXPECT_FALSE(node->isBlendAdditive());
    }
}

TEST_F(Emitter, FindsItsPictureAgainInAMergedAtlasOrAmongItsOwn) {
    // Each sheet has a texture of its own. The shop's sheet came after the merged one, so it has an index of its own.
    const auto addSheet = [](const std::string& tag, std::vector<std::string> names) {
        ValueMap frames;
        for (const std::string& name : names) frames[name] = ValueMap{{"frame", "{{0,0},{4,4}}"}};
        Texture* texture = Texture::create(Image(8, 8, PixelFormat::RGBA8888));
        SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(
            ValueMap{{"frames", frames}, {"metadata", ValueMap{{"format", 2}, {"plist", tag}}}}, texture, tag);
        return texture;
    };
    Texture* own = addSheet("home.plist", {"spark.png"});
    Texture* merged = addSheet("merged.plist", {"spark.png", "other.png"});
    addSheet("shop.plist", {"other.png"});
    // Two sheets have a frame of this name, and without an atlas given the one added first is
    // found.
    emitter->setDisplayFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("spark.png"));
    emitter->setBlendFunc(BlendFunc::kAdditive);
    ASSERT_EQ(emitter->getTexture(), own);

    emitter->setParticlyKeyInfo(false, "spark.png", {"home.plist"});
    emitter->useMergedAtlases({"merged.plist"});
    EXPECT_EQ(emitter->getTexture(), own) << "without key information it keeps its picture";

    emitter->setParticlyKeyInfo(true, "spark.png", {"home.plist"});
    // The name is now looked up in the given atlases first. The texture changes, but the additive
    // blend set above must stay.
    EXPECT_TRUE(emitter->useMergedAtlases({"merged.plist"}));
    EXPECT_EQ(emitter->getTexture(), merged);
    EXPECT_TRUE(emitter->isBlendAdditive());

    // An atlas of the set that lacks the frame falls back on the noted ones.
    emitter->useMergedAtlases({"shop.plist"});
    EXPECT_EQ(emitter->getTexture(), own);
    // Now the noted atlas lacks the frame as well, so there is nothing to fall back on.
    emitter->setParticlyKeyInfo(true, "spark.png", {"shop.plist"});
    emitter->useMergedAtlases({"shop.plist"});
    EXPECT_EQ(emitter->getTexture(), own) << "nothing found changes nothing";
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

TEST(ParticleFile, GivesParametersAndAnEmbeddedPicture) {
    const std::string png = (support::scratchFolder() / "dot.png").string();
    Image(4, 2, PixelFormat::RGBA8888).saveToFile(png);
    // Written to a file and read back to get encoded PNG bytes, which are then packed the way a
    // particle file embeds its picture.
    const std::string packed = base::compress(FileUtils::getInstance()->getStringFromFile(png), base::Framing::Gzip);
    const ValueMap file{{"maxParticles", 20},
                        {"particleLifespan", 4},
                        {"emitterType", 1},
                        {"configName", "ring"},
                        {"maxRadius", 7.9},
                        {"sourcePositionx", 30},
                        {"textureFileName", "no.png"},
                        {"textureImageData", base::base64Encode(packed)}};
    support::writeAsset("fx/ring.plist", plist::write(file));
    auto* emitter = ParticleSystemQuad::create("fx/ring.plist");
    // The named picture does not exist, so the embedded one has to be used.
    ASSERT_TRUE(emitter && emitter->getTexture());
    EXPECT_EQ(emitter->getTexture()->getPixelsWide(), 4);
    // 20 particles over a life of 4 seconds.
    EXPECT_EQ(emitter->params().emissionRate, 5);
    // The fraction of 7.9 is cut off, not rounded.
    EXPECT_EQ(emitter->getStartRadius(), 7);
    EXPECT_EQ(emitter->getPositionX(), 30);
    auto* placed = ParticleSystemQuad::create();
    // Has to come before the dictionary is read, because reading it decides where the source
    // position goes.
    placed->setSourcePositionCompatible(false);
    ASSERT_TRUE(placed->initWithDictionary(file));
    EXPECT_EQ(placed->getPositionX(), 0) << "the source moves within the node instead";
    EXPECT_EQ(placed->params().sourcePosition.x, 30);

    for (ValueMap damaged : {ValueMap{{"emitterType", 2}}, {{"maxParticles", -1}}, {{"textureImageData", "AAAA"}}}) {
        // Inserting keeps entries already there, so the damaged value wins and the rest comes from
        // the good file. One bad value is enough to get no emitter at all.
        damaged.insert(file.begin(), file.end());
        EXPECT_EQ(ParticleSystemQuad::create(damaged), nullptr);
    }
}

}  // namespace
}  // namespace engine
