/*
 * Measures how the creature scene is built again once its data is loaded, and how its timelines
 * run. fillCaches loads the scene once before each measurement, so that the first load stays out
 * of the result. Times are divided by that of a reference frame, while the file figure counts
 * calls into an asset mapper.
 */
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"

namespace {

using namespace engine;

/// Hears of every look into the file system and of every read.
struct FileCounter final : AssetMapper {
    void mapCandidate(std::string&, std::string&) override { ++touches; }
    std::optional<std::string> cachedBytes(const std::string&) override { return ++touches, std::nullopt; }
    void decode(const std::string&, std::string&) override {}

    int touches = 0;
};

void fillCaches() {
    FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
    if (!QCoreLayer::Layer("creature")) throw std::runtime_error("the benchmark's scene is missing");
}

void build200() {
    for (int i = 0; i < 200; ++i) QCoreLayer::Layer("creature");
}

const bench::Figure building("building 200 ten-node scenes, reference frames", bench::atMost(10), [] {
    const double frame = bench::referenceFrameSeconds();
    fillCaches();
    return bench::secondsPerCall(drainAutoreleasePool, build200) / frame;
});

const bench::Figure files("building 200 ten-node scenes, files touched", bench::atMost(0), [] {
    // Static, because FileUtils is handed its address and can still hold it after this function
    // returns.
    static FileCounter counter;
    FileUtils::getInstance()->setAssetMapper(&counter);
    fillCaches();
    // Reading and resetting in one step leaves just build200's touches in the result. Zero here
    // would mean that the mapper hears nothing, and the figure would then pass without measuring.
    if (std::exchange(counter.touches, 0) == 0) throw std::runtime_error("the first load was not counted");
    build200();
    return counter.touches;
});

const bench::Figure stepping("stepping 150 looping timelines, reference frames", bench::atMost(0.3), [] {
    constexpr int kFramesPerLoop = 60;
    const double frame = bench::referenceFrameSeconds();
    fillCaches();
    const RefPtr board = Node::create();
    board->onEnter();
    for (int i = 0; i < 150; ++i) {
        auto* creature = QCoreLayer::Layer("creature");
        board->addChild(creature);
        creature->playAnim("idle");
    }
    // Whole loops, so that restarting the timelines is counted too.
    const double loop = bench::secondsPerCall([] {
        for (int i = 0; i < kFramesPerLoop; ++i) {
            Scheduler::getInstance()->update(1.0f / kFramesPerLoop);
            drainAutoreleasePool();
        }
    });
    // Looking at the last creature keeps a run in which nothing looped from giving a figure.
    const auto* player = sandove::VUZAnimationManager::fromNode(board->getChildren().back());
    if (player->getLastCompletedSequenceName() != "idle") throw std::runtime_error("the timelines did not loop");
    // Seconds for a loop become frames: 0.06 s over 60 steps is 0.001 s a step, or 0.1 of a 0.01 s
    // reference frame.
    return loop / kFramesPerLoop / frame;
});

}  // namespace
