#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace support {

/// Runs a scene under the director in fixed frames of 1/60 s, with both clocks following. All points are world points,
/// from the bottom left, and one unit is one pixel. Every frame drains the autorelease pool, so hold in a RefPtr what
/// is not in the scene. An action's first frame shows its start: one of 1 s ends in frame 61.
class Stage {
public:
    /// Without GL the scene is still visited, but nothing is drawn and no pixels can be read. A window shows on the
    /// display that DISPLAY names, for a person to watch; it must fit that display.
    enum Graphics { kNoGL, kOffscreenGL, kWindowGL };

    /// Starts with an empty scene, already on stage.
    explicit Stage(Graphics graphics = kNoGL, engine::Size size = {640, 1136});
    Stage(const Stage&) = delete;
    ~Stage();

    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }
    /// Replaces the scene at once.
    void show(engine::Scene* scene);
    /// Adds a node to the scene and returns it.
    template <typename T>
    T* add(T* node, int z = 0) {
        static_cast<engine::Node*>(scene())->addChild(node, z);
        return node;
    }

    void step(int frames = 1);
    /// One frame of any length.
    void stepBy(float dt);
    /// As many frames as make up that time.
    void run(double seconds);

    /// No time passes in these.
    void touchDown(engine::Vec2 point, int id = 0);
    void touchMove(engine::Vec2 point, int id = 0);
    void touchUp(engine::Vec2 point, int id = 0);
    void tap(engine::Vec2 point);
    /// Taps the centre of the node's content, where it appears on the screen.
    void tap(const engine::Node* node);
    /// Goes down, moves once a frame for `frames` frames, and lifts.
    void drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);

    /// Each of these draws the scene as it is now; no time passes.
    engine::Image screenshot();
    engine::Color3B pixel(int x, int y) { return pixelOf(screenshot(), x, y); }
    bool saveScreenshot(const std::string& path) { return screenshot().saveToFile(path); }
    size_t drawCalls();

    /// For reading many pixels of one screenshot; y counts from the bottom.
    static engine::Color3B pixelOf(const engine::Image& image, int x, int y);
};

/// Whether no channel differs by more than the tolerance: `EXPECT_TRUE(looksLike(stage.pixel(5, 5), Color3B::kRed))`.
::testing::AssertionResult looksLike(engine::Color3B actual, engine::Color3B expected, int tolerance = 2);

}  // namespace support
