/*
 * Gives the ad layer its clock and a hit test that answers false for a null touch or node.
 */
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommonUtils.h"

#include "base/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace ad {

int64_t AdCommonUtils::millisecondNow() {
    return base::WallClock::nowMs();
}

bool AdCommonUtils::isTouchInNode(const engine::Touch* touch, const engine::Node* node) {
    if (!touch || !node) return false;
    // In node space the rectangle starts at 0,0, whatever the node's position.
    const engine::Vec2 local = node->convertToNodeSpace(touch->getLocation());
    const engine::Size size = node->getBoundingBox().size;
    return engine::Rect(0, 0, size.width, size.height).contains(local);
}

}  // namespace ad
