/*
 * Measures the engine's drawing in three ways: the time of a frame through the scene graph, the
 * batches needed for sprites that share an atlas, and the allocations of a scene at rest. Each
 * figure opens a scene of its own in a new off-screen view, fills it, and draws a few frames
 * before it takes its measure. Director, current view and renderer are shared state, so the scene
 * has to be opened before anything is drawn or counted.
 */
#include <stdexcept>

#include "engine/render/ClippingNode.h"
#include "engine/render/GLView.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "support/reference/ReferenceScene.h"

namespace {

using namespace engine;
using bench::ReferenceScene;

constexpr float kFrameTime = 1.0f / 60;

/// An empty scene, running in an off-screen view.
Scene* openScene() {
    std::string error;
    auto view = GLView::createOffscreen(ReferenceScene::kWidth, ReferenceScene::kHeight, &error);
    // Without a view no figure can be taken, so the reason given by the view's creation ends the
    // run.
    if (!view) throw std::runtime_error(error);
    Director* director = Director::getInstance();
    director->setGLView(std::move(view));
    director->replaceScene(Scene::create());
    // Enters the scene without a step, so that the caller gets the new scene back and can fill it
    // before its first frame.
    director->enterNextScene();
    return director->getRunningScene();
}

// The view's finish belongs to the frame, so a timed call covers it as well as the director's
// step.
void drawFrame() {
    Director::getInstance()->step(kFrameTime);
    GLView::getCurrent()->finish();
}

/// Adds the reference picture as sprites, and returns its atlas.
Texture* addReferenceSprites(Scene* scene) {
    const ReferenceScene reference;
    Texture* atlas = Texture::create(reference.atlas);
    for (const auto& [source, position] : reference.pieces) {
        Sprite* sprite = Sprite::createWithTexture(atlas, source);
        // With the anchor at (0, 0), a piece's position is that of its corner, not of its middle.
        sprite->setAnchorPoint({});
        sprite->setPosition(position);
        scene->addChild(sprite);
    }
    return atlas;
}

const bench::Figure throughGraph("the reference frame through the scene graph, in reference frames", bench::atMost(1.3),
                                 [] {
                                     addReferenceSprites(openScene());
                                     // One frame outside the timing takes the work that only a
                                     // first frame has.
                                     drawFrame();
                                     const double seconds = bench::secondsPerCall(drawFrame);
                                     return seconds / bench::referenceFrameSeconds();
                                 });

const bench::Figure drawCalls("draw calls for 2,000 moving sprites of one atlas", bench::atMost(1), [] {
    constexpr int kSprites = 2000;
    Scene* scene = openScene();
    Texture* atlas = Texture::create(Image(64, 64, PixelFormat::RGBA8888));
    for (int i = 0; i < kSprites; ++i) {
        // The sprites take four tiles in turn, at x = 0, 16, 32 and 48 of the same texture: sprite
        // 6 gets 6 % 4 * 16 = 32.
        Sprite* sprite = Sprite::createWithTexture(atlas, Rect(i % 4 * 16, 0, 16, 16));
        // A grid of 40 columns and 50 rows: the last sprite, 1999, stands at (20 + 39 * 15, 20 +
        // 49 * 20) = (605, 1000).
        sprite->setPosition(20 + i % 40 * 15, 20 + i / 40 * 20);
        sprite->schedule("spin", [sprite](float dt) {
            sprite->setRotation(sprite->getRotation() + 90 * dt);
            // Ten frames of 1/60 s lift a sprite by 5 units and turn it by 15 degrees, so its
            // vertices change in each frame while it stays near its place.
            sprite->setPositionY(sprite->getPositionY() + 30 * dt);
        });
        scene->addChild(sprite);
    }
    for (int frame = 0; frame < 10; ++frame) drawFrame();
    const Renderer* renderer = Renderer::getInstance();
    // Each sprite is two triangles, hence 12,000 vertices. A low batch count means nothing if some
    // sprites were left out.
    if (renderer->getDrawnVertices() != kSprites * 6) throw std::runtime_error("not every sprite was drawn");
    return renderer->getDrawnBatches();
});

const bench::Figure still("allocations in 60 drawn frames of a still, clipped scene", bench::atMost(0), [] {
    Scene* scene = openScene();
    Texture* atlas = addReferenceSprites(scene);
    ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B(Color3B::kWhite), 300, 300));
    clip->addChild(Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(atlas)));
    clip->setGlobalZOrder(1);
    scene->addChild(clip);
    // Whatever is allocated once and then kept should exist after these frames, as the bound of 0
    // leaves no room for a single allocation in the 60 that count.
    for (int frame = 0; frame < 3; ++frame) drawFrame();
    return bench::countAllocations([] {
        for (int frame = 0; frame < 60; ++frame) drawFrame();
    });
});

}  // namespace
