#include "engine/core/Plist.h"
#include "engine_ext/nodes/MotionStreakEasy.h"
#include "engine_ext/nodes/QVNParticleSystemQuad.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace {

using namespace engine;

TEST(QVNParticleSystem, ScalesItsCapWithinItsRoomAndTintsItsParticles) {
    support::Stage stage;
    support::writeAsset("fx.plist",
                        plist::write(ValueMap{{"maxParticles", 10}, {"particleLifespan", 1}, {"duration", -1}}));
    RefPtr<QVNParticleSystemQuad> emitter = stage.add(QVNParticleSystemQuad::create("fx.plist"));
    emitter->params().emissionRate = 1000;
    emitter->params().colors.start = emitter->params().colors.end = Vec4(1);
    emitter->setColor(Color3B::kRed);
    emitter->setOpacity(51);
    for (const auto& [factor, count] : {std::pair(3.0f, 10), {0.5f, 5}}) {
        QVNParticleSystem::setTotalParticleCountFactor(factor);
        stage.step(3);
        EXPECT_EQ(emitter->getParticleCount(), count);
    }
    EXPECT_EQ(emitter->getQuads()[0].tl.color, Color4B(51, 0, 0, 51));
    emitter->setVisible(false);
    EXPECT_FALSE(emitter->isActive());

    std::string left;
    emitter->setCbOnExit([&](const std::string& plist, QVNParticleSystem*) { left = plist; });
    EXPECT_EQ(QVNParticleSystem::getAllQVNParticleSystems().size(), 1u);
    emitter->removeFromParent();
    EXPECT_EQ(left, "fx.plist");
    EXPECT_TRUE(QVNParticleSystem::getAllQVNParticleSystems().empty());
}

TEST(MotionStreakEasy, LaysAFadingRibbonThatStaysInTheWorld) {
    support::Stage stage(support::Stage::kOffscreenGL, {200, 100});
    Node* parent = stage.add(Node::create());
    Texture* white = Texture::create(Image(1, 1, PixelFormat::RGB888, {255, 255, 255}));
    auto* streak = MotionStreakEasy::create(0.5f, -1, 50, Color3B::kGreen, white);
    parent->addChild(streak);
    stage.step();
    EXPECT_TRUE(streak->getVertices().empty());

    streak->started = true;
    for (float x : {20, 29, 100}) {  // The second is too near.
        streak->setPosition(x, 50);
        stage.step();
    }
    ASSERT_EQ(streak->getVertices().size(), 4u);
    parent->setPositionY(500);
    EXPECT_TRUE(support::looksLike(stage.pixel(60, 70), {0, 246, 0}));
    EXPECT_TRUE(support::looksLike(stage.pixel(60, 80), Color3B::kBlack));
    stage.run(0.6);
    EXPECT_LE(streak->getVertices().size(), 2u);
}

TEST(MotionStreakEasy, OutOfFastModeLaysTheWholeStripAgainAtEveryPoint) {
    support::Stage stage(support::Stage::kOffscreenGL, {200, 200});
    Texture* white = Texture::create(Image(1, 1, PixelFormat::RGB888, {255, 255, 255}));
    std::vector<std::vector<Vertex>> strips;
    for (bool fast : {true, false}) {
        auto* streak = stage.add(MotionStreakEasy::create(5, -1, 20, Color3B::kGreen, white));
        streak->setFastMode(fast);
        streak->started = true;
        for (Vec2 head : {Vec2(20, 50), Vec2(80, 50), Vec2(80, 150)}) {
            streak->setPosition(head);
            stage.step();
        }
        strips.emplace_back(streak->getVertices().begin(), streak->getVertices().end());
    }
    ASSERT_EQ(strips[0].size(), 6u);
    ASSERT_EQ(strips[1].size(), 6u);
    // The bend's pair was laid square to the first stretch while it was the head; laid again, it takes the bend.
    EXPECT_NE(strips[0][2].position, strips[1][2].position);
    EXPECT_EQ(strips[0][0].position, strips[1][0].position);
}

TEST(MotionStreakEasy, HoldsAsManyPointsAsTheFadeLastsFramesAndKeepsTheirFadeWhenTinted) {
    support::Stage stage;
    Texture* white = Texture::create(Image(1, 1, PixelFormat::RGB888, {255, 255, 255}));
    EXPECT_EQ(MotionStreakEasy::create(0.3f, 20, 50, Color3B::kWhite, "no such picture.png"), nullptr);

    // At 60 frames a second, 0.3 s is 17 whole frames in single precision, and the ribbon keeps two more points.
    auto* streak = stage.add(MotionStreakEasy::create(0.3f, 20, 50, Color3B::kWhite, white));
    streak->started = true;
    for (int i = 0; i < 40; ++i) {
        streak->setPosition(100.0f * i, 0);
        streak->update(0);
    }
    EXPECT_EQ(streak->getVertices().size(), 2u * 19);

    streak->reset();
    for (float x : {0, 100, 200}) {
        streak->setPosition(x, 0);
        streak->update(0.1f);
    }
    std::vector<uint8_t> alphas;
    for (const Vertex& vertex : streak->getVertices()) alphas.push_back(vertex.color.a);
    ASSERT_EQ(alphas.size(), 6u);
    EXPECT_LT(alphas.front(), alphas.back());
    streak->tintWithColor(Color3B::kRed);
    for (size_t i = 0; i < alphas.size(); ++i) {
        EXPECT_EQ(streak->getVertices()[i].color, Color4B(255, 0, 0, alphas[i])) << i;
    }
}

}  // namespace
