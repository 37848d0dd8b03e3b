#pragma once

#include <string>
#include <vector>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

/// Ways to read what is on the screen.
namespace support {

/// Every node of that class at or below `root`, parents first.
template <typename T>
std::vector<T*> findAll(engine::Node* root = engine::Director::getInstance()->getRunningScene()) {
    std::vector<T*> found;
    if (auto* match = dynamic_cast<T*>(root)) found.push_back(match);
    for (const auto& child : root->getChildren()) {
        for (T* match : findAll<T>(child)) found.push_back(match);
    }
    return found;
}

/// The last of them on the screen, or null.
template <typename T>
T* find() {
    const std::vector<T*> found = findAll<T>();
    return found.empty() ? nullptr : found.back();
}

/// The last outlet of that name on the screen, or null.
template <typename T = engine::Node>
T* outlet(std::string_view name) {
    T* found = nullptr;
    for (const QCoreLayer* scene : findAll<QCoreLayer>()) {
        if (auto* node = dynamic_cast<T*>(scene->findOutlet(name))) found = node;
    }
    return found;
}

inline bool isShown(std::string_view name) {
    const engine::Node* node = outlet(name);
    return node && node->isVisible() && node->hasVisibleParents();
}

inline std::string textOf(std::string_view name) {
    const auto* label = outlet<engine::Label>(name);
    return label ? label->getString() : "no such label";
}

}  // namespace support
