/*
 * Narrows the blast booster to a single row by overriding which cells are in range and how their
 * bursts are timed.
 */
#pragma once

#include "bubble/shooter/ShootBubble_Blast.h"

/// Bursts the row of the bubble that it hits, outwards from the hit.
class ShootBubble_Flash final : public ShootBubble_Blast {
public:
    static ShootBubble_Flash* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                     GamePowerSelectHighlight* highlight) {
        return engine::autoreleased(new ShootBubble_Flash(boardLayer, calculator, highlight));
    }

    int getTid() const override { return kFlash; }
    int getAimLineStyle() const override { return kRainbowStyle; }
    int getDestMode() const override;

private:
    // The two names are the scenes handed to the base.
    ShootBubble_Flash(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight)
        : ShootBubble_Blast(boardLayer, calculator, highlight, "道具_闪电", "道具_闪电_释放") {}

    std::vector<engine::Vec2> _range(const engine::Vec2& landing) const override;
    // Starts from the same _range, so the cells burst are the cells listed there, each bubble with
    // its own delay.
    void _makeBigBomb(const engine::Vec2& landing, float delay) const override;
};
