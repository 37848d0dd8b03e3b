/*
 * Declares the shot that carries a colour and is turned into a board bubble at the end of its
 * flight. Aiming always allows it, whatever the line finds.
 */
#pragma once

#include "bubble/shooter/ShootBubble.h"

class BsBubbleObj;

/// The ordinary shot: it follows the aim line, becomes a bubble in the landing cell and knocks on its neighbours.
class ShootBubble_Normal final : public ShootBubble {
public:
    static ShootBubble_Normal* create(int color, BsBoardLayer* boardLayer, BsShooterCalculator* calculator);

    int getTid() const override { return kNormal; }
    int getAimLineStyle() const override;
    int getBubbleColor() const override { return _color; }
    bool costStep() const override { return true; }
    void onDragAimLine(bool, const Path&, const engine::Vec2&, int, AimHintState& hint) override {
        hint = AimHintCanFire;
    }
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) override;

private:
    ShootBubble_Normal(int color, BsBoardLayer* boardLayer, BsShooterCalculator* calculator);

    std::string _spriteName() const;
    // Runs at the end of the flight and relies on the cells that fire stored.
    void _makeShootEvent(int gridIndex, int color, const engine::Vec2& direction);
    void _sendCollisions(BsBubbleObj* landed);
    static int _getCollisionPriority(const BsBubbleObj* bubble);

    // Must be above 0 for fire to do anything.
    int _color;
    // Filled by fire and read on landing; each shot clears it first, so that no cells of an
    // earlier path remain.
    std::vector<engine::Vec2> _crossedGrids;
};
