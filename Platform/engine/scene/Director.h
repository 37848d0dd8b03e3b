#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GLView;
class Node;
class Renderer;
class Scene;

/// Holds the running scene and the view, and makes frames when the host asks for them. Sizes are in design units. It
/// works with no view: the window is then 640 by 1136, and what is drawn is dropped.
class Director {
public:
    /// The custom event that follows each drawn frame.
    static constexpr const char* kAfterDrawEvent = "director_after_draw";

    static Director* getInstance();

    // Scenes

    /// The scene enters at the start of the next frame, and the one before it is cleaned up.
    void replaceScene(Scene* scene);
    /// Makes that change now. Not for use from inside the scene that leaves.
    void enterNextScene();
    /// Until a first scene has entered, the one that is about to.
    Scene* getRunningScene() const { return _runningScene.get() ? _runningScene.get() : _nextScene.get(); }
    /// Takes the scene off stage and closes the view.
    void end();

    // Frames

    /// Lets `dt` seconds of game time pass: actions, per-frame updates, timers and posted functions, in that order.
    /// Does nothing while the animation is stopped.
    void update(float dt);
    /// Draws the scene into the view, which the host then shows or reads.
    void drawScene();
    /// One whole frame.
    void step(float dt);

    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    /// The constant time that the host gives each frame, in seconds.
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    /// The time of the current frame, before the scheduler's time scale.
    float getDeltaTime() const { return _deltaTime; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    /// The node that is drawn over the scene while the statistics are on. The host provides it.
    void setStatsOverlay(Node* overlay);
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // The view

    GLView* getGLView() const { return _view.get(); }
    /// The screen takes the view's shape.
    void setGLView(std::unique_ptr<GLView> view);
    /// Opens a window of that name, unless there is a view or the host runs without one. False when that fails.
    bool ensureGLView(const std::string& name);
    /// For a host that runs without a view: the shape of the screen that the game is to assume.
    void setHeadless(const Size& screen);
    /// Whether there is a view, or a host that runs without one.
    bool hasScreen() const { return _view || _headless; }
    Renderer* getRenderer() const;

    /// Fixed width: the window is `width` units wide, and as high as the screen's shape makes it. `height` only counts
    /// while no screen is known.
    void setDesignResolutionSize(float width, float height);
    const Size& getWinSize() const { return _winSize; }
    const Size& getVisibleSize() const { return _winSize; }
    Vec2 getVisibleOrigin() const { return Vec2(0); }
    /// The part of the window that no notch or rounded corner covers: all of it, unless the host sets insets.
    Rect getSafeAreaRect() const;
    void setSafeAreaInsets(float top, float bottom) { _safeInsets = {top, bottom}; }
    /// The distance from which the default camera sees the plane z = 0 fill the window.
    float getZEye() const;
    /// Texture pixels per design unit.
    float getContentScaleFactor() const { return _contentScaleFactor; }

    /// From a view point, measured from the top left, to a world point.
    Vec2 convertToGL(const Vec2& point) const { return {point.x, _winSize.height - point.y}; }
    Vec2 convertToUI(const Vec2& point) const { return convertToGL(point); }

private:
    struct Insets {
        float top = 0;
        float bottom = 0;
    };

    Director();
    ~Director();

    void _leaveRunningScene();

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _statsOverlay;
    std::unique_ptr<GLView> _view;

    Size _winSize{640, 1136};
    /// Only its shape counts. Empty while no screen is known.
    Size _screen;
    Insets _safeInsets;
    float _contentScaleFactor = 1;
    float _animationInterval = 1.0f / 60;
    float _deltaTime = 0;
    uint64_t _totalFrames = 0;
    bool _animating = true;
    bool _nextDeltaTimeZero = false;
    bool _displayStats = false;
    bool _headless = false;
};

}  // namespace engine
