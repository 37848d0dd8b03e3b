/*
 * Keeps one previewed rectangle and passes each new value to the registered layers in the order
 * they were added. The instance is made on first use and never deleted, so a layer can still
 * remove itself late in shutdown.
 */
#include "engine_ext/nodes/EditorVuzSafeAreaManager.h"

#include <algorithm>

#include "engine_ext/nodes/EditorVuzSafeAreaLayer.h"

EditorVuzSafeAreaManager* EditorVuzSafeAreaManager::getInstance() {
    static auto* instance = new EditorVuzSafeAreaManager;
    return instance;
}

void EditorVuzSafeAreaManager::updateSafeAreaRect(const engine::Rect& area) {
    _safeArea = area;
    for (EditorVuzSafeAreaLayer* layer : _layers) layer->updateSafeArea(area);
}

void EditorVuzSafeAreaManager::addVuzSafeAreaLayer(EditorVuzSafeAreaLayer* layer) {
    if (layer && std::ranges::find(_layers, layer) == _layers.end()) _layers.push_back(layer);
}

void EditorVuzSafeAreaManager::removeVuzSafeAreaLayer(EditorVuzSafeAreaLayer* layer) {
    std::erase(_layers, layer);
}
