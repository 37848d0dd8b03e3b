#pragma once

#include "engine/render/RenderCommand.h"
#include "engine/render/TextureProtocol.h"
#include "engine/render/VertexArray.h"
#include "engine_ext/nodes/MatteRenderNode.h"

/// Shows its background layer through its mask layer, with soft edges. The two layers are its only children, and are
/// drawn off screen every frame.
class MatteNode : public engine::Node, public engine::BlendProtocol {
public:
    /// What of the mask lets the background through. Any other number shows nothing.
    enum class AlgorithmType { Alpha, InvertedAlpha, Luma, InvertedLuma };

    static MatteNode* create();
    /// Without layers: the first two that are added become the background and the mask.
    static MatteNode* createFromSandove() { return engine::create<MatteNode>(); }
    bool init() override;

    using Node::addChild;
    void addChild(Node* child) override { addChild(child, static_cast<int>(getChildrenCount())); }
    void addChild(Node* child, int localZOrder) override;
    void addBackgroundNode(Node* node);
    void addMaskNode(Node* node);
    /// Gives the layer the role "Background" or "Mask".
    void updateSubNode(MatteRenderNode* layer, std::string_view name);

    void setAlgorithmType(AlgorithmType type) { _algorithm = type; }
    AlgorithmType getAlgorithmType() const { return _algorithm; }
    void setBlendFunc(const engine::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const engine::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void setContentSize(const engine::Size& size) override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

private:
    engine::WeakRef<MatteRenderNode> _background;
    engine::WeakRef<MatteRenderNode> _mask;
    AlgorithmType _algorithm = AlgorithmType::Alpha;
    engine::BlendFunc _blendFunc = engine::BlendFunc::kAlphaNonPremultiplied;
    void drawQuad();

    /// Two triangles over the content size, kept on the GPU.
    std::array<engine::Vertex, 6> _vertices;
    engine::VertexArray _gpuVertices;
    engine::CustomCommand _command;
    engine::Mat4 _drawTransform{1};
    engine::Texture* _drawnBackground = nullptr;
};
