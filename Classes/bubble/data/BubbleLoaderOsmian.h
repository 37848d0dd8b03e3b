#pragma once

#include <vector>

#include "bubble/board/BsColorUtils.h"
#include "bubble/board/BsTiledToElementCfg.h"

class BsBoard;
struct MLevelBubInfo;

/// Turns an authored level into the bubbles of a board. The constructor draws the level's random colours and takes the
/// elements' ids, in an order that replays depend on; `createBubble` then builds the bubbles, a batch at a time.
class BubbleLoaderOsmian {
public:
    /// The board must outlive the loader.
    BubbleLoaderOsmian(BsBoard* board, int level, int group);

    int getTotalBubbleForCreate() const { return static_cast<int>(_prepared.size()); }
    /// Builds the bubbles `first` to `last`, both included. Each may be built only once.
    void createBubble(int first, int last);

    /// Appends the colours of the level's first shots.
    void getShootColorList(std::vector<BsBubColor>& out) const;
    /// Appends the two colours that charge the boosters, if the level names them.
    void getEnergyColorArray(std::vector<BsBubColor>& out) const;
    /// None for an unknown or colourless tile.
    BsBubColor getColorByTid(int tileId) const;

    bool isRotateLevel() const { return false; }
    int getRotateGridIndex() const { return 0; }

private:
    using Colors = std::vector<BsBubColor>;

    Colors _colorsOfBriefList(const std::vector<int>& list) const;
    int _random() const;
    BsBubColor _drawColor() const;
    std::vector<int> _drawCellColors(size_t cellCount, int secondColorPercent) const;
    void _prepareCell(const MLevelBubInfo& cell, int drawn);
    int _tileColor(const std::string& recipe, int drawn) const;

    BsBoard* _board;
    BsTiledToElementCfg _tiles;
    std::string _levelFile;
    Colors _pool;  // a colour that is listed twice is drawn twice as often
    Colors _shotColors;
    Colors _chargeColors;
    std::vector<std::vector<BsElementCreateParams>> _prepared;
};
