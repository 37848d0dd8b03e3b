#pragma once

class BsBoard;

/// Counts a level's targets, and judges whether it is won or lost.
class BsGameChecker {
public:
    /// A level of any other mode has no targets.
    enum Mode { kStoryTargets = 1, kClearColors = 3 };
    enum Verdict { kLost = 0, kWon = 1, kPlaying = 2 };

    /// The board must outlive the checker.
    BsGameChecker(const BsBoard* board, int levelMode) : _board(board), _levelMode(levelMode) {}

    /// For debugging: every check finds a win.
    void setQuickPlay(bool on) { _quickPlay = on; }
    /// The bubbles on the grid that hold a target.
    int getSumOfTarget() const;
    Verdict check(int movesLeft) const;

private:
    const BsBoard* _board;
    int _levelMode;
    bool _quickPlay = false;
};
