/*
 * Renders the children into a texture that is kept between calls and made anew only when the
 * content size has changed.
 */
#include "engine_ext/nodes/MatteRenderNode.h"

#include "engine/render/Renderer.h"

using namespace engine;

Texture* MatteRenderNode::renderTexture() {
    if (_targetSize != _contentSize) {
        _targetSize = _contentSize;
        // A NaN or a side over the limit fails the comparison and becomes 0, so neither reaches
        // the cast to int.
        const auto pixels = [](float side) { return std::abs(side) <= Image::kMaxSide ? int(std::abs(side)) : 0; };
        _target = RenderTexture::create(pixels(_targetSize.width), pixels(_targetSize.height), true);
    }
    if (!_target) return nullptr;

    Renderer* renderer = Renderer::getInstance();
    const bool wasCulling = renderer->isCullingEnabled();
    _target->beginWithClear();
    renderer->setCullingEnabled(false);
    // Node's version is named outright, because this class's own visit does nothing.
    Node::visit(renderer, Mat4(1), kFlagTransformDirty);
    renderer->setCullingEnabled(wasCulling);
    _target->end();
    return _target->getTexture();
}
