#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Shows its children only where its stencil node draws, or, inverted, only elsewhere. The stencil is no child, but
/// lies in this node's space and runs its actions while this node is on stage.
class ClippingNode : public Node {
public:
    /// With no stencil the shape is empty.
    static ClippingNode* create(Node* stencil = nullptr);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    /// Below 1, only the stencil's texels with more alpha than this count; at 1, all of its triangles do.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    void startStencil();
    void stopStencil();

    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1;
};

}  // namespace engine
