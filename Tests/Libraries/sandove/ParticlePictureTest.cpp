#include <cstdlib>

#include "SceneTest.h"
#include "particles/system/RParticleSystem.h"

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

}  // namespace
}  // namespace sandove
