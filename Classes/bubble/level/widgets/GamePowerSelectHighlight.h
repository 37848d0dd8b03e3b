#pragma once

#include <set>
#include <vector>

#include "engine/scene/Node.h"

class BsBoardLayer;
class QCoreLayer;

/// A pool of markers of one look, shown over board cells. It lies flat on the screen, not on the tilted table.
class GamePowerSelectHighlight final : public engine::Node {
public:
    enum Mode { kCanFire = 0, kCannotFire = 1, kAimHint = 2 };

    static GamePowerSelectHighlight* create(BsBoardLayer* boardLayer, Mode mode);

    /// A marker for the caller to place and show.
    QCoreLayer* getUnused();
    /// Hides all markers.
    void highlightClean();
    /// Each adds to what is shown, one marker to a cell. Ints are grid indices and points axial cells.
    void highlightSet(const std::set<int>& grids);
    void highlightSet(const std::vector<int>& grids);
    void highlightSet(const std::vector<engine::Vec2>& grids);

private:
    GamePowerSelectHighlight(BsBoardLayer* boardLayer, Mode mode) : _mode(mode), _boardLayer(boardLayer) {}

    Mode _mode;
    BsBoardLayer* _boardLayer;
    std::vector<QCoreLayer*> _allHighlights;
    size_t _usedCount = 0;
};
