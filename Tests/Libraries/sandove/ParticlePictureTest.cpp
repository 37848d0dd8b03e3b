#include <cstdlib>

#include "SceneTest.h"
#include "engine/render/Program.h"
#include "particles/modules/ShapeModule.h"
#include "particles/system/RParticleSystem.h"
#include "support/Sandbox.h"

namespace sandove {
namespace {

using namespace engine;
using KPS::RParticleSystem;

// The four kinds of effect, drawn. BUBBLE_TEST_SHOTS names a folder that keeps the picture for a person to look at.
class ParticlePicture : public SceneTest {
protected:
    ParticlePicture() : SceneTest(support::Stage::kOffscreenGL), host(show("particle_show")) {}

    // How many pixels of the square of side 2 r around (x, y) are not the black background.
    int lit(const Image& shot, int x, int y, int r) const {
        int count = 0;
        for (int py = y - r; py < y + r; py += 2) {
            for (int px = x - r; px < x + r; px += 2) {
                const Color3B c = support::Stage::pixelOf(shot, px, py);
                if (c.r + c.g + c.b > 60) ++count;
            }
        }
        return count;
    }

    Host* host;
};

TEST_F(ParticlePicture, BurstTrailSheetAndSubEmitterAreDrawn) {
    EXPECT_EQ(log.count("Unexpected property"), 0);
    host->player()->runAnimationsForSequenceNamed("show");
    stage.run(0.8);
    EXPECT_EQ(host->get<RParticleSystem>("burst")->GetParticleCount(), 24u);
    EXPECT_GT(host->get<RParticleSystem>("child")->GetParticleCount(), 0u);
    const Image shot = stage.screenshot();
    if (const char* folder = std::getenv("BUBBLE_TEST_SHOTS")) shot.saveToFile(std::string(folder) + "/particles.png");
    EXPECT_GT(lit(shot, 160, 850, 120), 20);  // the ring of the burst
    EXPECT_GT(lit(shot, 480, 780, 120), 20);  // the falling streaks
    EXPECT_GT(lit(shot, 160, 300, 100), 20);  // the sheet
    EXPECT_GT(lit(shot, 480, 300, 150), 20);  // the parents and their trails
    EXPECT_EQ(lit(shot, 320, 568, 40), 0);    // nothing between them
}

// A material's own shader draws the particles, in chunks that it issues itself.
TEST_F(ParticlePicture, AMaterialDrawsWithItsOwnShader) {
    support::writeAsset("fx/p.vert", Program::kDefaultVertexShader);
    support::writeAsset("fx/p.frag",
                        "precision mediump float;\nvarying vec4 v_color;\n"
                        "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0) * v_color.a; }");
    support::writeAsset("fx/p.material",
                        "material p { technique t { pass { shader { vertexShader = p.vert\nfragmentShader = p.frag\n"
                        "} } } }");
    engine::RefPtr<RParticleSystem> node = RParticleSystem::create();
    node->setUseMaterialFile(true);
    node->setMaterialFile("fx/p.material");
    ASSERT_NE(node->getMaterial(), nullptr);
    EXPECT_FALSE(node->getUseQuadVertexInfo());
    node->setPosition(320, 568);
    node->setShapeModuleType(KPS::kShapeCircle);
    node->setShapeModuleRadius(30);
    node->setInitialModuleSize(KPS::MinMaxCurveData{0, 20, {}, {}});
    node->setEmissionModuleBurstData({{{0, 30}}});
    host->addChild(node.get());
    stage.run(0.3);
    const Image shot = stage.screenshot();
    EXPECT_GT(lit(shot, 320, 568, 60), 20);
    EXPECT_EQ(lit(shot, 160, 568, 40), 0);
}

}  // namespace
}  // namespace sandove
