#pragma once

#include <functional>

#include "engine/scene/Layer.h"

class BsGameLayer;
class QCoreLayer;

/// Shows the two colours that charge the boosters, and throws a ball of each to its button. It blocks touches, and
/// removes itself at the end.
class PropEnergyColorTips final : public engine::Layer {
public:
    static PropEnergyColorTips* create(BsGameLayer* layer);

    /// The targets are world positions.
    void show(int leftColor, int rightColor, const engine::Vec2& leftTarget, const engine::Vec2& rightTarget,
              std::function<void()> done);

private:
    explicit PropEnergyColorTips(const engine::Size& size);

    QCoreLayer* _tipsScene;
};
