/*
 * Adjusts single scene nodes: one helper fits their scale to short screens, the other makes them
 * absorb touches.
 */
#include "engine/scene/Director.h"
#include "engine/scene/InputListener.h"
#include "engine/scene/Node.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

void TarvennTool::smartScaleHeightNoContentSize(engine::Node* node) {
    constexpr float kDesignHeight = 1136;
    const float share = engine::Director::getInstance()->getVisibleSize().height / kDesignHeight;
    // Subtracts the missing share: at 0.9, scale 1 becomes 0.9 and 2 becomes 1.9. Each further
    // call shrinks again.
    if (share < 1) node->setScale(node->getScale() - (1 - share));
}

void TarvennTool::swallowTouches(engine::Node* node) {
    auto* listener = engine::TouchListener::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->setSwallowTouches(true);
    node->addInputListener(listener);
}
