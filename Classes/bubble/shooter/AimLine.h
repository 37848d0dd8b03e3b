#pragma once

#include <vector>

#include "bubble_sdk/Utils/BsMathUtils.h"
#include "engine/render/Program.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine
class QCoreLayer;

/// Draws an aim as a chain of beams that narrows towards its end, with a sparkle at each bounce and at the end.
class AimLine final : public engine::Node {
public:
    static AimLine* create() { return engine::create<AimLine>(); }
    bool init() override;

    /// `style` names the pictures and the sparkles' timeline.
    void setLinePosition(const std::vector<BsMathUtils::Line>& lines, int style);

private:
    engine::Sprite* _createLineEffect();
    static void _refreshLineEffect(engine::Sprite* beam, const engine::Vec2& from, const engine::Vec2& to,
                                   float widthScale, float endFactor);
    /// Shows that many beams, making any that are lacking. False when one cannot be made.
    bool _showBeams(size_t count);
    void _applyStyle(int style);

    engine::RefPtr<engine::Program> _program;
    int _style = -1;
    // Children, kept for later aims.
    std::vector<engine::Sprite*> _beams;
    std::vector<QCoreLayer*> _bounceEffects;
    QCoreLayer* _aimEffect = nullptr;
};
