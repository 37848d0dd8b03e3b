#pragma once

#include "bubble/shooter/ShootBubble_Booster.h"

/// Flies straight through the board and bursts a band as wide as a bubble.
class ShootBubble_Rocket final : public ShootBubble_Booster {
public:
    static ShootBubble_Rocket* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                      GamePowerSelectHighlight* highlight) {
        return engine::autoreleased(new ShootBubble_Rocket(boardLayer, calculator, highlight));
    }

    int getTid() const override { return kRocket; }
    int getAimLineStyle() const override { return kFireStyle; }
    int getDestMode() const override;
    int getMaxAimLineCount() const override { return 1; }
    void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                       AimHintState& hint) override;
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) override;
    void update(float dt) override;

private:
    ShootBubble_Rocket(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight);

    /// The occupied cells of the band from `a` through `b`: those of its middle first, then those of its edges.
    std::vector<int> _findGrids(const engine::Vec2& a, const engine::Vec2& b) const;

    Node* _rotator;
    float _targetRotation = 0;
};
