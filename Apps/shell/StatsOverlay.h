#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

namespace shell {

/// Shows the frame rate, draw calls and vertices in the bottom left corner while the director's statistics are on.
class StatsOverlay final : public engine::Node {
public:
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

private:
    /// Made on first use, so that no font is loaded for an overlay that is never shown.
    engine::Label* _label = nullptr;
    double _countingSince = 0;
    int _frames = 0;
};

}  // namespace shell
