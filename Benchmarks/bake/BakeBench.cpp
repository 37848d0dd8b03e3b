#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "bake/CommandBuff.h"
#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzBakeNode.h"
#include "bake/VuzSpineBakeManage.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/Figure.h"

namespace {

using namespace engine;

constexpr float kFrameTime = 1.0f / 60;
constexpr int kSlots = 40;
constexpr int kFrames = 30;
constexpr int kNodes = 100;
/// Batches of frames that time one size in a round, and the processor seconds that each takes at least.
constexpr int kBatches = 7;
constexpr double kBatchSeconds = 0.03;
constexpr const char* kKey = "bench";
constexpr const char* kAnimation = "flap";

/// A looping animation of 40 slots, each a small quad that moves every frame and blinks out now and then, with the
/// draw order turning round half-way; registered with the loader, which owns it.
void registerAnimation() {
    auto* model = new bake::VuzAnimationBakeModel(kKey, kAnimation);
    std::map<int, bake::VuzSlotBakeModel*> slots;
    for (int s = 0; s < kSlots; ++s) {
        auto* slot = new bake::VuzSlotBakeModel("slot" + std::to_string(s), s);
        for (int f = 0; f < kFrames; ++f) {
            const auto x = std::int16_t(s % 8 * 5 + f % 7), y = std::int16_t(s / 8 * 5 + f % 5);
            slot->addPosArray({{x, y},
                               {std::int16_t(x + 4), y},
                               {std::int16_t(x + 4), std::int16_t(y + 4)},
                               {x, std::int16_t(y + 4)}});
            std::uint8_t change = f == 0 ? 0 : bake::kChangePositions;
            if (f % 10 == 3 && s % 5 == 0) change = bake::kChangeSkip;
            if (f % 10 == 4 && s % 5 == 0) change |= bake::kChangeAlpha;
            slot->addFrameChangeToArr(change);
            if (f == 0 || (f % 10 == 4 && s % 5 == 0)) slot->addAlphaToArray(std::uint8_t(255 - f));
        }
        slot->addUvArray({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        slot->addIndicesArray({0, 1, 2, 2, 3, 0});
        slot->addColorToArray({255, 255, 255});
        slot->addBlendFuncToArray(BlendFunc::kAlphaPremultiplied);
        slot->initBakeFrameInfos();
        slots[s] = slot;
    }
    model->setSlotArr(slots);
    std::vector<int> forward, backward;
    for (int s = 0; s < kSlots; ++s) forward.push_back(s), backward.insert(backward.begin(), s);
    model->setDrawOrderArr({forward, backward});
    model->setDrawOrderArrIndex({{1, 0}, {kFrames / 2, 1}});
    model->setTotalBakeFrame(kFrames);
    model->setCurrentFrameRate(15);
    model->setLastDrawOverTime(1);
    auto* loader = bake::VuzSpineBakeManage::getInstance();
    loader->startBake(kKey);
    loader->setCurrentAnimationBakeModel(kAnimation, model);
}

void openView() {
    if (GLView::getCurrent()) return;
    std::string error;
    auto view = GLView::createOffscreen(640, 1136, &error);
    if (!view) throw std::runtime_error(error);
    Director::getInstance()->setGLView(std::move(view));
    registerAnimation();
}

/// `count` bake nodes showing the animation at different points and speeds.
std::vector<RefPtr<bake::VuzBakeNode>> makeNodes(int count) {
    openView();
    static Texture* texture = [] {
        Texture* made = Texture::create(Image(8, 8, PixelFormat::RGBA8888, std::vector<uint8_t>(8 * 8 * 4, 255)));
        made->retain();
        return made;
    }();
    std::vector<RefPtr<bake::VuzBakeNode>> nodes;
    for (int i = 0; i < count; ++i) {
        RefPtr<bake::VuzBakeNode> node = bake::VuzBakeNode::create(kKey);
        node->setTexture(texture);
        node->setPosition(float(i * 37 % 600), float(i * 53 % 1100));
        node->playAnimation(kAnimation, true, 1.f + float(i % 3));
        node->updateRealCurrentBakeFrame(float(i % kFrames));
        nodes.push_back(node);
    }
    return nodes;
}

/// A scene of those nodes, in an off-screen view.
void showNodes(int count) {
    Scene* scene = Scene::create();
    for (const auto& node : makeNodes(count)) scene->addChild(node.get());
    Director::getInstance()->replaceScene(scene);
    Director::getInstance()->enterNextScene();
}

void drawFrame() {
    Director::getInstance()->step(kFrameTime);
    GLView::getCurrent()->finish();
}

/// Fails unless the frame drew about as many vertices as the nodes' slots hold: nodes that draw nothing are quick.
void expectDrawn(int count) {
    const size_t vertices = Renderer::getInstance()->getDrawnVertices();
    if (vertices < size_t(count) * kSlots * 4 * 8 / 10)
        throw std::runtime_error("the bake nodes drew only " + std::to_string(vertices) + " vertices");
}

/// What the nodes themselves do in a frame: step, and write their slots' triangles into pooled commands. The
/// renderer's sorting and GL's drawing of those commands are the engine's, measured by its own figures.
class NodeFrames {
public:
    explicit NodeFrames(int count) : _nodes(makeNodes(count)) {
        for (int i = 0; i < 2 * kFrames; ++i) frame();
        for (const auto& node : _nodes) node->drawSelfFunc(nullptr, Mat4(1), 0);
        auto* pool = bake::CommandBuff::getInstance();
        if (pool->nextFree() < std::uint32_t(count) * kSlots * 8 / 10)
            throw std::runtime_error("the bake nodes queued only " + std::to_string(pool->nextFree()) + " commands");
        pool->reset();
    }

    /// The thread's processor time for one frame: the least of several batches, so that a batch that shared the
    /// caches with another program's burst of work does not count.
    double seconds() const {
        double best = std::numeric_limits<double>::infinity();
        for (int batch = 0; batch < kBatches; ++batch) {
            int frames = 0;
            const double start = bench::threadSeconds();
            double elapsed = 0;
            do {
                frame();
                ++frames;
                elapsed = bench::threadSeconds() - start;
            } while (elapsed < kBatchSeconds);
            best = std::min(best, elapsed / frames);
        }
        return best;
    }

private:
    void frame() const {
        for (const auto& node : _nodes) {
            node->updateSelfFunc(kFrameTime, false);
            node->drawSelfFunc(nullptr, Mat4(1), 0);
        }
        bake::CommandBuff::getInstance()->reset();
    }

    std::vector<RefPtr<bake::VuzBakeNode>> _nodes;
};

const bench::Figure allocations("allocations of a frame of 100 baked nodes of 40 slots", bench::atMost(0), [] {
    showNodes(kNodes);
    // Two loops at every speed: every node has met every frame, draw order and command count.
    for (int i = 0; i < 8 * kFrames; ++i) drawFrame();
    expectDrawn(kNodes);
    return double(bench::countAllocations([] {
        for (int i = 0; i < 60; ++i) drawFrame();
    }));
});

// From 1,000 nodes to 10,000, as both outgrow a core's own cache: from 100, whose slots fit it, the ratio measures the
// distance between the caches more than the work. Timed by the wall clock, one size after the other, three runs in a
// row read 10.6, 12.1 and 18.7. So each size is timed by its thread's processor time, which leaves out the waits for a
// core, the two sizes alternate, and the median of the rounds counts.
const bench::Figure growth("drawing baked nodes of 40 slots, 10 times the nodes (1,000 to 10,000)", bench::kLinear, [] {
    const NodeFrames few(10 * kNodes), many(100 * kNodes);
    return bench::ratioInTurns([&] { return many.seconds(); }, [&] { return few.seconds(); });
});

}  // namespace
