#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Cuts its children to the screen box around a rectangle of its own space. Far cheaper than a stencil.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create(const Rect& region = {});

    void setClippingRegion(const Rect& region) { _region = region; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
