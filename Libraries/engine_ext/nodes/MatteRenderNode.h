#pragma once

#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"

/// A layer of a MatteNode. Its children never reach the screen; they are drawn into a texture when that asks.
class MatteRenderNode : public engine::Node {
public:
    static MatteRenderNode* create() { return engine::create<MatteRenderNode>(); }

    /// The children as they are now, a pixel to a unit; null when the content size is empty.
    engine::Texture* renderTexture();

    void visit(engine::Renderer*, const engine::Mat4&, uint32_t) override {}

private:
    engine::RefPtr<engine::RenderTexture> _target;
    engine::Size _targetSize;
};
