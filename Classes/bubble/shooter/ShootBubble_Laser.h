#pragma once

#include <functional>

#include "bubble/shooter/ShootBubble_Booster.h"

/// A booster that stays at the launcher and sends a laser to each of its targets in the lowest rows.
class ShootBubble_Laser : public ShootBubble_Booster {
protected:
    /// The times of one laser, in seconds.
    struct Beam {
        float delay;
        float travel;
        float hold;

        float end() const { return delay + travel + hold; }
    };

    /// How long the round lasts beyond the lasers.
    static constexpr float kAftermath = 0.3f;

    ShootBubble_Laser(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight,
                      const char* laserScene);

    /// The cells within reach whose bubble has a colour that passes: lowest row first, from left to right.
    std::vector<int> _gridsWithColor(const std::function<bool(int color)>& passes) const;
    /// The seconds over which the lasers of that many targets start.
    static float _spreadTime(size_t targets);
    /// From 0 to 1, drawn so that a replay repeats it.
    float _randomFraction() const;
    float _distance(int grid, const engine::Vec2& landing) const;

    void _sendLaser(int color, int grid, const Beam& beam);
    /// Shows a scene on a cell from the laser's arrival until `end`, when it plays "退出" and goes.
    QCoreLayer* _markTarget(int grid, const char* scene, const char* timeline, const Beam& beam, float end) const;

private:
    void _createLaser(int color, const engine::Vec2& from, const engine::Vec2& to, float growTime,
                      float holdTime) const;
    engine::Vec2 _positionOf(int grid) const;

    const char* _laserScene;
};
