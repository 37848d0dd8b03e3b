/*
 * Draws children through a stencil by visiting first the stencil and then the content inside one
 * renderer group. As the stencil is not a child, entering, leaving and cleanup are passed on to it
 * by hand, unless it has a parent that does so.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = engine::create<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

ClippingNode::~ClippingNode() {
    setStencil(nullptr);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // The old stencil must leave while the member still points to it, and the new one can enter
    // only after the assignment.
    stopStencil();
    _stencil = stencil;
    startStencil();
}

// A stencil that has a parent of its own enters and leaves with that parent.
void ClippingNode::startStencil() {
    if (isRunning() && _stencil && !_stencil->getParent() && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::stopStencil() {
    if (_stencil && !_stencil->getParent() && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    startStencil();
}

void ClippingNode::onExit() {
    stopStencil();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil && !_stencil->getParent()) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    renderer->pushStencilGroup(_globalZOrder, _inverted, _alphaThreshold);
    if (_stencil) _stencil->visit(renderer, _modelViewTransform, flags);
    // This is called even without a stencil, as it separates the shape from the content.
    renderer->endStencilShape();
    visitContent(renderer, flags);
    renderer->popGroup();
}

}  // namespace engine
