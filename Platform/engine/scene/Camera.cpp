/*
 * Turns world points into window points and window points into rays, both through the perspective
 * matrix and the camera's own node transform.
 */
#include "engine/scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::getDefaultCamera() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getDefaultCamera() : nullptr;
}

void Camera::initDefault() {
    const Size window = Director::getInstance()->getWinSize();
    const float eye = Director::getInstance()->getZEye();
    // The far plane lies half a window height behind z = 0: for a height of 1136 the eye stands at
    // about 983.8, and the far plane is about 1551.8 away from it.
    initPerspective(kDefaultFieldOfView, window.width / window.height, kDefaultNearPlane, eye + window.height / 2);
    setPosition3D({window.toVec2() / 2.0f, eye});
}

void Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    _projection = glm::perspective(glm::radians(fieldOfView), aspectRatio, nearPlane, farPlane);
}

Vec2 Camera::projectGL(const Vec3& point) const {
    const Vec4 clip = getViewProjectionMatrix() * Vec4(point, 1);
    return (Vec2(clip) / clip.w + 1.0f) / 2.0f * Director::getInstance()->getWinSize().toVec2();
}

Vec2 Camera::projectCenterOf(const Node& node) const {
    return projectGL(transformPoint(node.getNodeToWorldTransform(), Vec3(node.getContentSize().toVec2() / 2.0f, 0)));
}

Ray Camera::rayThrough(const Vec2& point) const {
    // Undoes projectGL at depth -1. In the default camera the middle of the top edge gives clip
    // (0, 1) and a sight of about (0, 0.577, -1), which is 30 degrees up.
    const Vec2 clip = point / Director::getInstance()->getWinSize().toVec2() * 2.0f - 1.0f;
    const Vec3 sight(clip.x / _projection[0][0], clip.y / _projection[1][1], -1);
    const Mat4 toWorld = getNodeToWorldTransform();
    return {Vec3(toWorld[3]), normalized(transformDirection(toWorld, sight))};
}

}  // namespace engine
