#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Cuts its children to the screen box around a rectangle of its own space. Far cheaper than a stencil.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create(const Rect& region = {});

    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
