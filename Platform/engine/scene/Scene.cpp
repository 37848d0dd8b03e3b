/*
 * Sizes a scene to the window and resets its camera, at construction and on each fitToWindow().
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() {
    // The scene's corner sits at its position, yet scaling and rotation still go about its centre.
    Node::setIgnoreAnchorPointForPosition(true);
    Node::setAnchorPoint({0.5f, 0.5f});
    fitToWindow();
}

void Scene::fitToWindow() {
    Node::setContentSize(Director::getInstance()->getWinSize());
    _camera->initDefault();
}

}  // namespace engine
