/*
 * Makes frames from a running scene and one that waits to replace it. A change asked for with
 * replaceScene takes effect at the start of the next update, before the scheduler runs, so that
 * the frame's time already goes to the new scene. drawScene then sends the running scene through
 * the renderer. The window's height follows from its design width and the shape of the screen,
 * whether a view or a headless host gives that.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "base/Log.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    static auto* instance = new Director;
    return instance;
}

Director::Director() = default;
Director::~Director() = default;

void Director::replaceScene(Scene* scene) {
    if (!base::expect(scene != nullptr, "there is no scene to run")) return;
    // A scene that waited and will now not enter is cleaned up here. Asking for the running scene
    // itself cancels the pending change.
    if (_nextScene && _nextScene != scene) _nextScene->cleanup();
    _nextScene = scene == _runningScene ? nullptr : scene;
}

void Director::_leaveRunningScene() {
    if (!_runningScene) return;
    // Touches go first, as the dispatcher calls only listeners that still listen.
    InputDispatcher::getInstance()->cancelAllTouches();
    _runningScene->onExit();
    _runningScene->cleanup();
    _runningScene.reset();
}

void Director::enterNextScene() {
    if (!_nextScene) return;
    _leaveRunningScene();
    // The slot is emptied before onEnter, so that a scene may ask for its successor from there.
    _runningScene = std::exchange(_nextScene, nullptr);
    _runningScene->onEnter();
}

void Director::end() {
    _leaveRunningScene();
    if (const RefPtr<Scene> next = std::exchange(_nextScene, nullptr)) next->cleanup();
    setStatsOverlay(nullptr);
    // Objects freed here still find the GL context, without which a VertexArray does not delete
    // its buffer.
    drainAutoreleasePool();
    _view.reset();
}

void Director::update(float dt) {
    if (!_animating) return;
    _deltaTime = std::exchange(_nextDeltaTimeZero, false) ? 0 : dt;
    enterNextScene();
    Scheduler::getInstance()->update(_deltaTime);
    ++_totalFrames;
    drainAutoreleasePool();
}

void Director::drawScene() {
    Renderer* renderer = getRenderer();
    renderer->beginFrame();
    if (_runningScene) {
        renderer->setViewProjection(_runningScene->getDefaultCamera()->getViewProjectionMatrix());
        _runningScene->visit(renderer, Mat4(1), 0);
        renderer->render();
        if (_displayStats && _statsOverlay) {
            _statsOverlay->visit(renderer, Mat4(1), 0);
            renderer->render();
        }
    }
    TextureCache::getInstance()->endFrame();
    EventDispatcher::getInstance()->dispatch(kAfterDrawEvent);
    drainAutoreleasePool();
}

void Director::step(float dt) {
    // drawScene has no such test and would draw even while stopped.
    if (!_animating) return;
    update(dt);
    drawScene();
}

void Director::setAnimationInterval(float seconds) {
    if (base::expect(seconds > 0, "a frame must take time")) _animationInterval = seconds;
}

void Director::setStatsOverlay(Node* overlay) {
    _statsOverlay = overlay;
}

void Director::setGLView(std::unique_ptr<GLView> view) {
    _view = std::move(view);
    if (!_view) return;
    _screen = _view->getDesignSize();
    setDesignResolutionSize(_winSize.width, _winSize.height);
}

bool Director::ensureGLView(const std::string& name) {
    if (_view || _headless) return true;
    GLView::Options options;
    options.title = name;
    std::string error;
    setGLView(GLView::create(options, &error));
    if (!_view) base::logError("{}", error);
    return _view != nullptr;
}

void Director::setHeadless(const Size& screen) {
    _headless = true;
    _screen = screen;
    setDesignResolutionSize(_winSize.width, _winSize.height);
}

Renderer* Director::getRenderer() const {
    return Renderer::getInstance();
}

void Director::setDesignResolutionSize(float width, float height) {
    // With a width of 640, a screen of 750 by 1334 gives 640 * 1334 / 750 = 1138.35, so a height
    // of 1138.
    const Size size(width, _screen.width > 0 ? std::round(width * _screen.height / _screen.width) : height);
    // A new view must learn the size even when it has not changed, so this precedes the
    // comparison.
    if (_view) _view->setDesignSize(size);
    if (std::exchange(_winSize, size) == size) return;
    if (_runningScene) _runningScene->fitToWindow();
    if (_nextScene) _nextScene->fitToWindow();
}

Rect Director::getSafeAreaRect() const {
    return {0, _safeInsets.bottom, _winSize.width, _winSize.height - _safeInsets.top - _safeInsets.bottom};
}

float Director::getZEye() const {
    return _winSize.height / 2 / std::tan(glm::radians(Camera::kDefaultFieldOfView / 2));
}

}  // namespace engine
