#pragma once

#include <set>
#include <string>
#include <vector>

#include "bubble/board/BsRecords.h"

class BsBoard;
class BsBubbleObj;

/// Runs the steps of a round, once a shot has settled, by queueing events for the kinds that act every round. Each
/// step returns how many elements it set in motion, and none draws a random number.
class BsElementRoundUnit {
public:
    explicit BsElementRoundUnit(BsBoard* board);

    /// `duration` is how long the board takes to scroll.
    int processRound(int tid, float duration);
    /// "turn_color" or "turn_dir"; any other name does nothing.
    int processRoundCustom(const std::string& name, float duration);

private:
    int _processElmCommon(int tid, float duration);
    int _processTunrDir(float duration, bool directionMode);
    int _processGear();
    int _processTunTunFlower(float duration);
    int _processSlim();
    void _initSlim2Group();
    void _processSlim2();
    void _spreadSlime2(std::vector<int>& group, std::set<int>& infected);

    bool _isVisibleWith(const BsBubbleObj& bubble, int tid) const;
    std::vector<BsBubbleObj*> _findVisible(int tid, bool includeDetached) const;
    bool _cellHolds(int grid, int tid) const;
    /// The cells of the lowest occupied row and the ten above it, from the top down.
    std::vector<int> _getBottomBand() const;
    void _pushRound(int bubbleId, const BSE_Round_Data& round) const;

    BsBoard* _board;
    std::vector<std::vector<int>> _slime2Groups;  ///< found once; they grow only by spreading
};
