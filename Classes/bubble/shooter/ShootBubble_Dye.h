/*
 * Declares a laser booster that asks for the lucky colour anew whenever it needs it and keeps no
 * copy. The constructor is private, so instances come from create, already autoreleased.
 */
#pragma once

#include "bubble/shooter/ShootBubble_Laser.h"

/// Turns the bubbles that have exactly the colour aimed at into the level's lucky colour.
class ShootBubble_Dye final : public ShootBubble_Laser {
public:
    static ShootBubble_Dye* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                   GamePowerSelectHighlight* highlight) {
        return engine::autoreleased(new ShootBubble_Dye(boardLayer, calculator, highlight));
    }

    int getTid() const override { return kDye; }
    int getAimLineStyle() const override;
    // Overrides the false that boosters return by default.
    bool costStep() const override { return true; }
    void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                       AimHintState& hint) override;
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) override;

private:
    ShootBubble_Dye(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight);

    // Gives no cells when there is nothing to dye, which onDragAimLine reports as
    // AimHintCannotFire.
    std::vector<int> _searchGrids(int reachIndex) const;
};
