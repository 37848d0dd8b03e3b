/*
 * Holds the layer to one stored rectangle: a call that sets its position or size applies that
 * rectangle, whatever the arguments.
 */
#include "engine_ext/nodes/VuzSafeAreaLayer.h"

#include "engine/scene/Director.h"

bool VuzSafeAreaLayer::init() {
    updateSafeArea(engine::Director::getInstance()->getSafeAreaRect());
    return true;
}

void VuzSafeAreaLayer::setPosition(float, float) {
    Layer::setPosition(_safeArea.minX(), _safeArea.minY());
}

void VuzSafeAreaLayer::setContentSize(const engine::Size&) {
    Layer::setContentSize(_safeArea.size);
}

void VuzSafeAreaLayer::updateSafeArea(const engine::Rect& area) {
    // Stored first, because the two setters below read it instead of their arguments.
    _safeArea = area;
    setContentSize(area.size);
    setPosition(area.origin);
}
