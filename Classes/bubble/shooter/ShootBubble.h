#pragma once

#include <vector>

#include "bubble_sdk/Utils/BsMathUtils.h"
#include "engine/scene/Node.h"

class BsBoard;
class BsBoardLayer;
class BsShooterCalculator;

/// What the marker at the landing cell says.
enum AimHintState : int { AimHintNone = 0, AimHintCanFire = 1, AimHintWarning = 2, AimHintCannotFire = 3 };

/// A projectile. It waits in the queue, says how its aim is to be traced, and once fired acts on the board through
/// events.
class ShootBubble : public engine::Node {
public:
    enum Kind { kNormal = 0, kFlash = 1, kBomb = 2, kRainbow = 3, kRocket = 4, kSuperRainbow = 5, kDye = 6 };
    /// The aim-line styles beside the colour indices 0 to 7.
    static constexpr int kRainbowStyle = 9;
    static constexpr int kFireStyle = 100;
    /// The segments of an aim, in the aiming layer's space.
    using Path = std::vector<BsMathUtils::Line>;

    virtual int getTid() const = 0;
    virtual int getAimLineStyle() const = 0;
    /// A `BsShooterCalculator::DestMode`.
    virtual int getDestMode() const;
    /// 0 for no limit.
    virtual int getMaxAimLineCount() const { return 0; }
    /// BsBubColor bits; 0 for a booster.
    virtual int getBubbleColor() const = 0;
    /// Whether it uses up a move.
    virtual bool costStep() const = 0;
    /// Whether firing moves it into the aiming layer. Otherwise it stays with the queue.
    virtual bool isInShootLayer() const { return true; }
    virtual bool isStopAtTopline() const { return false; }

    /// Called at every aim. `reachIndex` is the grid index of the bubble that blocks the path, or -1.
    virtual void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                               AimHintState& hint) = 0;
    /// Called once, with at least one segment.
    virtual void fire(const Path& path, const engine::Vec2& landing, int reachIndex) = 0;

protected:
    ShootBubble(BsBoardLayer* boardLayer, BsShooterCalculator* calculator);

    engine::Vec2 _gridToParent(const engine::Vec2& grid) const;

    BsBoardLayer* _boardLayer;
    BsBoard* _board;
    BsShooterCalculator* _calculator;
};
