/*
 * Draws children inside a scissor group made from the node's region and its transform, and closes
 * the group after them.
 */
#include "engine/render/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    ClippingRectangleNode* node = engine::create<ClippingRectangleNode>();
    node->setClippingRegion(region);
    return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // With clipping disabled the children are still drawn, only uncut, by the plain visit.
    if (!_enabled || !_visible) return Node::visit(renderer, parentTransform, parentFlags);
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    renderer->pushScissorGroup(_globalZOrder, _region, _modelViewTransform);
    visitContent(renderer, flags);
    renderer->popGroup();
}

}  // namespace engine
