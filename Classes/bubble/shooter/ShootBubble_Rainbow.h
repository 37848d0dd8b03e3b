#pragma once

#include <map>

#include "bubble/shooter/ShootBubble_Booster.h"

/// Bursts every same-coloured group that touches the cell where it lands.
class ShootBubble_Rainbow final : public ShootBubble_Booster {
public:
    static ShootBubble_Rainbow* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                       GamePowerSelectHighlight* highlight) {
        return engine::autoreleased(new ShootBubble_Rainbow(boardLayer, calculator, highlight));
    }

    int getTid() const override { return kRainbow; }
    int getAimLineStyle() const override { return kRainbowStyle; }
    void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                       AimHintState& hint) override;
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) override;

private:
    struct Reach {
        /// In the order found.
        std::vector<int> grids;
        /// How far each lies from the start of its group.
        std::map<int, int> steps;
    };

    ShootBubble_Rainbow(BsBoardLayer* boardLayer, BsShooterCalculator* calculator, GamePowerSelectHighlight* highlight);

    Reach _searchGrids(const engine::Vec2& landing) const;
    void _flood(int start, Reach& reach) const;
    /// Puts a star on the bubble of a cell after `delay`, and returns the seconds from now until it has grown.
    float _createShell(int grid, float delay);

    std::vector<engine::RefPtr<Node>> _shells;
};
