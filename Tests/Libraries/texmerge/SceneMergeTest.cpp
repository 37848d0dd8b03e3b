/*
 * Merges pictures through TexBatchService and checks the effect from outside: a scene draws the
 * same pixels in fewer draw calls, and a process can end while a merge is still running.
 * writePicture makes the input files and imagesOf the request that names them. A request only
 * starts the work, so both tests poll until the area's state is 1 before they judge the outcome.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "support/Sandbox.h"
#include "support/Time.h"
#include "support/stage/Stage.h"
#include "texmerge/EngineMergeHooks.h"
#include "texmerge/MergeCenter.h"
#include "texmerge/TexBatchService.h"

namespace {

// A picture of `size` pixels in two colours, split by a diagonal, half transparent at its bottom row.
void writePicture(const std::filesystem::path& path, int size, engine::Color3B one, engine::Color3B other) {
    engine::Image image(size, size, engine::PixelFormat::RGBA8888, {}, false);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            auto* p = image.getData().data() + (y * size + x) * 4;
            // The diagonal itself goes to `other`, since x > y is false there. A picture that came
            // back flipped or turned would show its colours in the wrong corners.
            const auto& c = x > y ? one : other;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = y == size - 1 ? 128 : 255;
        }
    }
    ASSERT_TRUE(image.saveToFile(path.string()));
}

mtp::RequestMergeImage imagesOf(const std::string& area, std::set<std::string> names) {
    mtp::RequestMergeImage request;
    request.areaId = area;
    request.version = 1;
    request.singleImages = std::move(names);
    return request;
}

TEST(SceneMerge, AMergedSceneLooksTheSameInFewerDrawCalls) {
    const auto assets = support::useEmptyAssets();
    writePicture(assets / "a.png", 24, {230, 40, 40}, {250, 220, 30});
    writePicture(assets / "b.png", 20, {30, 60, 220}, {40, 200, 90});
    support::Stage stage(support::Stage::kOffscreenGL, {160, 60});
    mtp::EngineMergeHooks::install();
    engine::Node* root = stage.add(engine::Node::create());
    root->setSceneRoot(true);
    // The merge ID equals the areaId of the request below; that name is what ties this scene to
    // the merged area.
    root->setMergeID("home");
    // a, b, a: three textures in turn, so three draw calls while the pictures are apart.
    for (const auto& [file, x] : {std::pair{"a.png", 30.f}, {"b.png", 80.f}, {"a.png", 130.f}}) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(x, 30);
        root->addChild(sprite);
    }
    // Has to be taken before the merge is requested, as it is the reference for the comparison at
    // the end.
    const engine::Image before = stage.screenshot();
    EXPECT_EQ(stage.drawCalls(), 3u);

    auto* service = mtp::TexBatchService::getInstance();
    service->requestMerge(imagesOf("home", {"a.png", "b.png"}), {});
    ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("home").state == 1; }));
    stage.step();
    const engine::Image after = stage.screenshot();
    // The variable's value is put straight before the file name, so a folder has to end in a
    // slash.
    if (const char* path = std::getenv("MERGE_SHOT")) {
        before.saveToFile(std::string(path) + "before.png");
        after.saveToFile(std::string(path) + "after.png");
    }
    EXPECT_EQ(stage.drawCalls(), 1u);
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 160; ++x) {
            // A pixel may differ by a tolerance of 8, but not one of the 160 x 60 = 9600 pixels
            // may differ by more.
            if (!support::looksLike(support::Stage::pixelOf(after, x, y), support::Stage::pixelOf(before, x, y), 8))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(SceneMerge, ExitDoesNotWaitForAMergeInProgress) {
    const auto assets = support::useEmptyAssets();
    std::set<std::string> names;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        // With i up to 59 the casts stay within a byte: 59 * 4 = 236 and 250 - 59 = 191.
        writePicture(assets / name, 200 + i, {uint8_t(i * 4), 90, 160}, {20, uint8_t(250 - i), 60});
        names.insert(name);
    }
    double exitSeconds = 0;
    const auto start = std::chrono::steady_clock::now();
    support::runInChildProcess([&] {
        auto* service = mtp::TexBatchService::getInstance();
        service->requestMerge(imagesOf("big", names), {});
        support::step();
        // Proves that work is under way when the child ends; with an idle center the time taken
        // would say nothing about exit.
        EXPECT_TRUE(mtp::MergeCenter::getInstance()->isBusy());
    });
    exitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The unfinished merge left nothing behind that counts: the area merges again, in full.
    auto* service = mtp::TexBatchService::getInstance();
    EXPECT_NE(service->getMergeResult("big").state, 1);
    const auto mergeStart = std::chrono::steady_clock::now();
    service->requestMerge(imagesOf("big", names), {});
    ASSERT_TRUE(support::waitUntil([&] { return service->getMergeResult("big").state == 1; }, 120));
    const double mergeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mergeStart).count();
    // The bound is relative, so it holds on slow and fast machines alike: if a full merge takes 4
    // s, the child has to be done in under 2 s, its start included.
    EXPECT_LT(exitSeconds, mergeSeconds / 2) << "exit took " << exitSeconds << " s, a merge " << mergeSeconds << " s";
}

}  // namespace
