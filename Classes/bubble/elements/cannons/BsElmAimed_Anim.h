#pragma once

#include "bubble/board/view/BsAimFollower.h"
#include "bubble/board/view/BsElmAnimNode.h"

/// The view of a kind that fires on along the shot that strikes it. While the player aims beside it, it turns to show
/// where.
class BsElmAimed_Anim : public BsElmAnimNode, public BsAimFollower {
public:
    void handleAim(const engine::Vec2& landingCell) override;
    void resetDirection() override;

protected:
    /// Degrees clockwise from straight up; 0 for anything but the six steps.
    static float _getAngle(const engine::Vec2& direction);

    /// Makes `pointer`, which may be null, the node that turns, and turns it to the element's own direction.
    void bindPointer(Node* pointer);
    /// Turns along the shot, if the answer is one to a collision that names the shot's cell.
    void aimAlongShot(BsEventType type, const BsEventReturn& answer);
    const engine::Vec2& direction() const { return _direction; }

    virtual void showAimed() = 0;
    virtual void showResting() = 0;

private:
    /// False when it points that way already.
    bool _turnTo(const engine::Vec2& direction);
    void _refreshUI() const;

    engine::WeakRef<Node> _pointer;
    engine::Vec2 _restingDirection{};
    engine::Vec2 _direction{};
};
