#pragma once

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "bubble/board/BsColorUtils.h"

class BsBoard;
class BsBubbleObj;
class BsGameLayer;

/// Deals the colours of new shots: first those that the level prescribes, then draws among the colours within reach.
/// Play records rely on the order and number of the draws.
class ShootColorGenerator {
public:
    /// By single colour.
    using Weights = std::map<int, int>;

    ShootColorGenerator(BsGameLayer* layer, const std::vector<BsBubColor>& presets);
    /// `waitingColor` tells the colour of the shot behind the front one, or 0.
    ShootColorGenerator(BsBoard* board, std::function<int()> waitingColor, const std::vector<BsBubColor>& presets);

    /// By the algorithm of the player's group.
    int getShootingColor();
    int getShootingColor(int algorithm);
    /// Rounds that clear little make algorithm 1 lean towards the colours that are frequent.
    void processAfterRound(int cleared);

    static void mergeWeight(const Weights& from, Weights& into);
    /// "蓝: 3 | 红: 1 | " for the log, in colour order. A colour that is no single colour of the game throws
    /// std::out_of_range, as every checked lookup on the board does.
    static std::string weightPrint(const Weights& weights);
    /// An index drawn from the level's random numbers, each with the chance of its share of the sum: the first at
    /// which the running sum passes the draw modulo the sum. -1, and nothing drawn, for no ratios or a sum of 0 or
    /// less.
    int _getRandomIndexForRatioArray(std::span<const int> ratios) const;

private:
    int _getColor();
    int _getColor2();
    static int _getBubColor(const BsBubbleObj* bubble);
    int _bottomRow() const;
    /// Calls `visit` for each colour of each occupied cell, with its row counted from 1 at the lowest.
    void _forEachCellColor(const std::function<void(int color, int distance)>& visit) const;
    void _forgetStalePenalties();
    Weights _frontWeights() const;
    int _draw(const Weights& weights) const;

    BsBoard* _board;
    std::function<int()> _waitingColor;
    std::deque<BsBubColor> _presets;
    Weights _carriedWeights;
    float _missScore = 0;
};
