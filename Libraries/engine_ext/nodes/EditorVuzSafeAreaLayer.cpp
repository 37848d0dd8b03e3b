/*
 * Keeps each layer registered with the manager from constructor to destructor, while init applies
 * the current rectangle at once, without waiting for a later update.
 */
#include "engine_ext/nodes/EditorVuzSafeAreaLayer.h"

#include "engine_ext/nodes/EditorVuzSafeAreaManager.h"

EditorVuzSafeAreaLayer::EditorVuzSafeAreaLayer() {
    EditorVuzSafeAreaManager::getInstance()->addVuzSafeAreaLayer(this);
}

EditorVuzSafeAreaLayer::~EditorVuzSafeAreaLayer() {
    EditorVuzSafeAreaManager::getInstance()->removeVuzSafeAreaLayer(this);
}

bool EditorVuzSafeAreaLayer::init() {
    updateSafeArea(EditorVuzSafeAreaManager::getInstance()->getSafeAreaRect());
    return true;
}
