/*
 * Visibility is tested as each touch begins, so a hidden layer declines the touch without its
 * listener having to be removed.
 */
#include "engine_ext/nodes/BlockTouchLayer.h"

bool BlockTouchLayer::init() {
    if (!Layer::init()) return false;
    _registTouch();
    return true;
}

void BlockTouchLayer::_registTouch() {
    auto* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isVisible() && hasVisibleParents(); };
    addInputListener(listener);
}
