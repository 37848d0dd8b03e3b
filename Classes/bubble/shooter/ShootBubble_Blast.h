#pragma once

#include "bubble/shooter/ShootBubble_Booster.h"

/// A booster that flies straight to its cell, whatever the aim line's bounces, and bursts a pattern of cells there.
class ShootBubble_Blast : public ShootBubble_Booster {
public:
    void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                       AimHintState& hint) final;
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) final;

protected:
    ShootBubble_Blast(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight,
                      const char* scene, const char* releaseScene);

    virtual std::vector<engine::Vec2> _range(const engine::Vec2& landing) const = 0;
    /// Queues the bursts, from `delay` seconds on.
    virtual void _makeBigBomb(const engine::Vec2& landing, float delay) const = 0;

private:
    const char* _releaseScene;
};
