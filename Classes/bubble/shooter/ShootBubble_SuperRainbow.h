#pragma once

#include <set>

#include "bubble/shooter/ShootBubble_Laser.h"

/// Bursts the bubbles that have the colour aimed at, and in double mode those of a second colour too.
class ShootBubble_SuperRainbow final : public ShootBubble_Laser {
public:
    static ShootBubble_SuperRainbow* create(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                                            GamePowerSelectHighlight* highlight, bool isDoubleMode) {
        return engine::autoreleased(new ShootBubble_SuperRainbow(boardLayer, calculator, highlight, isDoubleMode));
    }

    int getTid() const override { return kSuperRainbow; }
    int getAimLineStyle() const override { return kFireStyle; }
    bool isInShootLayer() const override { return false; }
    void onDragAimLine(bool found, const Path& path, const engine::Vec2& landing, int reachIndex,
                       AimHintState& hint) override;
    void fire(const Path& path, const engine::Vec2& landing, int reachIndex) override;

private:
    struct Group {
        /// A single colour.
        int color;
        std::vector<int> grids;
    };
    using Groups = std::vector<Group>;

    ShootBubble_SuperRainbow(BsBoardLayer* boardLayer, BsShooterCalculator* calculator,
                             GamePowerSelectHighlight* highlight, bool isDoubleMode);

    Groups _search(int reachedColor) const;
    // Double mode has two sets of rules, which a setting chooses between. They differ over many-coloured bubbles.
    Groups _searchGrids(int reachedColor) const;
    Groups _searchGrids1(int reachedColor) const;
    /// The single colours of a set, the one on most cells first.
    std::vector<int> _byFrequency(int colors) const;
    /// The first of those cells for each bubble that is not yet taken, which it then is.
    std::vector<int> _takeBubbles(std::vector<int> grids, std::set<int>& taken) const;
    /// Adds a group of the colour that most of the bubbles on those cells have.
    void _addCommonestColor(const std::vector<int>& grids, Groups& groups) const;
    void _playRelease(float firstPause, float laserTime);
    void _strike(int grid, int color, const Beam& beam, float laserTime);

    bool _isDoubleMode;
};
