#pragma once

#include "bubble/app/config/GameConfig.h"
#include "bubble/app/config/GameConstant.h"
#include "engine/scene/Node.h"

/// Turns a node on the tilted table back to face the camera.
inline void faceCamera(engine::Node* node) {
    node->setRotation3D({-GameConfig::getInstance()->getFloat(GameConstant::kTilt, GameConstant::kTiltRange), 0, 0});
}
