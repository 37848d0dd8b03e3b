#pragma once

#include <string>

#include "bubble/board/BsValue.h"
#include "bubble/shooter/ShootBubble.h"

namespace engine {
class Sequence;
}
class GamePowerSelectHighlight;
class QCoreLayer;

/// The base of the special projectiles. They have no colour, are drawn by a scene, and mark their range while aiming.
class ShootBubble_Booster : public ShootBubble {
public:
    int getBubbleColor() const final { return 0; }
    bool costStep() const override { return false; }

protected:
    static constexpr char kReadyTimeline[] = "选中_发射器循环";
    static constexpr char kReleaseTimeline[] = "释放";
    /// In which a fired projectile reaches its full size.
    static constexpr float kGrowTime = 0.02f;

    ShootBubble_Booster(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight)
        : ShootBubble(boardLayer, calculator), _highlight(highlight) {}

    /// Adds a scene and plays its timeline. One that is missing is logged, and an empty layer stands in for it.
    static QCoreLayer* _addScene(Node* parent, const std::string& name, const std::string& timeline = {});
    static void _playArmSound();

    /// Stops the projectile at the start of the path, and gives its straight flight to a cell and the growth after it.
    engine::Sequence* _flightTo(const Path& path, const engine::Vec2& grid);
    /// Queues the burst of a bubble, that many seconds from now.
    void _explode(int bubbleId, float delay, BsValue payload = {}) const;
    /// Keeps the board's queue from running dry, which would end the round.
    void _holdRound(float seconds) const { _explode(-1, seconds); }
    int _colorAt(int gridIndex) const;

    GamePowerSelectHighlight* _highlight;
    QCoreLayer* _sceneLayer = nullptr;
};
