#pragma once

#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// Shows a scene for the length of one of its timelines. Null when the scene cannot be loaded.
inline QCoreLayer* playSceneOnce(const std::string& name, const std::string& timeline, engine::Node* parent,
                                 const engine::Vec2& position = engine::Vec2(0)) {
    QCoreLayer* scene = QCoreLayer::Layer(name);
    if (!scene) return nullptr;
    parent->addChild(scene);
    scene->setPosition(position);
    scene->playAnim(timeline, {}, true);
    return scene;
}
