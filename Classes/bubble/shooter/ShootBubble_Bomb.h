/*
 * Supplies the scenes, the aim settings and the cell pattern, while `ShootBubble_Blast` runs the
 * aiming and the flight and calls the two private overrides.
 */
#pragma once

#include "bubble/shooter/ShootBubble_Blast.h"

/// Bursts the two rings around the cell where it lands.
class ShootBubble_Bomb final : public ShootBubble_Blast {
public:
    static ShootBubble_Bomb* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                    GamePowerSelectHighlight* highlight) {
        return engine::autoreleased(new ShootBubble_Bomb(boardLayer, calculator, highlight));
    }

    int getTid() const override { return kBomb; }
    int getAimLineStyle() const override { return kFireStyle; }
    // Passed on to the calculator's aim, where the top line then ends the path.
    bool isStopAtTopline() const override { return true; }

private:
    // String literals live as long as the program, which suits the base class, as it stores the
    // release scene's pointer.
    ShootBubble_Bomb(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight)
        : ShootBubble_Blast(boardLayer, calculator, highlight, "道具_炸弹", "道具_炸弹_释放") {}

    std::vector<engine::Vec2> _range(const engine::Vec2& landing) const override;
    void _makeBigBomb(const engine::Vec2& landing, float delay) const override;
};
