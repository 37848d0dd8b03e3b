#pragma once

#include "bubble/app/config/GameConfig.h"
#include "engine/scene/Node.h"

/// Turns a node on the tilted table back to face the camera.
inline void faceCamera(engine::Node* node) {
    constexpr int kTiltConstant = 0;
    node->setRotation3D({-GameConfig::getInstance()->getFloat(kTiltConstant), 0, 0});
}
