#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "../../Platform/skeleton/SkeletonFixture.h"
#include "bake/CommandBuff.h"
#include "bake/SkeletonBaker.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeNode.h"
#include "bake/VuzSpineBakeManage.h"
#include "engine/core/FileUtils.h"
#include "skeleton/Spine3.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "support/stage/Stage.h"

namespace {

using bake::SkeletonBaker;
using bake::VuzSpineBakeManage;

struct BakerFixture : testing::Test {
    ~BakerFixture() override {
        VuzSpineBakeManage::destoryInstance();
        bake::CommandBuff::destroyInstance();
    }
};

TEST(SkeletonBaker, LengthsBeyondAnIntOfFramesOrNoNumberStillCountFrames) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float seconds;
        int frames;
    } cases[] = {{std::nanf(""), 1},
                 {-kInf, 1},
                 {kInf, std::numeric_limits<int>::max()},
                 {1e30f, std::numeric_limits<int>::max()}};
    for (const auto& c : cases) EXPECT_EQ(bake::SkeletonBaker::frameCount(c.seconds), c.frames) << c.seconds;
}

TEST_F(BakerFixture, RecordsFramesDrawOrdersEventsAndBonePoints) {
    support::Stage stage;
    skeleton::fixture::writeArmAssets();
    engine::RefPtr<spine::SkeletonAnimation> arm =
        spine::SkeletonAnimation::createWithBinaryFile("arm.skel", "arm.atlas");
    ASSERT_TRUE(arm->hasSkeleton());
    VuzSpineBakeManage::getInstance()->startBake("arm");
    // "swing" lasts 2 s and reverses the draw order from 1 s; "hit" fires at 0.5 s.
    auto* model = SkeletonBaker::bakeAnimation(*arm, "arm", "swing", {"lower", "nobody"});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getTotalBakeFrame(), 31);
    EXPECT_EQ(model->getCurrentFrameRate(), SkeletonBaker::kFramesPerSecond);
    EXPECT_EQ(VuzSpineBakeManage::getInstance()->getAnimateByName("arm", "swing"), model);
    EXPECT_EQ(model->getDrawOrderArr(), (std::vector<std::vector<int>>{{0, 1}, {1, 0}}));
    // Frame k shows the pose at (k - 1) / 15 s: 1 s is frame 16, and 0.5 s is crossed on the way to frame 9.
    EXPECT_EQ(model->getDrawOrderArrIndex(), (std::vector<bake::DrawOrderMD>{{1, 0}, {16, 1}}));
    EXPECT_EQ(model->getEventArr(), (std::vector<bake::EventMD>{{9, {"hit"}}}));
    // The lower bone sits at (30, 0) of the root in the setup pose; at 1 s the upper bone has turned by 90 degrees.
    const auto& lower = model->getBoneAttachs().at("lower");
    ASSERT_EQ(lower.size(), 31u);
    EXPECT_NEAR(lower[0].x, 0, 1e-3);
    EXPECT_NEAR(lower[15].x, -20, 0.5);
    EXPECT_NEAR(lower[15].y, 20, 0.5);
    EXPECT_FALSE(model->getBoneAttachs().contains("nobody"));
    // Both slots are drawn in every frame with one mesh each, whose corners move with the swing.
    ASSERT_EQ(model->getSlotArr().size(), 2u);
    const auto* upper = model->getSlotArr().at(0);
    EXPECT_EQ(upper->getFrameChangeArr().size(), 31u);
    EXPECT_EQ(upper->getUvArray().size(), 1u);
    EXPECT_EQ(upper->getIndicesArray().front(), (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_GT(upper->getPosArray().size(), 20u);
    EXPECT_EQ(upper->getSlotTexName(), "arm.png");
    // Baking again under the same name keeps the first model.
    EXPECT_EQ(SkeletonBaker::bakeAnimation(*arm, "arm", "swing"), nullptr);
    EXPECT_EQ(SkeletonBaker::bakeAnimation(*arm, "arm", "none"), nullptr);
    // Under another bake's key nothing is baked: the loader would have taken the model where it is not looked for.
    VuzSpineBakeManage::getInstance()->startBake("other");
    EXPECT_EQ(SkeletonBaker::bakeAnimation(*arm, "arm", "lift"), nullptr);
    EXPECT_EQ(VuzSpineBakeManage::getInstance()->getAnimateByName("other", "lift"), nullptr);
}

// Baked positions are whole units, so at scale 2 an edge may lie up to 2 pixels off the live one. A pixel of either
// box counts as differing only when no pixel of the other box within 2 pixels looks like it.
constexpr int kReach = 2;
constexpr int kChannelMargin = 48;

struct Box {
    const engine::Image& shot;
    int x, y;
    engine::Color3B at(int dx, int dy) const { return support::Stage::pixelOf(shot, x + dx, y + dy); }
};

bool alike(engine::Color3B a, engine::Color3B b) {
    return std::abs(a.r - b.r) <= kChannelMargin && std::abs(a.g - b.g) <= kChannelMargin &&
           std::abs(a.b - b.b) <= kChannelMargin;
}

struct Difference {
    int differing = 0;
    int drawn = 0;  // pixels of the first box that are not background
};

Difference compare(const Box& first, const Box& second, int width, int height) {
    Difference d;
    const auto unmatched = [&](const Box& from, const Box& to, int x, int y) {
        const auto colour = from.at(x, y);
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dx = -kReach; dx <= kReach; ++dx)
                if (alike(colour, to.at(x + dx, y + dy))) return false;
        return true;
    };
    for (int y = kReach; y < height - kReach; ++y) {
        for (int x = kReach; x < width - kReach; ++x) {
            const auto a = first.at(x, y);
            if (a.r + a.g + a.b > 30) ++d.drawn;
            if (unmatched(first, second, x, y) || unmatched(second, first, x, y)) ++d.differing;
        }
    }
    return d;
}

TEST_F(BakerFixture, TheBakedBatLooksLikeTheLiveOne) {
    support::Stage stage(support::Stage::kOffscreenGL, {400, 200});
    engine::FileUtils::getInstance()->addSearchPath("bin");
    const std::string dir = support::scratchFolder() / "baked";
    std::filesystem::create_directories(dir);
    {
        engine::RefPtr<spine::SkeletonAnimation> tool =
            spine::SkeletonAnimation::createWithBinaryFile("spine_bat.skel", "spine_bubble.atlas");
        ASSERT_TRUE(tool->hasSkeleton());
        ASSERT_TRUE(SkeletonBaker::bakeToFile(*tool, "spine_bat", dir, {}, {"body"}));
    }
    VuzSpineBakeManage::destoryInstance();
    ASSERT_TRUE(std::filesystem::exists(dir + "/spine_bat.vb"));

    // A fresh loader reads the file on its worker; the index arrives on the main thread in a later frame.
    auto* loader = VuzSpineBakeManage::getInstance();
    loader->loadAnimationFileAsync("spine_bat", dir + "/", false);
    std::vector<std::string> names;
    ASSERT_TRUE(support::waitUntil([&] {
        loader->fetchAnimations("spine_bat", names);
        return !names.empty();
    }));
    ASSERT_EQ(names.size(), 6u);

    auto* live = stage.add(spine::SkeletonAnimation::createWithBinaryFile("spine_bat.skel", "spine_bubble.atlas"));
    auto* baked = stage.add(bake::VuzBakeNode::create("spine_bat"));
    baked->setTexture(live->getAtlas()->getPages()[0].texture.get());
    live->setPosition(100, 40), baked->setPosition(300, 40);
    live->setScale(2), baked->setScale(2);
    EXPECT_NEAR(baked->getAnimDuration("fly_start"), 6.f / 15, 1e-4);  // 0.3 s rounded up to 5 frames, and the start

    const auto shotAt = [&](const std::string& animation, int sample) {
        const engine::Image shot = stage.screenshot();
        if (const char* path = std::getenv("BAKE_SHOT"))
            shot.saveToFile(std::string(path) + animation + std::to_string(sample) + ".png");
        return shot;
    };
    const auto expectAlike = [](const engine::Image& shot, int sample) {
        const Difference d = compare({shot, 10, 20}, {shot, 210, 20}, 180, 160);
        EXPECT_GT(d.drawn, 2000) << "sample " << sample;
        EXPECT_LT(d.differing, d.drawn / 100) << "sample " << sample;
        return d;
    };

    // Every baked frame k against the live pose at (k - 1) / 15 s.
    for (const std::string animation : {"fly_start", "fly_ready", "fly"}) {
        SCOPED_TRACE(animation);
        ASSERT_TRUE(baked->playAnimation(animation, false, 1.f));
        const int frames = baked->getCurrentModel()->getTotalBakeFrame();
        engine::Image previous;
        for (int frame = 1; frame <= frames; ++frame) {
            baked->updateRealCurrentBakeFrame(float(frame - 1));
            live->setToSetupPose();
            live->setAnimation(0, animation, false);
            live->update(float(frame - 1) / SkeletonBaker::kFramesPerSecond);
            const engine::Image shot = shotAt(animation, frame);
            const Difference d = expectAlike(shot, frame);
            if (!previous.getData().empty() && animation == "fly_start") {
                // The wings beat: the live bat moves from frame to frame by far more than live and baked differ.
                EXPECT_GT(compare({shot, 10, 20}, {previous, 10, 20}, 180, 160).differing, d.differing * 4 + 200);
            }
            previous = shot;
        }
    }

    // Played side by side through a loop, sampled half-way between baked frames. Exactly on one, a bake node shows
    // the next one (it blends from the frame before), which no live skeleton does. Slow animations only: a key
    // between two baked frames of a fast one is lost to both.
    for (const std::string animation : {"normal_3", "normal_1"}) {
        SCOPED_TRACE(animation);
        live->setToSetupPose();
        live->setAnimation(0, animation, true);
        ASSERT_TRUE(baked->playAnimation(animation, true, 1.f));
        for (int sample = 0; sample < 30; ++sample) {  // 1.95 s, past the loop
            stage.step(sample == 0 ? 2 : 4);
            expectAlike(shotAt(animation, sample), sample);
        }
    }
}

}  // namespace
